#pragma once
// The font written to its file on a worker thread, so the windows keep
// repainting during a long save (a large font, a WOFF2 file). The progress
// window appears only when the write takes longer than a moment; it has no
// Cancel, as the file is written whole or not at all. A failure is handed
// back to the caller as the exception the write raised.
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/workerprogressform.h"

namespace tsy {

class TTrueTypeFontManager;
class TSaveFontThread;

class TSaveFontProgressForm : public TWorkerProgressForm {
  Q_OBJECT
 public:
  TSaveFontProgressForm(TTrueTypeFontManager& Manager, std::string FileName, QWidget* Parent);
  ~TSaveFontProgressForm() override;

  // Writes the file; rethrows what the write raised.
  void Write();
  // What the write changed on its way out (a composite member naming a
  // glyph the font lacks is left out), one line each.
  const std::vector<std::string>& Notes() const { return FNotes; }

  // How long the write may run before the window shows.
  static constexpr int kShowAfterMs = 400;

  // What writes the file on the worker: the manager's own write unless a
  // test puts another in. Returns the previous one.
  using TWriter = std::function<void(TTrueTypeFontManager& Manager, const std::string& FileName)>;
  static TWriter SetWriter(TWriter Writer);

 private:
  TTrueTypeFontManager& FManager;
  std::string FFileName;
  std::unique_ptr<TSaveFontThread> FWorker;
  std::vector<std::string> FNotes;
};

}  // namespace tsy
