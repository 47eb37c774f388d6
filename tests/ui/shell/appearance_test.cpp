// The program's own light and dark looks: every window follows at once, the
// shared number field included, and System gives the desktop's look back.
#include "shell/appearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "controls/extendedspinedit.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsy {
namespace {

int Lightness(const QColor& C) { return C.lightness(); }

TEST(Appearance, DarkAndLightReachOpenWindowsAndSystemComesBack) {
  const QPalette desktop = QApplication::palette();
  QWidget window;
  auto* field = new TvnxExtendedSpinEdit(&window);
  field->SetValue(42);
  window.show();
  QCoreApplication::processEvents();

  ApplyAppearance(apDark);
  QCoreApplication::processEvents();
  EXPECT_LT(Lightness(window.palette().color(QPalette::Window)), 80);
  // The field's background was taken from the light palette when it was
  // made; it follows, so its light text stays readable.
  const QPalette pal = field->palette();
  EXPECT_LT(Lightness(pal.color(QPalette::Base)), 80);
  EXPECT_GT(Lightness(pal.color(QPalette::Text)) - Lightness(pal.color(QPalette::Base)), 120);

  ApplyAppearance(apLight);
  QCoreApplication::processEvents();
  EXPECT_GT(Lightness(field->palette().color(QPalette::Base)), 200);
  EXPECT_LT(Lightness(field->palette().color(QPalette::Text)), 80);

  ApplyAppearance(apSystem);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
  EXPECT_EQ(field->palette().color(QPalette::Base), desktop.color(QPalette::Base));
}

TEST(Appearance, ADamagedStoredChoiceIsTheDesktopsLook) {
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  EXPECT_EQ(StoredAppearance(memory), apSystem);
  memory.SetAppearance(2);
  EXPECT_EQ(StoredAppearance(memory), apDark);
  memory.SetAppearance(7);
  EXPECT_EQ(StoredAppearance(memory), apSystem);
}

}  // namespace
}  // namespace tsy
