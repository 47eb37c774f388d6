// Pictures of the table dialogs on a real font, for a developer to look at
// (TSY_SCREENSHOT_DIR), in the light palette and a dark one; run again with
// QT_SCALE_FACTOR=2 for the high-density pictures (the names then end in
// "-x2"). The check here is what a picture shows at a glance: no button or
// label is narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>

#include "controls/glyphlist.h"
#include "dialogs/bitchecklistform.h"
#include "dialogs/findform.h"
#include "dialogs/fontpropertiesform.h"
#include "dialogs/fonttablesform.h"
#include "dialogs/gaspform.h"
#include "dialogs/pcltform.h"
#include "dialogs/platformmanagerform.h"
#include "document/fontinformation.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/gasp.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/pclt.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "shell/fontoverviewform.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

// The suffix is "-x2" whenever QT_SCALE_FACTOR is set at all, whatever its value.
QString Suffix() { return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString(); }

// Every table dialog and the glyph list are built over one loaded font and grabbed once per
// palette.
TEST(Screenshots, TableDialogs) {
  auto manager = std::make_unique<TTrueTypeFontManager>();
  // An in-memory store, so dialogs that read or write settings touch no stored values.
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  // The loader is given the font only; the manager learns the path through SetFileName below. Its
  // FileName is later used for the Find copy and for the Font Information dialog.
  LoadFontWithSettings(manager->Font(), "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf", memory);
  manager->SetFileName("/usr/share/fonts/truetype/freefont/FreeSansBold.ttf");
  TTrueTypeFont& font = manager->Font();
  TTableGasp gasp;
  // The dialogs get these separate table objects, filled by Assign from the font's tables, not the
  // font's own tables.
  gasp.Assign(*font.FindTable("gasp"));
  TTableCmap cmap;
  cmap.Assign(*font.Cmap());
  TTableName name;
  name.Assign(*font.Name());
  TTablePCLT pclt;
  // Filled by hand with the same font number and style that the PCL 5 tests check field by field.
  pclt.fontNumber = 0x80000000u | 77u << 24 | 4242u;
  pclt.style = 0x0025;
  pclt.SetTypeface("FreeSans");
  TPlatformInformation info;
  // The Find window searches an open font: its own copy in an overview.
  auto searched = std::make_unique<TTrueTypeFontManager>();
  LoadFontWithSettings(searched->Font(), manager->FileName(), memory);
  auto overview = std::make_unique<TFontOverviewForm>(std::move(searched));
  // The starting palette is kept so each pass and the end of the test can return to it.
  const QPalette light = QApplication::palette();
  // Computed once; the error text it returns is the Font Information dialog's third argument.
  const std::string error = UpdateSummaryValues(font);

  // The light pass has no extra suffix and the dark pass adds "-dark" before the scale suffix, for
  // example "find-dark-x2".
  for (const bool dark : {false, true}) {
    QApplication::setPalette(dark ? test::DarkPalette() : light);
    const QString suffix = (dark ? QStringLiteral("-dark") : QString()) + Suffix();
    // The dialogs are built anew after the palette is set, so each pass creates them under its own
    // palette.
    std::vector<std::pair<QString, std::unique_ptr<QDialog>>> dialogs;
    dialogs.emplace_back("grayscale", std::make_unique<TGaspForm>(gasp));
    dialogs.emplace_back("addgasp", std::make_unique<TAddGaspForm>(false));
    dialogs.emplace_back("platformmanager", std::make_unique<TPlatformManagerForm>(cmap, name, info, memory));
    dialogs.emplace_back("addplatform", std::make_unique<TAddPlatformForm>(TPlatformStrings{}));
    dialogs.emplace_back("fonttables", std::make_unique<TFontTablesForm>(font, manager->HasGlyphInstructions()));
    dialogs.emplace_back("pcl5", std::make_unique<TPCLTForm>(pclt, true));
    dialogs.emplace_back("fontinformation",
                         std::make_unique<TFontPropertiesForm>(font, QString::fromStdString(manager->FileName()),
                                                               QString::fromStdString(error)));
    QStringList bits;
    for (int i = 0; i < 16; ++i) bits << QStringLiteral("Bit %1").arg(i);
    dialogs.emplace_back("bitchecklist",
                         std::make_unique<TBitCheckListForm>("Font Header Flags", bits, std::vector<uint32_t>{0x0B}));
    // The Find window is given a function, not the overview, so it asks for the active overview
    // each time it needs one.
    dialogs.emplace_back("find", std::make_unique<TFindForm>([&] { return overview.get(); }, memory));
    for (auto& [file, dialog] : dialogs) {
      dialog->show();
      if (auto* gaspForm = dynamic_cast<TGaspForm*>(dialog.get())) gaspForm->SelectRow(1);
      if (auto* find = dynamic_cast<TFindForm*>(dialog.get())) {
        // Activation shows the page the settings remember.
        memory.SetFindTabIndex(TFindForm::pgMapping);
        find->Activated();
        find->CodeField()->setText(QStringLiteral("U+0041"));
      }
      // Lets layout and pending paint events run, so the grab shows the dialog as laid out after
      // the changes above.
      QCoreApplication::processEvents();
      const QImage picture = test::GrabWidget(dialog.get(), file + suffix);
      EXPECT_FALSE(picture.isNull()) << file.toStdString();
      test::ExpectNothingClipped(dialog.get(), file.toStdString());
      // The Font Tables dialog is grabbed a second time with its second page current, under the
      // "-unsupported" name.
      if (auto* tables = dynamic_cast<TFontTablesForm*>(dialog.get())) {
        tables->Pages()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        test::GrabWidget(dialog.get(), file + "-unsupported" + suffix);
      }
      dialog->hide();
    }
    // The glyph list of the dialogs and wizards, singles and pairs.
    auto* model = new TGlyphListModel(&font);
    std::vector<int> glyphs;
    // Each character is looked up in the font's cmap. glyphs then holds, in order, the glyphs for
    // A, V, W, a, e, g, y and &.
    for (char c : std::string("AVWaegy&")) glyphs.push_back(font.Cmap()->UnicodeGlyph(uint32_t(c)));
    model->SetGlyphs(glyphs);
    TGlyphListView view(model);
    view.resize(200, 330);
    // Row 2 is the W glyph.
    view.setCurrentIndex(model->index(2, 0));
    test::GrabWidget(&view, "glyphlist" + suffix);
    // The pairs are indices into glyphs: A then V at -80, V then e at -20, and a then y at 0.
    model->SetPairs({{glyphs[0], glyphs[1], -80}, {glyphs[1], glyphs[4], -20}, {glyphs[3], glyphs[6], 0}});
    view.setCurrentIndex(model->index(0, 0));
    test::GrabWidget(&view, "glyphpairs" + suffix);
  }
  // Puts back the palette saved before the first pass.
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace tsy
