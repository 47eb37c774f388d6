#include "transform/transformprogram.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

#include "fontfile/fontexception.h"
#include "fontfile/stream.h"

namespace tsy {

namespace {

bool SameText(const char* A, const char* B) {
  for (; *A && *B; ++A, ++B)
    if (std::tolower(static_cast<unsigned char>(*A)) != std::tolower(static_cast<unsigned char>(*B))) return false;
  return *A == *B;
}

// The value of a parameter element: its only child's value (the text), or
// empty when it has none or several.
std::string ValueOf(const pugi::xml_node& Element) {
  const pugi::xml_node first = Element.first_child();
  if (!first || first.next_sibling()) return {};
  return first.value();
}

void ReadFeature(TBaseTransformFeature& Feature, const pugi::xml_node& Element) {
  for (const pugi::xml_node& child : Element.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!Feature.ReadSetting(child.name(), ValueOf(child)))
      throw ETransformProgramError(
          Format("Unknown attribute <%s> at <%s>", child.name(), Feature.GetElementName().c_str()));
  }
  if (const std::string problem = Feature.CheckSettings(); !problem.empty()) throw ETransformProgramError(problem);
}

}  // namespace

TTransformProgram::TTransformProgram(const TTransformProgram& Other) {
  for (const auto& f : Other.FItems) FItems.push_back(f->Clone());
}

TTransformProgram& TTransformProgram::operator=(const TTransformProgram& Other) {
  if (this != &Other) {
    TTransformProgram copy(Other);
    FItems = std::move(copy.FItems);
  }
  return *this;
}

void TTransformProgram::Move(size_t CurIndex, size_t NewIndex) {
  if (CurIndex >= FItems.size() || NewIndex >= FItems.size() || CurIndex == NewIndex) return;
  auto feature = std::move(FItems[CurIndex]);
  FItems.erase(FItems.begin() + std::ptrdiff_t(CurIndex));
  FItems.insert(FItems.begin() + std::ptrdiff_t(NewIndex), std::move(feature));
}

void TTransformProgram::Remove(const TBaseTransformFeature* Feature) {
  std::erase_if(FItems, [Feature](const auto& f) { return f.get() == Feature; });
}

std::string TTransformProgram::BuildText() const {
  std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<DATA>\r\n  <TransformScript>\r\n";
  for (const auto& f : FItems) {
    const std::string element = f->GetElementName();
    text += "    <" + element + ">\r\n";
    text = f->WriteSettings(text);
    text += "    </" + element + ">\r\n";
  }
  text += "  </TransformScript>\r\n</DATA>\r\n";
  return text;
}

void TTransformProgram::SaveToFile(const std::string& FileName) const {
  const std::string text = BuildText();
  WriteFileAtomically(FileName, std::vector<uint8_t>(text.begin(), text.end()));
}

void TTransformProgram::LoadFromFile(const std::string& FileName) {
  const std::shared_ptr<const std::vector<uint8_t>> bytes = ReadWholeFile(FileName);
  if (bytes->size() > kMaxFileSize)
    throw ETransformProgramError(
        Format("The transform script %s is larger than %zu bytes", FileName.c_str(), kMaxFileSize));
  LoadFromText(std::string(bytes->begin(), bytes->end()));
}

void TTransformProgram::LoadFromText(const std::string& Text) {
  if (Text.size() > kMaxFileSize)
    throw ETransformProgramError(Format("A transform script of more than %zu bytes", kMaxFileSize));
  pugi::xml_document document;
  // The declaration names ISO-8859-1; a file without one is read the same
  // way, since the program writes nothing but 8-bit text.
  const pugi::xml_parse_result parsed =
      document.load_buffer(Text.data(), Text.size(), pugi::parse_default, pugi::encoding_latin1);
  if (!parsed)
    throw ETransformProgramError(
        Format("%s at offset %lld", parsed.description(), static_cast<long long>(parsed.offset)));
  TTransformProgram loaded;
  for (const pugi::xml_node& data : document.children()) {
    if (data.type() != pugi::node_element || !SameText(data.name(), "Data")) continue;
    for (const pugi::xml_node& script : data.children()) {
      if (script.type() != pugi::node_element || !SameText(script.name(), "TransformScript")) continue;
      for (const pugi::xml_node& element : script.children()) {
        if (element.type() != pugi::node_element) continue;
        const int32_t type = FeatureTypeOfElement(element.name());
        if (type == 0) continue;
        std::unique_ptr<TBaseTransformFeature> feature = CreateTransformFeature(type);
        ReadFeature(*feature, element);
        loaded.Add(std::move(feature));
      }
    }
  }
  FItems = std::move(loaded.FItems);
}

std::string TTransformProgram::CheckSettings() const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (const std::string problem = FItems[i]->CheckSettings(); !problem.empty())
      return Format("Feature %zu (%s): %s", i + 1, FItems[i]->Name.c_str(), problem.c_str());
  return {};
}

}  // namespace tsy
