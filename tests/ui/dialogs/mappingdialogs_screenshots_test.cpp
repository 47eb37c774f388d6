// Pictures of the character mapping dialogs and the PostScript names dialog
// on DejaVu Sans (TSY_SCREENSHOT_DIR), light and dark; no button or label is
// narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>

#include "controls/platformlist.h"
#include "dialogs/addcharacterform.h"
#include "dialogs/charactermappingform.h"
#include "dialogs/glyphalreadymappedform.h"
#include "dialogs/postscriptnamesform.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "settings/platforminformation.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

TEST(Screenshots, MappingDialogs) {
  TTrueTypeFont font;
  // The dialogs read their settings from a store held in memory, and the glyph caption type is set
  // on that store before any dialog is built.
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", memory);
  memory.SetGlyphCaptionType(4);
  // The palette in use before the loop is kept so each light pass can return to it and the end of
  // the test can restore it.
  const QPalette light = QApplication::palette();
  for (const bool dark : {false, true}) {
    QApplication::setPalette(dark ? test::DarkPalette() : light);
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    // Each pass builds a fresh TTableCmap from the font's table and gives it to the mapping form,
    // so both pictures start from the same mappings.
    TTableCmap cmap;
    cmap.Assign(*font.Cmap());
    TPlatformInformation info;
    TCharacterToGlyphIndexMappingForm mappings(cmap, font, info, memory);
    mappings.show();
    mappings.Platforms()->SelectEntry({3, 1});
    mappings.SelectGlyph(font.Cmap()->UnicodeGlyph(0xC5));  // Å: one glyph, two characters
    // Lets pending Qt events run before the grab.
    QCoreApplication::processEvents();
    // Only this grab is checked for an empty picture; the later grabs are taken without that
    // check.
    EXPECT_FALSE(test::GrabWidget(&mappings, "mappings" + suffix).isNull());
    test::ExpectNothingClipped(&mappings, "mappings");

    TAddCharacterToGlyphIndexMappingForm add(*cmap.FindSubTable(3, 1), false, true);
    add.show();
    add.SelectBlock(2);  // Latin Extended-A
    QCoreApplication::processEvents();
    test::GrabWidget(&add, "addmapping" + suffix);
    test::ExpectNothingClipped(&add, "addmapping");

    // The message names glyph $0024, which is 36, the glyph index passed with it.
    TGlyphAlreadyMappedForm already(QStringLiteral("Character already mapped to glyph $0024.\nDo you want to overrule "
                                                   "this mapping?"),
                                    font, 36);
    already.show();
    QCoreApplication::processEvents();
    test::GrabWidget(&already, "glyphalreadymapped" + suffix);
    test::ExpectNothingClipped(&already, "glyphalreadymapped");

    TTablePost post;
    post.Assign(*font.Post());
    TPostscriptNamesForm names(post, font, memory);
    names.show();
    names.SelectGlyph(3);
    QCoreApplication::processEvents();
    test::GrabWidget(&names, "postscriptnames" + suffix);
    test::ExpectNothingClipped(&names, "postscriptnames");
  }
  // Restores the palette the test started with, so later tests in the same process do not start on
  // the dark one.
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace tsy
