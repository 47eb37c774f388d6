// tsy_mkcodepages: writes the code page lists the font settings judge code
// page coverage by, one file per code page, from the C library's character
// set converters. Single-byte pages convert each byte; the East Asian pages
// convert every byte that stands alone and every lead byte with every trail
// byte. Run by the build; the files go into the resources folder.
//   tsy_mkcodepages OUTDIR
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fontfile/stream.h"
#include "fontsettings/codepages.h"

namespace {

class TConverter {
 public:
  explicit TConverter(const char* Charset) : FHandle(iconv_open("UTF-32BE", Charset)) {
    if (FHandle == iconv_t(-1)) throw std::runtime_error(std::string("no converter for ") + Charset);
  }
  ~TConverter() { iconv_close(FHandle); }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  enum TResult { Char, Incomplete, Invalid };
  // Converts Bytes as one whole input: one character or why not.
  TResult Convert(const std::vector<char>& Bytes, uint32_t& Code) {
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> in(Bytes);
    char out[16];
    char* inp = in.data();
    char* outp = out;
    size_t inLeft = in.size(), outLeft = sizeof out;
    const size_t n = iconv(FHandle, &inp, &inLeft, &outp, &outLeft);
    if (n == size_t(-1)) return errno == EINVAL ? Incomplete : Invalid;
    // Flush a converter that holds back a character (combining sequences).
    iconv(FHandle, nullptr, nullptr, &outp, &outLeft);
    if (sizeof out - outLeft != 4) return Invalid;
    const auto* u = reinterpret_cast<const unsigned char*>(out);
    Code = uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
    return Char;
  }

 private:
  iconv_t FHandle;
};

std::string Line(uint32_t Index, uint32_t Code) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04X;%04X\n", Index, Code);
  return buf;
}

std::string ListText(const tsy::TCodePageList& List) {
  TConverter conv(List.Charset);
  std::string text = std::string("# ") + List.Title + "\n# Index;Unicode\n";
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t code;
    const auto r = conv.Convert({char(b)}, code);
    if (r == TConverter::Char) {
      text += Line(b, code);
    } else if (r == TConverter::Incomplete && List.DoubleByte) {
      for (uint32_t t = 0; t < 256; ++t)
        if (conv.Convert({char(b), char(t)}, code) == TConverter::Char) text += Line(b << 8 | t, code);
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tsy_mkcodepages OUTDIR\n");
    return 2;
  }
  try {
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const tsy::TCodePageList& list : tsy::CodePageLists()) {
      const std::string text = ListText(list);
      tsy::WriteFileAtomically((folder / list.FileName).string(), std::vector<uint8_t>(text.begin(), text.end()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tsy_mkcodepages: %s\n", e.what());
    return 1;
  }
  return 0;
}
