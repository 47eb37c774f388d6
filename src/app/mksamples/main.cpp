// tsy_mksamples: writes the sample font of the Samples window with the
// program's own font model, as a font file (for the checks) and as a C++
// source that compiles the same bytes into the program.
//   tsy_mksamples OUT.ttf OUT.cpp
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "fontfile/stream.h"
#include "samplefontbuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tsy_mksamples OUT.ttf OUT.cpp\n");
    return 2;
  }
  try {
    const std::vector<uint8_t> bytes = tsy::BuildSampleFont();
    tsy::WriteFileAtomically(argv[1], bytes);
    std::string source =
        "// Written by tsy_mksamples at build time: the embedded sample font.\n"
        "#include \"tools/samplesfont.h\"\n\n"
        "namespace tsy {\n\nnamespace {\nconst uint8_t kBytes[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
      source += i % 16 ? " " : "\n    ";
      source += std::to_string(bytes[i]) + ",";
    }
    source += "\n};\n}  // namespace\n\n"
              "std::span<const uint8_t> EmbeddedSampleFont() { return {kBytes, sizeof kBytes}; }\n\n"
              "}  // namespace tsy\n";
    tsy::WriteFileAtomically(argv[2], std::vector<uint8_t>(source.begin(), source.end()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tsy_mksamples: %s\n", e.what());
    return 1;
  }
  return 0;
}
