#pragma once
// Drops the load warnings of one input when the input ends. Kept, they pile
// up from input to input, and an input that adds some leaves more
// allocations than it frees: libFuzzer then runs it again and scans the
// whole heap for leaks, which took more time than the engine itself.
#include "fontfile/warnings.h"

struct TClearWarningsAtEnd {
  TClearWarningsAtEnd() = default;
  TClearWarningsAtEnd(const TClearWarningsAtEnd&) = delete;
  TClearWarningsAtEnd& operator=(const TClearWarningsAtEnd&) = delete;
  ~TClearWarningsAtEnd() { tsy::TWarningCollector::Clear(); }
};
