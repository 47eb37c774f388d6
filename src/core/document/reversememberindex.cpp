#include "document/reversememberindex.h"

#include <algorithm>

#include "outline/fontoutlines.h"

namespace tsy {

namespace {

const std::vector<int32_t> kNone;

// The distinct glyphs inside the font that G's members name, ascending. A
// member naming G itself or a glyph the font lacks links nothing: loading
// cuts such members off from drawing, and no user list belongs to them.
std::vector<int32_t> NamedGlyphs(const TFontOutlines& Outlines, int32_t G) {
  std::vector<int32_t> named;
  const auto* composite = dynamic_cast<const TOutlineComposite*>(Outlines.Items(size_t(G)));
  if (!composite) return named;
  for (const TCompositeMember& m : composite->Members)
    if (int32_t(m.GlyphIndex) != G && m.GlyphIndex < Outlines.Count()) named.push_back(m.GlyphIndex);
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  return named;
}

}  // namespace

void TReverseMemberIndex::Clear() {
  FUsers.clear();
  FUses.clear();
}

void TReverseMemberIndex::Build(const TFontOutlines& Outlines) {
  const size_t n = Outlines.Count();
  FUsers.assign(n, {});
  FUses.assign(n, {});
  // Composites are visited in ascending order, so every user list comes out
  // sorted without a sort.
  for (size_t g = 0; g < n; ++g) {
    FUses[g] = NamedGlyphs(Outlines, int32_t(g));
    for (int32_t used : FUses[g]) FUsers[size_t(used)].push_back(int32_t(g));
  }
}

void TReverseMemberIndex::Unlink(int32_t Composite) {
  for (int32_t used : FUses[size_t(Composite)]) {
    std::vector<int32_t>& users = FUsers[size_t(used)];
    auto it = std::lower_bound(users.begin(), users.end(), Composite);
    if (it != users.end() && *it == Composite) users.erase(it);
  }
  FUses[size_t(Composite)].clear();
}

void TReverseMemberIndex::Link(const TFontOutlines& Outlines, int32_t Composite) {
  FUses[size_t(Composite)] = NamedGlyphs(Outlines, Composite);
  for (int32_t used : FUses[size_t(Composite)]) {
    std::vector<int32_t>& users = FUsers[size_t(used)];
    users.insert(std::lower_bound(users.begin(), users.end(), Composite), Composite);
  }
}

void TReverseMemberIndex::UpdateGlyph(const TFontOutlines& Outlines, int32_t G) {
  if (Outlines.Count() != FUsers.size()) {
    Build(Outlines);
    return;
  }
  if (G < 0 || size_t(G) >= FUsers.size()) return;
  Unlink(G);
  Link(Outlines, G);
}

const std::vector<int32_t>& TReverseMemberIndex::DirectUsers(int32_t G) const {
  if (G < 0 || size_t(G) >= FUsers.size()) return kNone;
  return FUsers[size_t(G)];
}

std::vector<int32_t> TReverseMemberIndex::AllUsers(int32_t G) const {
  std::vector<int32_t> found;
  if (G < 0 || size_t(G) >= FUsers.size()) return found;
  std::vector<bool> seen(FUsers.size(), false);
  seen[size_t(G)] = true;
  std::vector<int32_t> frontier{G};
  while (!frontier.empty()) {
    const int32_t used = frontier.back();
    frontier.pop_back();
    for (int32_t user : FUsers[size_t(used)])
      if (!seen[size_t(user)]) {
        seen[size_t(user)] = true;
        found.push_back(user);
        frontier.push_back(user);
      }
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool TReverseMemberIndex::Uses(int32_t C, int32_t G) const {
  if (C == G || C < 0 || size_t(C) >= FUsers.size()) return false;
  const std::vector<int32_t> users = AllUsers(G);
  return std::binary_search(users.begin(), users.end(), C);
}

}  // namespace tsy
