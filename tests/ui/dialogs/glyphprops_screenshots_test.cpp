// Pictures of the glyph properties, composite properties, member chooser
// and Used By dialogs on DejaVu Sans (TSY_SCREENSHOT_DIR), light and dark;
// no button or label narrower than its text. And the glyph edit window
// while the composite dialog's Apply shows a rotated member.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

#include "controls/extendedspinedit.h"
#include "dialogs/compositeglyphpropertiesform.h"
#include "dialogs/glyphpropertiesform.h"
#include "dialogs/selectcompositeglyphmemberform.h"
#include "dialogs/usedbyform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "glyphedit/glypheditform.h"
#include "settings/platforminformation.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontfixtures.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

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
      test::ExpectNothingClipped(&form, "General");
      form.Pages()->setCurrentIndex(1);
      test::GrabWidget(&form, "glyphproperties-mappings" + suffix);
      test::ExpectNothingClipped(&form, "Mappings");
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
      test::ExpectNothingClipped(&form, "Composite Glyph Properties");
    }
    {
      TSelectCompositeGlyphMemberForm form(m, aacute);
      form.resize(600, 480);
      form.show();
      QCoreApplication::processEvents();
      form.FocusGlyph(a);  // scrolled into view, as a search leaves it
      EXPECT_EQ(form.Grid()->TopRow(), a / form.Grid()->Columns()) << "the row of A was below the rows in view";
      // The chosen glyph reads on its navy area in either palette: light
      // pixels in the lower half of the cell, inside its frame.
      const QImage grid = form.Grid()->viewport()->grab().toImage();
      const QRect cell = form.Grid()->CellRect(a);
      const qreal ratio = grid.devicePixelRatio();
      int light = 0;
      for (int y = cell.top() + cell.height() / 2; y < cell.bottom() - 4; ++y)
        for (int x = cell.left() + 4; x < cell.right() - 4; ++x)
          if (grid.pixelColor(int(x * ratio), int(y * ratio)).lightness() > 128) ++light;
      EXPECT_GT(light, 20) << "the chosen glyph stands out" << suffix.toStdString();
      test::GrabWidget(&form, "selectcompositeglyphmember" + suffix);
      test::ExpectNothingClipped(&form, "Select Composite Glyph Member");
    }
    {
      TUsedByForm form(m, a);
      test::GrabWidget(&form, "usedby" + suffix);
      test::ExpectNothingClipped(&form, "Used By");
    }
  }
}

// Apply turns the acute of "Aacute" by 90 degrees and moves it to the upper
// right: the edit window shows the turned accent while the dialog is open,
// and after Cancel the picture it had before, with the acute still selected
// (Apply selects the member it shows).
TEST(Screenshots, GlyphEditorAfterCompositeApply) {
  std::unique_ptr<TTrueTypeFontManager> m = test::LoadManager(test::kDejaVu);
  const int aacute = 131;
  TRegistrySettings::Instance().SetAutoFitGlyphInWindow(true);
  for (const bool dark : {false, true}) {
    test::TPaletteScope palette(dark ? test::DarkPalette() : QApplication::palette());
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    TGlyphEditForm editor(*m, aacute);
    editor.resize(500, 500);
    m->EditWindows().SelectMember(&editor, aacute, 1);
    m->UpdateSelectionFrame(aacute);
    const QImage before = test::GrabWidget(&editor, "glyphedit-aacute" + suffix);
    QImage applied;
    test::TPressing cancel([&](QDialog& D) {
      auto& form = dynamic_cast<TCompositeGlyphPropertiesForm&>(D);
      form.RotationClick(TCompositeGlyphPropertiesForm::ro90);
      form.OffsetXField()->setText(QStringLiteral("2800"));
      form.OffsetYField()->setText(QStringLiteral("2150"));
      form.ApplyButton()->click();
      applied = test::GrabWidget(&editor, "glyphedit-aacute-applied" + suffix);
      test::GrabWidget(&form, "compositeglyphproperties-applied" + suffix);
    }, true);
    EXPECT_FALSE(EditCompositeGlyphProperties(*m, aacute, 1, &editor));
    const QImage after = test::GrabWidget(&editor, "glyphedit-aacute-cancelled" + suffix);
    EXPECT_NE(applied, before) << "Apply shows in the edit window";
    EXPECT_EQ(after, before) << "Cancel puts the picture back";
  }
  EXPECT_FALSE(m->History().CanUndo());
}

}  // namespace
}  // namespace tsy
