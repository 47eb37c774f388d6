#include "unicode/unicodedata.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/resources.h"

namespace tsy {

namespace {

constexpr uint32_t kLastCode = 0x10FFFF;

// One to eight hexadecimal digits, nothing else; false for anything beyond
// the last code point.
bool ReadCode(std::string_view Text, uint32_t& Code) {
  if (Text.empty() || Text.size() > 8) return false;
  uint32_t v = 0;
  for (char c : Text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * 16 + uint32_t(d);
  }
  if (v > kLastCode) return false;
  Code = v;
  return true;
}

std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.remove_suffix(1);
  return S;
}

std::vector<std::string_view> SplitFields(std::string_view Line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t semi = Line.find(';', start);
    if (semi == std::string_view::npos) {
      fields.push_back(Line.substr(start));
      return fields;
    }
    fields.push_back(Line.substr(start, semi - start));
    start = semi + 1;
  }
}

template <class F>
void ForEachLine(std::string_view Text, F&& Visit) {
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Visit(line);
    start = end + 1;
  }
}

// "<CJK Ideograph Extension A, First>" -> "CJK Ideograph Extension A".
bool RangeLabel(std::string_view Name, std::string_view Suffix, std::string_view& Label) {
  if (Name.size() < Suffix.size() + 1 || Name.front() != '<') return false;
  if (Name.substr(Name.size() - Suffix.size()) != Suffix) return false;
  Label = Name.substr(1, Name.size() - Suffix.size() - 1);
  return true;
}

bool StartsWith(std::string_view S, std::string_view Prefix) { return S.substr(0, Prefix.size()) == Prefix; }

TUnicodeRange::TKind KindOfLabel(std::string_view Label) {
  using K = TUnicodeRange::TKind;
  if (StartsWith(Label, "Hangul Syllable")) return K::Hangul;
  if (StartsWith(Label, "CJK Ideograph")) return K::CjkIdeograph;
  if (StartsWith(Label, "Tangut Ideograph")) return K::TangutIdeograph;
  if (Label.find("Surrogate") != std::string_view::npos) return K::Surrogate;
  if (Label.find("Private Use") != std::string_view::npos) return K::PrivateUse;
  return K::Other;
}

std::string HexName(const char* Prefix, uint32_t Code) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%04X", Prefix, unsigned(Code));
  return buf;
}

bool ReadFile(const std::string& FileName, std::string& Text) {
  std::ifstream f(FileName, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  Text = s.str();
  return true;
}

// The carried copy when the program has one, the system's otherwise.
std::string DataFile(const std::string& Name) {
  const std::string carried = ResourceFile("unicode/" + Name);
  if (std::ifstream(carried).good()) return carried;
  return "/usr/share/unicode/" + Name;
}

}  // namespace

std::string HangulSyllableName(uint32_t Code) {
  static const char* const kLeading[] = {"G", "GG", "N", "D", "DD", "R", "M", "B", "BB", "S",
                                         "SS", "", "J", "JJ", "C", "K", "T", "P", "H"};
  static const char* const kVowel[] = {"A",  "AE", "YA", "YAE", "EO", "E",  "YEO", "YE", "O",  "WA", "WAE",
                                       "OE", "YO", "U",  "WEO", "WE", "WI", "YU",  "EU", "YI", "I"};
  static const char* const kTrailing[] = {"",   "G",  "GG", "GS", "N",  "NJ", "NH", "D",  "L", "LG",
                                          "LM", "LB", "LS", "LT", "LP", "LH", "M",  "B",  "BS", "S",
                                          "SS", "NG", "J",  "C",  "K",  "T",  "P",  "H"};
  constexpr uint32_t kBase = 0xAC00, kVowels = 21, kTrailings = 28, kCount = 19 * 21 * 28;
  if (Code < kBase || Code >= kBase + kCount) return {};
  const uint32_t s = Code - kBase;
  std::string name = "HANGUL SYLLABLE ";
  name += kLeading[s / (kVowels * kTrailings)];
  name += kVowel[(s % (kVowels * kTrailings)) / kTrailings];
  name += kTrailing[s % kTrailings];
  return name;
}

void TUnicodeNames::LoadFromText(std::string_view Text) {
  FItems.clear();
  FLast.clear();
  FRanges.clear();
  bool pending = false;
  uint32_t pendingCode = 0;
  std::string pendingLabel;
  ForEachLine(Text, [&](std::string_view Line) {
    const std::vector<std::string_view> f = SplitFields(Line);
    uint32_t code;
    if (f.size() < 2 || f[0].empty() || !ReadCode(f[0], code)) return;
    std::string_view label;
    if (RangeLabel(f[1], ", First>", label)) {
      pending = true;
      pendingCode = code;
      pendingLabel = std::string(label);
      return;
    }
    if (RangeLabel(f[1], ", Last>", label)) {
      if (pending && label == pendingLabel && code >= pendingCode)
        FRanges.push_back({pendingCode, code, KindOfLabel(label), std::string(label)});
      pending = false;
      return;
    }
    pending = false;
    std::string name(f[1]);
    if (name == "<control>" && f.size() > 10 && !f[10].empty()) name += " [" + std::string(f[10]) + "]";
    FLast[code] = uint32_t(FItems.size());
    FItems.push_back({code, std::move(name)});
  });
  std::sort(FRanges.begin(), FRanges.end(),
            [](const TUnicodeRange& A, const TUnicodeRange& B) { return A.First < B.First; });
  // A damaged file may overlap its ranges; the earlier one keeps the codes.
  std::vector<TUnicodeRange> kept;
  for (TUnicodeRange& r : FRanges)
    if (kept.empty() || r.First > kept.back().Last) kept.push_back(std::move(r));
  FRanges = std::move(kept);
}

bool TUnicodeNames::LoadFromFile(const std::string& FileName) {
  std::string text;
  if (!ReadFile(FileName, text)) {
    LoadFromText({});
    return false;
  }
  LoadFromText(text);
  return true;
}

const TUnicodeRange* TUnicodeNames::RangeOf(uint32_t Code) const {
  auto it = std::upper_bound(FRanges.begin(), FRanges.end(), Code,
                             [](uint32_t C, const TUnicodeRange& R) { return C < R.First; });
  if (it == FRanges.begin()) return nullptr;
  --it;
  return Code <= it->Last ? &*it : nullptr;
}

std::string TUnicodeNames::NameOf(uint32_t Code) const {
  auto it = FLast.find(Code);
  if (it != FLast.end()) return FItems[it->second].Name;
  const TUnicodeRange* r = RangeOf(Code);
  if (!r) return {};
  switch (r->Kind) {
    case TUnicodeRange::TKind::Hangul:
      return HangulSyllableName(Code);
    case TUnicodeRange::TKind::CjkIdeograph:
      return HexName("CJK UNIFIED IDEOGRAPH-", Code);
    case TUnicodeRange::TKind::TangutIdeograph:
      return HexName("TANGUT IDEOGRAPH-", Code);
    default:
      return {};
  }
}

std::string TUnicodeNames::RangeLabelOf(uint32_t Code) const {
  const TUnicodeRange* r = RangeOf(Code);
  return r ? r->Label : std::string();
}

std::vector<uint32_t> TUnicodeNames::CodesIn(uint32_t Start, uint32_t Stop) const {
  std::vector<uint32_t> codes;
  if (Start > Stop) return codes;
  for (const auto& [code, index] : FLast)
    if (code >= Start && code <= Stop) codes.push_back(code);
  for (const TUnicodeRange& r : FRanges) {
    if (r.Kind == TUnicodeRange::TKind::Surrogate || r.Last < Start || r.First > Stop) continue;
    for (uint32_t c = std::max(r.First, Start), last = std::min(r.Last, Stop);; ++c) {
      codes.push_back(c);
      if (c == last) break;
    }
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

void TUnicodeBlocks::LoadFromText(std::string_view Text) {
  FItems.clear();
  ForEachLine(Text, [&](std::string_view Line) {
    const size_t dots = Line.find("..");
    if (dots == std::string_view::npos) return;
    const std::string_view first = Trim(Line.substr(0, dots));
    if (first.empty() || first.front() == '#') return;
    const std::string_view rest = Line.substr(dots + 2);
    const size_t semi = rest.find(';');
    if (semi == std::string_view::npos) return;
    TUnicodeBlock b;
    if (!ReadCode(first, b.Start) || !ReadCode(Trim(rest.substr(0, semi)), b.Stop) || b.Stop < b.Start) return;
    b.Name = std::string(Trim(rest.substr(semi + 1)));
    FItems.push_back(std::move(b));
  });
}

bool TUnicodeBlocks::LoadFromFile(const std::string& FileName) {
  std::string text;
  if (!ReadFile(FileName, text)) {
    LoadFromText({});
    return false;
  }
  LoadFromText(text);
  return true;
}

const TUnicodeNames& UnicodeNames() {
  static const TUnicodeNames names = [] {
    TUnicodeNames n;
    n.LoadFromFile(DataFile("UnicodeData.txt"));
    return n;
  }();
  return names;
}

const TUnicodeBlocks& UnicodeBlocks() {
  static const TUnicodeBlocks blocks = [] {
    TUnicodeBlocks b;
    b.LoadFromFile(DataFile("Blocks.txt"));
    return b;
  }();
  return blocks;
}

std::string UnicodeNameOf(uint32_t Code) { return UnicodeNames().NameOf(Code); }

}  // namespace tsy
