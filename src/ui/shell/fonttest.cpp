#include "shell/fonttest.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <random>

#include "dialogs/fonttestform.h"
#include "document/fontmanager.h"
#include "document/testfont.h"
#include "fontfile/fontexception.h"
#include "fontfile/stream.h"
#include "fontfile/tables/name.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

// Runs its action when the scope ends, also by an exception.
template <class F>
class TCleanup {
public:
  explicit TCleanup(F Action) : FAction(std::move(Action)) {}
  ~TCleanup() {
    try {
      FAction();
    } catch (...) {
    }
  }
  TCleanup(const TCleanup&) = delete;
  TCleanup& operator=(const TCleanup&) = delete;

private:
  F FAction;
};

// Besides the full and family names of the system language, the desktop
// builds family names from the typographic (16, 17) and WWS (21, 22) names
// and from the records of every platform and language: all of them take the
// test name, or a font with a typographic family (every DejaVu face) is
// registered under its real family and the window shows the installed face.
bool IsFamilyNaming(uint16_t NameID) {
  switch (NameID) {
    case 1: case 4: case 16: case 17: case 21: case 22: return true;
    default: return false;
  }
}

void RenameFamilyRecords(TTrueTypeFont& Font, const std::u16string& TestName, std::vector<TRenamedRecord>& Renamed) {
  const TTableName* name = Font.Name();
  if (!name) return;
  for (size_t p = 0; p < name->PlatformCount(); ++p) {
    TNamePlatformList& platform = name->Platform(p);
    for (const auto& language : platform.Languages)
      for (const auto& field : language->Fields) {
        if (!IsFamilyNaming(field->NameID) || field->Text == TestName) continue;
        Renamed.push_back({platform.PlatformID, platform.EncodingID, language->LanguageID, field->NameID, field->Text});
        field->Text = TestName;
      }
  }
}

}  // namespace

bool TestFont(TTrueTypeFontManager& Manager, uint16_t Language, const TShowFontTest& Show) {
  TTrueTypeFont& font = Manager.Font();
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> draw(0, 79999);
  int number = 0;
  QString file;
  do {
    number = 10000 + draw(random);
    file = QDir::temp().filePath(QString("TSY%1.ttf").arg(number));
  } while (QFile::exists(file));
  const std::string testName = TestFontName(number);

  std::vector<TRenamedRecord> renamed;
  const std::u16string testName16(testName.begin(), testName.end());
  if (!RenameForTest(font, Language, testName16, renamed)) return false;
  TCleanup restoreNames([&] { RestoreTestNames(font, renamed); });
  RenameFamilyRecords(font, testName16, renamed);

  TCleanup removeFile([&] { QFile::remove(file); });
  // The desktop is handed a plain TrueType file, whatever the font was opened
  // as; the font keeps the file it came from as its own, so a later Save
  // still notices when another program replaced that one.
  WriteFileAtomically(file.toStdString(), font.SaveToBytes(TFontFileFormat::TrueType));

  const int id = QFontDatabase::addApplicationFont(file);
  if (id < 0) throw FontException("Font is not valid, make sure all required Microsoft Naming Fields are available.");
  TCleanup removeFace([&] { QFontDatabase::removeApplicationFont(id); });

  // The family the desktop registered the file under is the one to show:
  // a name it does not know would silently fall back to another face.
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty())
    throw FontException("Font is not valid, make sure all required Microsoft Naming Fields are available.");
  const QString wanted = QString::fromStdString(testName);
  Show(families.contains(wanted) ? wanted : families.first(), font.StyleFlags());
  return true;
}

TShowFontTest FontTestWindow(TRegistrySettings& Settings, QWidget* Parent) {
  return [&Settings, Parent](const QString& Family, int StyleCode) {
    TFontTestForm form(Settings, Family, StyleCode, Parent);
    form.exec();
  };
}

}  // namespace tsy
