// The printing tests share one QApplication, the program's own: the frame's
// File > "&Print..." runs here as it does in the program.
#include <gtest/gtest.h>

#include "application/tsyapplication.h"
#include "common/resources.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  tsy::SetResourceDirectory(TSY_TEST_RESOURCE_DIR);
  tsy::TTsyApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
