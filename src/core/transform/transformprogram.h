#pragma once
// A transformation program: an ordered list of features, and its XML file
// form ("<DATA><TransformScript>" with one element per feature).
#include <memory>
#include <string>
#include <vector>

#include "transform/transformfeatures.h"

namespace tsy {

class TTransformProgram {
public:
  TTransformProgram() = default;
  TTransformProgram(const TTransformProgram& Other);
  TTransformProgram& operator=(const TTransformProgram& Other);
  TTransformProgram(TTransformProgram&&) = default;
  TTransformProgram& operator=(TTransformProgram&&) = default;

  // A program file larger than this is refused before it is read.
  static constexpr size_t kMaxFileSize = 4 << 20;

  void Add(std::unique_ptr<TBaseTransformFeature> Feature) { FItems.push_back(std::move(Feature)); }
  void Clear() { FItems.clear(); }
  size_t Count() const { return FItems.size(); }
  TBaseTransformFeature& Items(size_t Index) { return *FItems.at(Index); }
  const TBaseTransformFeature& Items(size_t Index) const { return *FItems.at(Index); }
  void Move(size_t CurIndex, size_t NewIndex);
  void Remove(const TBaseTransformFeature* Feature);

  // The file's text: 8-bit, lines ended by CR LF.
  std::string BuildText() const;
  // Written beside the target and renamed over it; raises EStreamError.
  void SaveToFile(const std::string& FileName) const;
  // Reads a whole program; on any failure (ETransformProgramError, or
  // EStreamError for an unreadable file) this program stays as it was.
  void LoadFromFile(const std::string& FileName);
  void LoadFromText(const std::string& Text);

  // The first feature whose settings a run cannot use, as CheckSettings
  // words it with the feature's position; empty when every one is fine.
  std::string CheckSettings() const;

private:
  std::vector<std::unique_ptr<TBaseTransformFeature>> FItems;
};

}  // namespace tsy
