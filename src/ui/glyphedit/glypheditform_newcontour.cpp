// Entering a new contour point by point.
#include "glyphedit/glypheditform.h"

namespace tsy {

void TGlyphEditForm::StartNewContour() { SetEditState(18); }
void TGlyphEditForm::ApplyNewContour() { SetEditState(0); }
void TGlyphEditForm::BackNewContour() {}
void TGlyphEditForm::CancelNewContour() { SetEditState(0); }
void TGlyphEditForm::SnapNewContourToStart() {}

}  // namespace tsy
