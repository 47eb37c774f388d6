#include "support/fontfixtures.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QPushButton>
#include <algorithm>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/stream.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsy::test {

std::unique_ptr<TTrueTypeFontManager> LoadManager(const std::string& File) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(m->Font(), File, settings);
  m->SetFileName(File);
  return m;
}

std::vector<uint8_t> SavedBytes(TTrueTypeFont& Font) {
  TMemoryStream m;
  Font.SaveToStream(m);
  return m.Bytes();
}

std::vector<std::string> InstalledTrueTypeFonts() {
  std::vector<std::string> files;
  QDirIterator it(QStringLiteral("/usr/share/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files.push_back(it.next().toStdString());
  std::sort(files.begin(), files.end());
  return files;
}

TPressing::TPressing(std::function<void(QDialog&)> Before, bool Cancel) {
  FPrevious = TDialogTableEditor::SetRunner([Before, Cancel](QDialog& D) {
    if (Before) Before(D);
    auto* box = D.findChild<QDialogButtonBox*>();
    if (!box) return int(QDialog::Rejected);
    if (QPushButton* b = box->button(Cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)) b->click();
    return D.result();
  });
}

TPressing::~TPressing() { TDialogTableEditor::SetRunner(FPrevious); }

}  // namespace tsy::test
