// The printing tests share one QApplication; windows and fonts need it.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/resources.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  tsy::SetResourceDirectory(TSY_TEST_RESOURCE_DIR);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
