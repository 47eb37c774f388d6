#pragma once
// The Glyph Transformer command of the frame: the wizard, the program kept
// as "CurrentTransformProgram.xml" in the user's data folder, the run in
// the "Perform Transformation" window, and afterwards the history cleared
// and every window told, whatever the run's outcome.
#include <QString>
#include <functional>

namespace tsy {

class TFontWindow;
class TPerformTransformationForm;
class TTransformForm;

namespace transformglyphs {

// The program of the last run: the user's copy, or the resources' copy
// before the first run.
QString CurrentProgramFile();
QString CurrentProgramReadFile();

// Replaceable for tests: running the wizard and the progress window.
using TRunWizard = std::function<int(TTransformForm& Form)>;
using TRunProgress = std::function<int(TPerformTransformationForm& Form)>;
TRunWizard SetRunWizard(TRunWizard Run);
TRunProgress SetRunProgress(TRunProgress Run);

// Returns whether a run took place.
bool TransformGlyphs(TFontWindow& Form);

}  // namespace transformglyphs

}  // namespace tsy
