#pragma once
// The one registry of the types content can name: components, data records
// and enums, each with its fields by name. A class registers itself in its
// own .cpp file:
//
//   ENGINE_COMPONENT(game::BrotherFinkoCtrl) {
//     type.Base<game::PatientBase>()
//         .Field("stepOneObj", &game::BrotherFinkoCtrl::stepOneObj)
//         .Field("garbageCount", &game::BrotherFinkoCtrl::garbageCount);
//   }
//   ENGINE_RECORD(game::NpcDataInfo) {
//     type.Field("npcName", &game::NpcDataInfo::npcName)
//         .Field("therapeuticStepList", &game::NpcDataInfo::therapeuticStepList);
//   }
//   ENGINE_ENUM(game::UIDepth) { type.Value("Low", game::UIDepth::Low).Value("Top", game::UIDepth::Top); }
//
// Content names a type by its class name without namespaces
// ("BrotherFinkoCtrl"). Fields of a base class are declared once, on the
// base (registered too, abstract or not), and named through Base<B>().
//
// Registration runs during static initialisation. A static library only
// links the object files something refers to, so the registering file must
// be one the program links (the class's own .cpp, or a library linked whole).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefab/field_codec.h"

namespace engine {

class TypeInfo;

// One field of a registered type. The object pointers are pointers to the
// registering class (the TypeInfo that owns the field), as void*.
struct FieldDesc {
  std::string name;
  // Reads a value; returns an empty setter after recording a fault.
  std::function<detail::ErasedSetter(const Json& value, ParseContext& ctx)> parse;
  std::function<Json(const void* object, WriteContext& ctx)> write;
  std::function<void(const void* from, void* to, CopyContext& ctx)> copy;
};

class TypeInfo {
 public:
  enum class Kind { Component, Record };

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  std::type_index type() const { return type_; }
  // The registered base type, or nullptr.
  const TypeInfo* base() const;
  // This type is `t` or derives from it through registered bases
  // (every component type is a Component).
  bool IsA(std::type_index t) const;
  // A field of this type or of a base; nullptr when there is none. `owner`
  // receives the type that declared it.
  const FieldDesc* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
  const std::vector<FieldDesc>& ownFields() const { return fields_; }
  // Visits every field, bases first, with the pointer to its declaring type.
  void ForEachField(void* object, const std::function<void(const FieldDesc&, void*)>& visit) const;
  void ForEachField(const void* object, const std::function<void(const FieldDesc&, const void*)>& visit) const;
  // A pointer to this type as a pointer to `declaring`, one of its registered bases (or itself).
  void* Upcast(void* object, const TypeInfo* declaring) const;

  // Concrete, default-constructible types can be made by content.
  bool creatable() const { return bool(createComponent_) || bool(createRecord_); }
  std::unique_ptr<Component> CreateComponent() const { return createComponent_ ? createComponent_() : nullptr; }
  std::shared_ptr<void> CreateRecord() const { return createRecord_ ? createRecord_() : nullptr; }
  // A component as a pointer to this type (void*), or nullptr if it isn't one.
  void* FromComponent(Component* c) const { return fromComponent_ ? fromComponent_(c) : nullptr; }
  const void* FromComponent(const Component* c) const { return FromComponent(const_cast<Component*>(c)); }

 private:
  template <class C>
  friend class TypeBuilder;
  friend class TypeRegistry;

  std::string name_;
  Kind kind_ = Kind::Record;
  std::type_index type_ = typeid(void);
  std::type_index baseType_ = typeid(void);
  void* (*toBase_)(void*) = nullptr;
  std::vector<FieldDesc> fields_;
  std::unordered_map<std::string, size_t> fieldIndex_;
  std::function<std::unique_ptr<Component>()> createComponent_;
  std::function<std::shared_ptr<void>()> createRecord_;
  void* (*fromComponent_)(Component*) = nullptr;
};

// Declares a type's fields (see the macros at the end of this file).
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Fields of B (registered on its own) belong to this type too.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "Base<B>: C must derive from B");
    info_.baseType_ = typeid(B);
    info_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<C*>(p)); };
    return *this;
  }

  // A field read and written under `name`. The member may be C's or a base's.
  template <class M, class D>
  TypeBuilder& Field(std::string name, M D::*member) {
    static_assert(std::is_base_of_v<D, C>, "Field: the member must belong to the registered class");
    FieldDesc f;
    f.name = name;
    f.parse = [member](const Json& v, ParseContext& ctx) -> detail::ErasedSetter {
      FieldSetter<M> set = FieldCodec<M>::Parse(v, ctx);
      if (!set) return {};
      return [member, set = std::move(set)](void* o, const BuildContext& b) { set(static_cast<C*>(o)->*member, b); };
    };
    f.write = [member](const void* o, WriteContext& ctx) {
      return FieldCodec<M>::Write(static_cast<const C*>(o)->*member, ctx);
    };
    f.copy = [member](const void* from, void* to, CopyContext& ctx) {
      FieldCodec<M>::Copy(static_cast<const C*>(from)->*member, static_cast<C*>(to)->*member, ctx);
    };
    Add(std::move(f));
    return *this;
  }

 private:
  void Add(FieldDesc f);
  TypeInfo& info_;
};

// Declares the names of an enum's values.
template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(std::vector<std::pair<std::string, long long>>& values) : values_(values) {}
  EnumBuilder& Value(std::string name, E value) {
    values_.emplace_back(std::move(name), static_cast<long long>(value));
    return *this;
  }

 private:
  std::vector<std::pair<std::string, long long>>& values_;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;  // declaration order
  const std::string* NameOf(long long value) const;
  const long long* ValueOf(std::string_view name) const;
};

class TypeRegistry {
 public:
  // The registry (created on first use, with the engine's own types).
  static TypeRegistry& Global();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registered type of a live component (its most derived type), or nullptr.
  const TypeInfo* FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }
  const EnumInfo* FindEnum(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

  // A name that two or more types were registered under. Content can name
  // none of them by it: the first registration must not win by the order of
  // static initialisation. The test suite fails on any conflict.
  struct NameConflict {
    std::string name;
    std::vector<std::string> types;  // their C++ names, in registration order
  };
  const std::vector<NameConflict>& conflicts() const { return conflicts_; }
  // Why content's type name found nothing: "unknown <kind> type 'X'", or the
  // conflict that took the name.
  std::string NotFound(std::string_view name, std::string_view kind) const;

  // Used by the macros. `name` may carry namespaces, which content leaves out.
  // A name registered twice becomes a conflict (logged); a C++ type
  // registered twice under another name is logged and keeps the first.
  template <class C>
  bool AddComponent(std::string_view name, void (*declare)(TypeBuilder<C>&)) {
    static_assert(std::is_base_of_v<Component, C>, "ENGINE_COMPONENT: not a component");
    TypeInfo info;
    info.kind_ = TypeInfo::Kind::Component;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info.createComponent_ = [] { return std::unique_ptr<Component>(new C()); };
    info.fromComponent_ = [](Component* c) -> void* { return static_cast<void*>(dynamic_cast<C*>(c)); };
    return Add<C>(name, std::move(info), declare);
  }
  template <class C>
  bool AddRecord(std::string_view name, void (*declare)(TypeBuilder<C>&)) {
    static_assert(std::is_class_v<C> && !std::is_base_of_v<Component, C>, "ENGINE_RECORD: not a plain class");
    static_assert(std::is_copy_assignable_v<C>, "ENGINE_RECORD: records are copied");
    TypeInfo info;
    info.kind_ = TypeInfo::Kind::Record;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info.createRecord_ = [] { return std::static_pointer_cast<void>(std::make_shared<C>()); };
    return Add<C>(name, std::move(info), declare);
  }
  template <class E>
  bool AddEnum(std::string_view name, void (*declare)(EnumBuilder<E>&)) {
    static_assert(std::is_enum_v<E>, "ENGINE_ENUM: not an enum");
    EnumInfo info;
    info.name = ShortName(name);
    EnumBuilder<E> b(info.values);
    declare(b);
    return AddEnumInfo(typeid(E), std::move(info));
  }

  // "game::BrotherFinkoCtrl" -> "BrotherFinkoCtrl".
  static std::string ShortName(std::string_view qualified);

 private:
  TypeRegistry();
  template <class C>
  bool Add(std::string_view name, TypeInfo info, void (*declare)(TypeBuilder<C>&)) {
    info.name_ = ShortName(name);
    info.type_ = typeid(C);
    TypeInfo* slot = Insert(std::move(info));
    if (!slot) return false;
    TypeBuilder<C> b(*slot);
    declare(b);
    return true;
  }
  TypeInfo* Insert(TypeInfo info);
  bool AddEnumInfo(std::type_index type, EnumInfo info);
  void RegisterEngineTypes();

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::vector<NameConflict> conflicts_;
};

template <class C>
void TypeBuilder<C>::Add(FieldDesc f) {
  if (info_.fieldIndex_.count(f.name)) {
    Log::Error("Type " + info_.name_ + " declares the field '" + f.name + "' twice");
    return;
  }
  info_.fieldIndex_[f.name] = info_.fields_.size();
  info_.fields_.push_back(std::move(f));
}

}  // namespace engine

#define ENGINE_DETAIL_CAT2(a, b) a##b
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT2(a, b)
#define ENGINE_DETAIL_REGISTER(adder, Builder, Class, id)                                                \
  static void ENGINE_DETAIL_CAT(engineDeclareType_, id)(::engine::Builder<Class> & type);                \
  [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engineTypeRegistered_, id) =                      \
      ::engine::TypeRegistry::Global().adder<Class>(#Class, &ENGINE_DETAIL_CAT(engineDeclareType_, id)); \
  static void ENGINE_DETAIL_CAT(engineDeclareType_, id)([[maybe_unused]] ::engine::Builder<Class> & type)

// Registers a component class; the block that follows declares its fields on `type`.
#define ENGINE_COMPONENT(Class) ENGINE_DETAIL_REGISTER(AddComponent, TypeBuilder, Class, __COUNTER__)
// Registers a data record (a plain, copyable class); the block declares its fields.
#define ENGINE_RECORD(Class) ENGINE_DETAIL_REGISTER(AddRecord, TypeBuilder, Class, __COUNTER__)
// Registers an enum; the block names its values with type.Value("Name", E::Name).
#define ENGINE_ENUM(Enum) ENGINE_DETAIL_REGISTER(AddEnum, EnumBuilder, Enum, __COUNTER__)
