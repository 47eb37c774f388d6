#include "tools/transformglyphscommand.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "application/fontwindow.h"
#include "common/resources.h"
#include "document/fontmanager.h"
#include "document/transformglyphs.h"
#include "tools/performtransformationform.h"
#include "tools/transformform.h"

namespace tsy::transformglyphs {

namespace {

TRunWizard& RunWizard() {
  static TRunWizard run = [](TTransformForm& Form) { return Form.exec(); };
  return run;
}

TRunProgress& RunProgress() {
  static TRunProgress run = [](TPerformTransformationForm& Form) { return Form.exec(); };
  return run;
}

}  // namespace

TRunWizard SetRunWizard(TRunWizard Run) {
  TRunWizard previous = std::move(RunWizard());
  RunWizard() = std::move(Run);
  return previous;
}

TRunProgress SetRunProgress(TRunProgress Run) {
  TRunProgress previous = std::move(RunProgress());
  RunProgress() = std::move(Run);
  return previous;
}

QString CurrentProgramFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("CurrentTransformProgram.xml"));
}

QString CurrentProgramReadFile() {
  const QString user = CurrentProgramFile();
  if (QFileInfo::exists(user)) return user;
  return QString::fromStdString(ResourceFile("CurrentTransformProgram.xml"));
}

bool TransformGlyphs(TFontWindow& Form) {
  TTrueTypeFontManager& manager = Form.Manager();
  TTransformForm wizard(manager.SelectedGlyphs().Count() > 0, &Form);
  wizard.LoadCurrentProgram(CurrentProgramReadFile());
  if (RunWizard()(wizard) != QDialog::Accepted) return false;
  try {
    QDir().mkpath(QFileInfo(CurrentProgramFile()).absolutePath());
    wizard.Program().SaveToFile(CurrentProgramFile().toStdString());
  } catch (const std::exception&) {
    // The run does not depend on remembering the program.
  }
  TPerformTransformationForm progress(manager, wizard.Program(), TransformRange(manager, wizard.SelectedOnly()),
                                      &Form);
  RunProgress()(progress);
  // Also after Cancel or a failure: the font may have changed in part.
  FinishTransformation(manager);
  return true;
}

}  // namespace tsy::transformglyphs
