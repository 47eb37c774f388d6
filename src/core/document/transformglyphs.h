#pragma once
// The Transform Glyphs command on a document: a program run over all glyphs
// or over the selected ones. The run is not undoable: whatever its outcome
// (finished, stopped, failed part-way) the history is cleared afterwards and
// every window is told, since the font may have changed in part.
#include <cstdint>
#include <vector>

#include "transform/applyfeature.h"

namespace tsy {

class TTrueTypeFontManager;

// The glyphs a run covers: the selection (ascending) or every glyph.
std::vector<int32_t> TransformRange(const TTrueTypeFontManager& Manager, bool SelectedOnly);

// Runs Program over Range on the manager's font (on any thread: it neither
// notifies nor touches the history). Returns false when stopped.
bool RunTransformation(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                       const std::vector<int32_t>& Range, const TTransformRunEvents& Events = {});

// After a run, on the document's thread: clears the history, tells every
// edit window and the overview.
void FinishTransformation(TTrueTypeFontManager& Manager);

}  // namespace tsy
