// Reads arbitrary bytes as a transform script file. A script that loads
// must write a file that loads again to the same program and the same
// bytes; anything else must be refused with the program's own error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "transform/transformprogram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  tsy::TTransformProgram program;
  try {
    program.LoadFromText(std::string(reinterpret_cast<const char*>(Data), Size));
  } catch (const tsy::ETransformProgramError&) {
    if (program.Count() != 0) std::abort();  // a failed load keeps the program held
    return 0;
  }
  if (!program.CheckSettings().empty()) std::abort();
  const std::string text = program.BuildText();
  tsy::TTransformProgram again;
  again.LoadFromText(text);
  if (again.Count() != program.Count() || again.BuildText() != text) std::abort();
  for (size_t i = 0; i < program.Count(); ++i)
    if (again.Items(i).GetDescription() != program.Items(i).GetDescription()) std::abort();
  return 0;
}
