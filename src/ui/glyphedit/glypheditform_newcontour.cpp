// Entering a new contour point by point: the form's side of the "New
// Contour" tool window; the editing state machine does the work.
#include "glyphedit/glypheditform.h"

namespace tsy {

void TGlyphEditForm::StartNewContour() { FEdit->StartNewContour(); }
void TGlyphEditForm::ApplyNewContour() { FEdit->ApplyNewContour(); }
void TGlyphEditForm::BackNewContour() { FEdit->BackNewContour(); }
void TGlyphEditForm::CancelNewContour() { FEdit->CancelNewContour(); }
void TGlyphEditForm::SnapNewContourToStart() { FEdit->SnapNewContourToStart(); }

}  // namespace tsy
