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

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(45, 45, 48));
  p.setColor(QPalette::WindowText, QColor(220, 220, 220));
  p.setColor(QPalette::Base, QColor(30, 30, 30));
  p.setColor(QPalette::Text, QColor(220, 220, 220));
  p.setColor(QPalette::Button, QColor(60, 60, 64));
  p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
  p.setColor(QPalette::Highlight, QColor(38, 79, 120));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
  return p;
}

TEST(Screenshots, MappingDialogs) {
  TTrueTypeFont font;
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", memory);
  memory.SetGlyphCaptionType(4);
  const QPalette light = QApplication::palette();
  for (const bool dark : {false, true}) {
    QApplication::setPalette(dark ? DarkPalette() : light);
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    TTableCmap cmap;
    cmap.Assign(*font.Cmap());
    TPlatformInformation info;
    TCharacterToGlyphIndexMappingForm mappings(cmap, font, info, memory);
    mappings.show();
    mappings.Platforms()->SelectEntry({3, 1});
    mappings.SelectGlyph(font.Cmap()->UnicodeGlyph(0xC5));  // Å: one glyph, two characters
    QCoreApplication::processEvents();
    EXPECT_FALSE(test::GrabWidget(&mappings, "mappings" + suffix).isNull());
    ExpectNothingClipped(&mappings, "mappings");

    TAddCharacterToGlyphIndexMappingForm add(*cmap.FindSubTable(3, 1), false, true);
    add.show();
    add.SelectBlock(2);  // Latin Extended-A
    QCoreApplication::processEvents();
    test::GrabWidget(&add, "addmapping" + suffix);
    ExpectNothingClipped(&add, "addmapping");

    TGlyphAlreadyMappedForm already(QStringLiteral("Character already mapped to glyph $0024.\nDo you want to overrule "
                                                   "this mapping?"),
                                    font, 36);
    already.show();
    QCoreApplication::processEvents();
    test::GrabWidget(&already, "glyphalreadymapped" + suffix);
    ExpectNothingClipped(&already, "glyphalreadymapped");

    TTablePost post;
    post.Assign(*font.Post());
    TPostscriptNamesForm names(post, font, memory);
    names.show();
    names.SelectGlyph(3);
    QCoreApplication::processEvents();
    test::GrabWidget(&names, "postscriptnames" + suffix);
    ExpectNothingClipped(&names, "postscriptnames");
  }
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace tsy
