// Pictures of the glyph properties, composite properties, member chooser
// and Used By dialogs on DejaVu Sans (TSY_SCREENSHOT_DIR), light and dark;
// no button or label narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include "dialogs/compositeglyphpropertiesform.h"
#include "dialogs/glyphpropertiesform.h"
#include "dialogs/selectcompositeglyphmemberform.h"
#include "dialogs/usedbyform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "settings/platforminformation.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

void ExpectNothingClipped(QWidget* Dialog, const std::string& Where) {
  for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(Dialog) || button->text().isEmpty()) continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << Where << ": " << button->text().toStdString();
  }
  for (QLabel* label : Dialog->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(Dialog) || label->wordWrap() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << Where << ": " << label->text().toStdString();
  }
}

TEST(Screenshots, GlyphPropertyDialogs) {
  TTrueTypeFontManager m;
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(m.Font(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", memory);
  const int aacute = 131, a = 36;
  for (const bool dark : {false, true}) {
    test::TPaletteScope palette(dark ? test::DarkPalette() : QApplication::palette());
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    {
      TTableCmap cmap;
      cmap.Assign(*m.Font().Cmap());
      TPlatformInformation info;
      TGlyphPropertyValues values = GlyphPropertyValuesOf(m.Font(), a);
      values.UsedByComposites = true;
      TGlyphPropertiesForm form(m.Font(), a, cmap, values, info, memory);
      test::GrabWidget(&form, "glyphproperties-general" + suffix);
      ExpectNothingClipped(&form, "General");
      form.Pages()->setCurrentIndex(1);
      test::GrabWidget(&form, "glyphproperties-mappings" + suffix);
      ExpectNothingClipped(&form, "Mappings");
    }
    {
      auto* composite = dynamic_cast<const TOutlineComposite*>(m.Font().Outlines.Items(aacute));
      ASSERT_NE(composite, nullptr);
      TOutlineComposite copy;
      copy.Members = composite->Members;
      copy.Bounds = composite->Bounds;
      TCompositeGlyphPropertiesForm form(m, aacute, copy, 1);
      form.RotationClick(TCompositeGlyphPropertiesForm::ro90);
      test::GrabWidget(&form, "compositeglyphproperties" + suffix);
      ExpectNothingClipped(&form, "Composite Glyph Properties");
    }
    {
      TSelectCompositeGlyphMemberForm form(m, aacute);
      form.resize(600, 480);
      form.ChooseCell(a);
      test::GrabWidget(&form, "selectcompositeglyphmember" + suffix);
      ExpectNothingClipped(&form, "Select Composite Glyph Member");
    }
    {
      TUsedByForm form(m, a);
      test::GrabWidget(&form, "usedby" + suffix);
      ExpectNothingClipped(&form, "Used By");
    }
  }
}

}  // namespace
}  // namespace tsy
