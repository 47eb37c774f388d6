/*
 * Lets the user try a family in an editable, unwrapped text box with a size field, four style
 * toggles, a list of the family's writing systems and a Print button. The sample text is read from
 * a file at construction, with built-in lines as the fallback. done writes the text back and
 * stores the size and window geometry in the settings object, so the next test starts where this
 * one ended.
 */
#include "dialogs/fonttestform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "controls/extendedspinedit.h"
#include "controls/manualpage.h"
#include "fontfile/tables/name.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

// These are the point size bounds for both the field and the size restored from settings.
constexpr int kMinSize = 6, kMaxSize = 512;

// Each line is kept in the name table's escaped 8-bit form, so any Unicode
// text survives a file written as plain bytes.
QString DecodeLine(const QByteArray& Line) {
  return QString::fromStdU16String(EscapedToNameText(Line.toStdString(), 3));
}

QByteArray EncodeLine(const QString& Line) {
  return QByteArray::fromStdString(NameTextToEscaped(Line.toStdU16String(), 3));
}

}  // namespace

QStringList TFontTestForm::DefaultText() {
  return {"Tessary !",
          "Type your own text here and it ",
          "will be remembered next time ",
          "you test a font.",
          "abcdefg ABCDEFG",
          "0123456789 !@#$%^&*()",
          "Neque porro quisquam est",
          "qui dolorem ipsum quia ",
          "dolor sit amet,  consectetur,",
          "adipisci velit..."};
}

QString TFontTestForm::DefaultSampleFile() {
  // The sample sits in the application's writable data directory, which done creates if it is
  // missing.
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tsypreview.txt";
}

TFontTestForm::TFontTestForm(TRegistrySettings& Settings, const QString& Family, int StyleCode, QWidget* Parent,
                             const QString& SampleFile)
    : QDialog(Parent), FSettings(Settings), FSampleFile(SampleFile.isEmpty() ? DefaultSampleFile() : SampleFile) {
  setWindowTitle("Test Font");
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  FSize = new TvnxExtendedSpinEdit(this);
  FSize->SetDigits(0);
  FSize->SetMinValue(kMinSize);
  FSize->SetMaxValue(kMaxSize);
  FSize->setMaxLength(4);
  FSize->setFixedWidth(80);
  tools->addWidget(FSize);
  const char* styles[4] = {"Bold", "Italic", "Underline", "Strike out"};
  for (int i = 0; i < 4; ++i) {
    FStyles[i] = new QToolButton(this);
    FStyles[i]->setText(styles[i]);
    FStyles[i]->setCheckable(true);
    tools->addWidget(FStyles[i]);
  }
  FWritingSystems = new QComboBox(this);
  tools->addWidget(FWritingSystems, 1);
  FPrint = new QPushButton("&Print", this);
  tools->addWidget(FPrint);
  if (QPushButton* help = NewHelpButton(this, QStringLiteral("testfont"))) tools->addWidget(help);
  layout->addLayout(tools);
  FEditor = new QPlainTextEdit(this);
  FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
  FEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(FEditor, 1);

  FFont = QFont(Family);
  // A stored size outside 6 to 512 is clamped, so 1000 becomes 512.
  const int size = std::clamp<int>(Settings.PreviewFontSize(), kMinSize, kMaxSize);
  FFont.setPointSize(size);
  FSize->SetValue(size);
  // The buttons show the font's own style; the text starts plain.
  FStyles[1]->setChecked(StyleCode & 1);
  FStyles[0]->setChecked(StyleCode & 2);

  // A negative stored width means no geometry has been saved yet.
  if (Settings.PreviewPosWidth() >= 0) {
    setGeometry(Settings.PreviewPosLeft(), Settings.PreviewPosTop(), Settings.PreviewPosWidth(),
                Settings.PreviewPosHeight());
  } else {
    resize(640, 400);
  }

  QStringList lines = DefaultText();
  QFile sample(FSampleFile);
  // Once the file opens, its lines replace the defaults entirely, so an empty file gives an empty
  // editor rather than the default text.
  if (sample.open(QIODevice::ReadOnly)) {
    lines.clear();
    for (QByteArray line : sample.readAll().split('\n')) {
      // Lines that end in CR LF lose the CR.
      if (line.endsWith('\r')) line.chop(1);
      lines << DecodeLine(line);
    }
    // done ends every line with a newline, so the split leaves one empty piece at the end.
    // Dropping it keeps the text from gaining a blank line each session; for example, "a\nb\n"
    // gives the lines a and b.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  }
  FEditor->setPlainText(lines.join('\n'));

  // What the desktop says the face covers stands where the character sets were.
  for (QFontDatabase::WritingSystem ws : QFontDatabase::writingSystems(Family))
    FWritingSystems->addItem(QFontDatabase::writingSystemName(ws), int(ws));
  // When no writing systems are reported, the list still shows one entry, "Any", which carries no
  // data.
  if (FWritingSystems->count() == 0) FWritingSystems->addItem(QFontDatabase::writingSystemName(QFontDatabase::Any));

  connect(FSize, &QLineEdit::textChanged, this, &TFontTestForm::SizeTextChanged);
  for (int i = 0; i < 4; ++i) connect(FStyles[i], &QToolButton::toggled, this, &TFontTestForm::ApplyFont);
  connect(FPrint, &QPushButton::clicked, this, &TFontTestForm::Print);
  FFont.setBold(false);
  FFont.setItalic(false);
  FEditor->setFont(FFont);
}

void TFontTestForm::ApplyFont() {
  FFont.setBold(FStyles[0]->isChecked());
  FFont.setItalic(FStyles[1]->isChecked());
  FFont.setUnderline(FStyles[2]->isChecked());
  FFont.setStrikeOut(FStyles[3]->isChecked());
  FEditor->setFont(FFont);
}

void TFontTestForm::SizeTextChanged() {
  bool ok = false;
  const double value = QLocale().toDouble(FSize->text(), &ok);
  // textChanged fires on each keystroke. Text that is not a number in the current locale, or that
  // lies outside 6 to 512, leaves the last valid size in place.
  if (!ok || !std::isfinite(value) || value < kMinSize || value > kMaxSize) return;
  // Fractional sizes round to the nearest point, with halves going away from zero, so 12.5 becomes
  // 13.
  FFont.setPointSize(int(std::lround(value)));
  FEditor->setFont(FFont);
}

void TFontTestForm::Print() {
  QPrinter printer;
  printer.setDocName("Tessary -- Testing font");
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QTextDocument document;
  // Printing uses the form's current font on a fresh document that holds the editor's text.
  document.setDefaultFont(FFont);
  document.setPlainText(FEditor->toPlainText());
  document.print(&printer);
}

// accept and reject both end here, so the size, sample text and geometry are saved however the
// dialog closes.
void TFontTestForm::done(int Result) {
  FSettings.SetPreviewFontSize(FFont.pointSize());
  QDir().mkpath(QFileInfo(FSampleFile).absolutePath());
  QSaveFile file(FSampleFile);
  if (file.open(QIODevice::WriteOnly)) {
    for (const QString& line : FEditor->toPlainText().split('\n')) file.write(EncodeLine(line) + "\n");
    file.commit();  // a sample text that cannot be written is not worth an error
  }
  const QRect r = geometry();
  FSettings.SetPreviewPosLeft(r.left());
  FSettings.SetPreviewPosTop(r.top());
  FSettings.SetPreviewPosWidth(r.width());
  FSettings.SetPreviewPosHeight(r.height());
  QDialog::done(Result);
}

}  // namespace tsy
