// The frame's File > Reopen list: the last ten fonts closed, newest first,
// kept in the settings between runs. A font leaves the list while it is
// open and when its file can no longer be opened.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <string>

#include "application/tsyapplication.h"
#include "settings/registrysettings.h"
#include "shell/mainformtsy4.h"

namespace tsy {

namespace {

constexpr int kMaxRecentFiles = 10;
const char* const kRecentKey = "Software/Varnel/Tessary/5.0/Most Recently Used Files";

}  // namespace

const char* TMainFormTSY4::RecentFilesKey() { return kRecentKey; }

void TMainFormTSY4::AddRecentFile(const QString& FileName) {
  FRecentFiles.removeAll(FileName);
  FRecentFiles.prepend(FileName);
  while (FRecentFiles.size() > kMaxRecentFiles) FRecentFiles.removeLast();
  UpdateRecentMenu();
}

void TMainFormTSY4::RemoveRecentFile(const QString& FileName) {
  FRecentFiles.removeAll(FileName);
  UpdateRecentMenu();
}

void TMainFormTSY4::LoadRecentFiles() {
  FRecentFiles.clear();
  TRegistrySettings& settings = TRegistrySettings::Instance();
  for (int i = 0; i < kMaxRecentFiles; ++i)
    if (auto name = settings.PeekString(kRecentKey, "File_" + std::to_string(i)); name && !name->empty())
      FRecentFiles.append(QString::fromStdString(*name));
  UpdateRecentMenu();
}

void TMainFormTSY4::SaveRecentFiles() {
  // Failures are only reported by the result of each write: the list is a
  // convenience, never a reason to stop.
  TRegistrySettings& settings = TRegistrySettings::Instance();
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const std::string name = "File_" + std::to_string(i);
    if (i < FRecentFiles.size()) {
      settings.TryWriteString(kRecentKey, name, FRecentFiles[i].toStdString());
    } else if (settings.PeekString(kRecentKey, name)) {
      try {
        settings.DeleteSettingValue(kRecentKey, name);
      } catch (const std::exception&) {
      }
    }
  }
}

void TMainFormTSY4::UpdateRecentMenu() {
  FReopen->clear();
  for (const QString& name : std::as_const(FRecentFiles)) {
    QAction* action = FReopen->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    connect(action, &QAction::triggered, this, Guarded([this, name] { ReopenFile(name); }));
  }
  FReopen->setEnabled(!FRecentFiles.isEmpty());
}

void TMainFormTSY4::ReopenFile(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) {
    TTsyApplication::ShowError(QStringLiteral("File not found: %1").arg(FileName));
    RemoveRecentFile(FileName);
    return;
  }
  if (!OpenFontFile(FileName)) RemoveRecentFile(FileName);
  UpdateInterface();
}

}  // namespace tsy
