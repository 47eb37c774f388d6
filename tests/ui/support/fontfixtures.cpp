/*
 * Loads fonts for the dialog tests and sweeps many font files in parallel. LoadManager builds a
 * manager from a file with settings held only in memory; SavedBytes and ForEachLoadedFont build on
 * it. ForEachLoadedFont keeps a queue of two to four async loads and takes results from its front,
 * so fonts reach the callback in file order while later files keep loading. TPressing swaps the
 * table editor's dialog runner for one that presses a button, and its destructor puts the previous
 * runner back.
 */
#include "support/fontfixtures.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <future>
#include <thread>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/stream.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsy::test {

std::unique_ptr<TTrueTypeFontManager> LoadManager(const std::string& File) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  // A memory backend gives the default settings, so nothing stored on the machine changes how the
  // font loads.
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

QString WritableCopy(const QTemporaryDir& Folder, const QString& Source, const QString& Name) {
  const QString target = Folder.filePath(Name);
  // The copy may keep the source's read-only permissions, so the owner's read and write rights are
  // set afterwards.
  QFile::copy(Source, target);
  QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

std::vector<std::string> InstalledTrueTypeFonts() {
  std::vector<std::string> files;
  QDirIterator it(QStringLiteral("/usr/share/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files.push_back(it.next().toStdString());
  std::sort(files.begin(), files.end());
  return files;
}

void ForEachLoadedFont(const std::vector<std::string>& Files, const TReferenceBytes& Reference,
                       const std::function<void(TLoadedFont&)>& Each) {
  // File is taken by value so each async task owns its copy; a throwing load leaves Error set and
  // skips Reference.
  auto load = [&Reference](std::string File) {
    TLoadedFont l{File, nullptr, {}, {}};
    try {
      l.Manager = LoadManager(File);
      if (Reference) l.Reference = Reference(File, *l.Manager);
    } catch (const std::exception& e) {
      l.Error = e.what();
    }
    return l;
  };
  // hardware_concurrency may report 0, which the clamp lifts to 2; 16 cores give 4.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  std::vector<std::future<TLoadedFont>> pending;
  size_t next = 0;
  auto refill = [&] {
    while (pending.size() < workers && next < Files.size())
      pending.push_back(std::async(std::launch::async, load, Files[next++]));
  };
  refill();
  while (!pending.empty()) {
    // get blocks on the oldest load, keeping the order of Files; later loads that finish first
    // wait in the queue.
    TLoadedFont l = pending.front().get();
    pending.erase(pending.begin());
    // Refilling before Each lets a new load run while the test checks this font.
    refill();
    Each(l);
  }
}

TPressing::TPressing(std::function<void(QDialog&)> Before, bool Cancel) {
  // Before and Cancel are captured by value because the runner outlives the constructor's
  // arguments.
  FPrevious = TDialogTableEditor::SetRunner([Before, Cancel](QDialog& D) {
    if (Before) Before(D);
    auto* box = D.findChild<QDialogButtonBox*>();
    // A dialog with no button box counts as cancelled.
    if (!box) return int(QDialog::Rejected);
    if (QPushButton* b = box->button(Cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)) b->click();
    // The result is whatever the button's click set on the dialog, such as Accepted after OK.
    return D.result();
  });
}

TPressing::~TPressing() { TDialogTableEditor::SetRunner(FPrevious); }

}  // namespace tsy::test
