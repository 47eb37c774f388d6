#pragma once
// The rewriting of each layout table: reads the old table through the
// rewriter and returns the root object of the new one.
#include <cstdint>

#include "fontfile/layout/layoutrewriter.h"

namespace tsy {

uint32_t RewriteGSUB(TLayoutRewriter& W);
uint32_t RewriteGPOS(TLayoutRewriter& W);
uint32_t RewriteGDEF(TLayoutRewriter& W);
uint32_t RewriteMATH(TLayoutRewriter& W);
uint32_t RewriteBASE(TLayoutRewriter& W);
uint32_t RewriteJSTF(TLayoutRewriter& W);

// A GPOS lookup's subtable; JSTF's justification lookups are GPOS lookups.
uint32_t RewriteGposSubtable(TLayoutRewriter& W, uint16_t Type, size_t Pos);

}  // namespace tsy
