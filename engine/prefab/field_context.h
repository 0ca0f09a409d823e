#pragma once
// What a field codec sees while content is read, written or copied: where it
// is (for fault messages), how to resolve a reference by path, and which
// objects were built. Codecs live in field_codec.h.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/prefab/load_result.h"

namespace engine {

class AssetResolver;
class Component;
class SceneObject;

// Content documents keep their member order, so saved files read like the originals.
using Json = nlohmann::ordered_json;

// Collects faults and knows where the reader is: the document, the object
// path and a stack of field names ("HospitalData", "npcDataInfoList", "[0]").
class FaultSink {
 public:
  explicit FaultSink(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  void SetObject(std::string path) { object_ = std::move(path); }
  const std::string& object() const { return object_; }

  // Records a fault at the current place.
  void Fail(std::string message);
  const std::vector<Fault>& faults() const { return faults_; }
  std::vector<Fault> TakeFaults() { return std::move(faults_); }
  size_t faultCount() const { return faults_.size(); }

  // The field label built from the stack ("T.list[2].name").
  std::string FieldLabel() const;

  // Pushes a field name (or "[i]") for the lifetime of the scope.
  class Scope {
   public:
    Scope(FaultSink& sink, std::string part) : sink_(sink) { sink_.fields_.push_back(std::move(part)); }
    ~Scope() { sink_.fields_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FaultSink& sink_;
  };
  Scope Field(std::string name) { return Scope(*this, std::move(name)); }
  Scope Index(size_t i) { return Scope(*this, "[" + std::to_string(i) + "]"); }

 private:
  std::string file_;
  std::string object_;
  std::vector<std::string> fields_;
  std::vector<Fault> faults_;
};

// How references by path are resolved while a prefab or scene is read. Node
// numbers are the reader's own; the build maps them to the objects it made.
class ReferenceScope {
 public:
  virtual ~ReferenceScope() = default;
  // The node at a "/"-separated path ("" is the prefab's root), or -1.
  virtual int FindNode(std::string_view path) const = 0;
  // Index (in the node's component list) of the nth component that is a
  // `type`, or -1.
  virtual int FindComponent(int node, std::type_index type, int nth) const = 0;
};

// Reading one document.
class ParseContext : public FaultSink {
 public:
  ParseContext(std::string file, AssetResolver& assets, const ReferenceScope* references)
      : FaultSink(std::move(file)), assets_(assets), references_(references) {}
  AssetResolver& assets() const { return assets_; }
  // Null in a data record, which can't reference scene objects.
  const ReferenceScope* references() const { return references_; }

 private:
  AssetResolver& assets_;
  const ReferenceScope* references_;
};

// The objects made for one build. Setters name nodes in the numbering of the
// prefab they were read from; `base` is where that prefab's first node sits in
// the whole tree (nested prefabs are built inside their parent's tree).
struct BuildContext {
  SceneObject* const* objects = nullptr;
  const std::vector<Component*>* components = nullptr;
  int base = 0;

  SceneObject* ObjectAt(int node) const { return objects[base + node]; }
  Component* ComponentAt(int node, int index) const { return components[base + node][size_t(index)]; }
};

// Applies a value read from content to a field of type T.
template <class T>
using FieldSetter = std::function<void(T&, const BuildContext&)>;

// Writing a tree back to content.
class WriteContext : public FaultSink {
 public:
  using PathOfFn = std::function<std::optional<std::string>(const SceneObject*, std::string& why)>;
  WriteContext(std::string file, PathOfFn pathOf) : FaultSink(std::move(file)), pathOf_(std::move(pathOf)) {}
  // The path content uses for `target`, or nullopt (with the reason) when it
  // can't be named from the saved tree.
  std::optional<std::string> PathOf(const SceneObject* target, std::string& why) const {
    if (!pathOf_) {
      why = "a data record can't reference scene objects";
      return std::nullopt;
    }
    return pathOf_(target, why);
  }

 private:
  PathOfFn pathOf_;
};

// Copying fields from a tree to its clone: references into the source tree
// are redirected to the matching copy; references outside it are kept.
struct CopyContext {
  std::unordered_map<const Object*, Object*> copies;

  template <class T>
  T* Map(T* source) const {
    if (!source) return nullptr;
    auto it = copies.find(static_cast<const Object*>(source));
    return it == copies.end() ? source : static_cast<T*>(it->second);
  }
};

// The name content uses for a registered type, else the demangled C++ name.
std::string ContentTypeName(std::type_index type);

namespace detail {
// Records and enums are looked up in the type registry when a field of theirs
// is read; these keep the codecs free of the registry's header.
using ErasedSetter = std::function<void(void*, const BuildContext&)>;
ErasedSetter ParseRecord(std::type_index type, const Json& value, ParseContext& ctx);
Json WriteRecord(std::type_index type, const void* record, WriteContext& ctx);
void CopyRecord(std::type_index type, const void* from, void* to, CopyContext& ctx);
// The enum value named `name`, or nullopt (fault recorded).
std::optional<long long> ParseEnum(std::type_index type, const Json& value, ParseContext& ctx);
Json WriteEnum(std::type_index type, long long value, WriteContext& ctx);
}  // namespace detail

}  // namespace engine
