/*
 * Holds the table that maps content names and C++ types to field descriptions, and the helpers
 * that use it to read, write and copy values. Registration fills the table, and lookups hand out
 * pointers into it. A type's fields are spread over its chain of bases, so the walks here convert
 * the object pointer from class to class before a field is touched. Reading and writing record
 * their faults in the context and signal them with an empty setter, nullopt or null.
 */
#include "engine/prefab/type_registry.h"

#include <algorithm>
#include <cctype>

#include "engine/core/camera.h"
#include "engine/prefab/prefab.h"

namespace engine {

// --- FaultSink -----------------------------------------------------------------

void FaultSink::Fail(std::string message) {
  faults_.push_back(Fault{file_, object_, FieldLabel(), std::move(message)});
}

// Joins the open field scopes with dots, except before an index: "steps", "[2]" and "name" give
// "steps[2].name".
std::string FaultSink::FieldLabel() const {
  std::string s;
  for (const std::string& part : fields_) {
    if (!s.empty() && !part.empty() && part[0] != '[') s += '.';
    s += part;
  }
  return s;
}

// Prefers the name content uses; the C++ name is the fallback for an unregistered type.
std::string ContentTypeName(std::type_index type) {
  if (const TypeInfo* t = TypeRegistry::Global().Find(type)) return t->name();
  if (const EnumInfo* e = TypeRegistry::Global().FindEnum(type)) return e->name;
  return DemangledName(type.name());
}

// --- TypeInfo ------------------------------------------------------------------

const TypeInfo* TypeInfo::base() const {
  // void marks a type that declared no base. The base is looked up on each call, not stored as a
  // pointer, so it may be registered after the class derived from it; until then it counts as
  // absent.
  if (baseType_ == std::type_index(typeid(void))) return nullptr;
  return TypeRegistry::Global().Find(baseType_);
}

bool TypeInfo::IsA(std::type_index t) const {
  // Component need not be registered itself, so the walk over registered bases can't be relied on
  // to reach it.
  if (kind_ == Kind::Component && t == std::type_index(typeid(Component))) return true;
  for (const TypeInfo* i = this; i; i = i->base())
    if (i->type_ == t) return true;
  return false;
}

// Searches from the derived type towards its bases, so a derived field hides a base field of the
// same name. `owner` is left as it was when nothing is found.
const FieldDesc* TypeInfo::FindField(std::string_view name, const TypeInfo** owner) const {
  for (const TypeInfo* i = this; i; i = i->base()) {
    auto it = i->fieldIndex_.find(std::string(name));
    if (it != i->fieldIndex_.end()) {
      if (owner) *owner = i;
      return &i->fields_[it->second];
    }
  }
  return nullptr;
}

void TypeInfo::ForEachField(void* object, const std::function<void(const FieldDesc&, void*)>& visit) const {
  // The pointer is converted before the base sees it, since the base's accessors cast the void*
  // straight to their own class. A declared but unregistered base is passed over along with its
  // fields.
  if (const TypeInfo* b = base(); b && toBase_) b->ForEachField(toBase_(object), visit);
  for (const FieldDesc& f : fields_) visit(f, object);
}

void TypeInfo::ForEachField(const void* object, const std::function<void(const FieldDesc&, const void*)>& visit) const {
  // The cast only lets both overloads share one walk; the visitor receives the pointer as const
  // again.
  ForEachField(const_cast<void*>(object), [&](const FieldDesc& f, void* p) { visit(f, p); });
}

void* TypeInfo::Upcast(void* object, const TypeInfo* declaring) const {
  // One conversion per step: for C derived from B derived from A, reaching A applies C's and then
  // B's. A base part can lie at another address than the whole object, so the steps can't be
  // skipped.
  for (const TypeInfo* t = this; t && t != declaring; t = t->base()) object = t->toBase_ ? t->toBase_(object) : object;
  return object;
}

// --- EnumInfo ------------------------------------------------------------------

const std::string* EnumInfo::NameOf(long long value) const {
  // When two names share a value, the one declared first is returned.
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const long long* EnumInfo::ValueOf(std::string_view name) const {
  for (auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

// --- TypeRegistry ----------------------------------------------------------------

TypeRegistry::TypeRegistry() {
  // Runs while Global() is still initialising its static, so nothing called from here may call
  // Global() again.
  RegisterEngineTypes();
  InstallPrefabCloner();
}

TypeRegistry& TypeRegistry::Global() {
  // Built on the first call, so registrations from different source files can run in whatever
  // order static initialisation takes.
  static TypeRegistry registry;
  return registry;
}

std::string TypeRegistry::ShortName(std::string_view qualified) {
  // Cuts after the last "::", so "game::ui::Panel" gives "Panel"; a name without one is kept
  // whole.
  size_t colon = qualified.rfind("::");
  std::string_view s = colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

TypeInfo* TypeRegistry::Insert(TypeInfo info) {
  const std::string type = DemangledName(info.type_.name());
  // Must come before the byName_ lookup: a name in conflict has been erased there, so a third
  // registration would look new and take it.
  for (NameConflict& c : conflicts_) {
    if (c.name != info.name_) continue;
    c.types.push_back(type);
    Log::Error("Type name '" + info.name_ + "' is registered again (" + type + "); content can name none of them");
    return nullptr;
  }
  if (auto it = byName_.find(info.name_); it != byName_.end()) {
    const std::string first = DemangledName(it->second->type_.name());
    Log::Error("Type name '" + info.name_ + "' is registered twice (" + first + " and " + type +
               "); content can name neither");
    conflicts_.push_back(NameConflict{info.name_, {first, type}});
    // Only the name is withdrawn. The first type stays in types_ and byType_, so its live
    // components are still found by C++ type; the second registration isn't stored.
    byName_.erase(it);
    return nullptr;
  }
  if (byType_.count(info.type_)) {
    Log::Error("Type " + DemangledName(info.type_.name()) + " is registered twice; keeping the first");
    return nullptr;
  }
  // Allocated separately so that its address survives growth of types_: both maps, and the
  // TypeBuilder that declares the fields next, refer to it directly.
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  TypeInfo* t = types_.back().get();
  byName_[t->name_] = t;
  byType_[t->type_] = t;
  return t;
}

// Enums are keyed by C++ type alone and don't enter byName_, so their names can't conflict with
// those of components or records.
bool TypeRegistry::AddEnumInfo(std::type_index type, EnumInfo info) {
  if (enums_.count(type)) {
    Log::Error("Enum " + info.name + " is registered twice; keeping the first");
    return false;
  }
  enums_.emplace(type, std::move(info));
  return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NotFound(std::string_view name, std::string_view kind) const {
  for (const NameConflict& c : conflicts_) {
    if (c.name != name) continue;
    std::string types;
    for (const std::string& t : c.types) types += (types.empty() ? "" : ", ") + t;
    return "type name '" + c.name + "' is ambiguous: " + types + " are all registered under it";
  }
  return "unknown " + std::string(kind) + " type '" + std::string(name) + "'";
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// The engine's own components that content may use. Registered here, not by
// static initialisers, so that a program linking the core alone has them.
void TypeRegistry::RegisterEngineTypes() {
  AddComponent<Camera>("Camera", [](TypeBuilder<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("background", &Camera::background)
        .Field("isMain", &Camera::isMain);
  });
}

// --- Codec helpers -----------------------------------------------------------------

namespace detail {

std::string DescribeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "the string \"" + v.get<std::string>() + "\"";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "the number " + v.dump();
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    // Covers the JSON library's remaining kinds, binary and discarded values.
    default:
      return "a " + std::string(v.type_name());
  }
}

// Takes "#RRGGBB" or "#RRGGBBAA", in either case; alpha is 1 when absent. "#FF8000" gives 255, 128
// and 0, hence about (1, 0.502, 0, 1).
std::optional<glm::vec4> ParseHexColour(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float c[4] = {0, 0, 0, 1};
  // `i` advances by two per channel and the digits sit at i + 1 and i + 2, past the '#'. Seven
  // characters allow i = 0, 2 and 4; nine add 6 for alpha.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int v = 0;
    for (size_t k = 1; k <= 2; ++k) {
      char ch = text[i + k];
      int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
              : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
              : (ch >= 'A' && ch <= 'F')                   ? ch - 'A' + 10
                                                           : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    c[i / 2] = float(v) / 255.f;
  }
  return glm::vec4(c[0], c[1], c[2], c[3]);
}

// Checks the value now and returns a setter that fills a record later. An empty setter means a
// fault was recorded; an empty object is valid and gives a setter that changes nothing. Fields the
// document leaves out keep the value the record already has.
ErasedSetter ParseRecord(std::type_index type, const Json& value, ParseContext& ctx) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info || info->kind() != TypeInfo::Kind::Record) {
    ctx.Fail(DemangledName(type.name()) + " is not a registered record type");
    return {};
  }
  if (!value.is_object()) {
    ctx.Fail("expected an object of " + info->name() + " fields, got " + DescribeJson(value));
    return {};
  }
  // Each setter is kept with the type that declared the field, because it expects a pointer to
  // that class, not to the record's own.
  std::vector<std::pair<const TypeInfo*, ErasedSetter>> sets;
  bool ok = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto scope = ctx.Field(it.key());
    const TypeInfo* owner = nullptr;
    const FieldDesc* f = info->FindField(it.key(), &owner);
    if (!f) {
      ctx.Fail(info->name() + " has no field '" + it.key() + "'");
      ok = false;
      continue;
    }
    ErasedSetter s = f->parse(it.value(), ctx);
    // The field's parser has recorded the fault; going on lets the remaining fields report theirs
    // too.
    if (!s) {
      ok = false;
      continue;
    }
    sets.emplace_back(owner, std::move(s));
  }
  if (!ok) return {};
  return [info, sets = std::move(sets)](void* record, const BuildContext& b) {
    for (auto& [owner, set] : sets) set(info->Upcast(record, owner), b);
  };
}

// Writes inherited fields as well as own ones, without leaving out defaults as WriteNode does for
// objects.
Json WriteRecord(std::type_index type, const void* record, WriteContext& ctx) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info || info->kind() != TypeInfo::Kind::Record) {
    ctx.Fail(DemangledName(type.name()) + " is not a registered record type");
    return Json();
  }
  Json o = Json::object();
  info->ForEachField(record, [&](const FieldDesc& f, const void* p) {
    auto scope = ctx.Field(f.name);
    o[f.name] = f.write(p, ctx);
  });
  return o;
}

void CopyRecord(std::type_index type, const void* from, void* to, CopyContext& ctx) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info) return;
  // Walk both objects' field lists in step: the same type, so the same fields.
  std::vector<void*> targets;
  info->ForEachField(to, [&](const FieldDesc&, void* p) { targets.push_back(p); });
  size_t i = 0;
  info->ForEachField(from, [&](const FieldDesc& f, const void* p) { f.copy(p, targets[i++], ctx); });
}

// Accepts a name only, matched exactly; a number is refused even if it equals a value. The fault
// for an unknown name lists the declared ones in order.
std::optional<long long> ParseEnum(std::type_index type, const Json& value, ParseContext& ctx) {
  const EnumInfo* e = TypeRegistry::Global().FindEnum(type);
  if (!e) {
    ctx.Fail("enum " + DemangledName(type.name()) + " is not registered");
    return std::nullopt;
  }
  if (!value.is_string()) {
    ctx.Fail("expected the name of a " + e->name + " value, got " + DescribeJson(value));
    return std::nullopt;
  }
  const std::string name = value.get<std::string>();
  if (const long long* v = e->ValueOf(name)) return *v;
  std::string names;
  for (auto& [n, v] : e->values) names += (names.empty() ? "" : ", ") + n;
  ctx.Fail("'" + name + "' is not a " + e->name + " value (" + names + ")");
  return std::nullopt;
}

// Only a value with a name of its own can be written: if names exist for 1 and 2, a combined 3 is
// a fault.
Json WriteEnum(std::type_index type, long long value, WriteContext& ctx) {
  const EnumInfo* e = TypeRegistry::Global().FindEnum(type);
  if (!e) {
    ctx.Fail("enum " + DemangledName(type.name()) + " is not registered");
    return Json();
  }
  if (const std::string* n = e->NameOf(value)) return *n;
  ctx.Fail("value " + std::to_string(value) + " of " + e->name + " has no name");
  return Json();
}

}  // namespace detail
}  // namespace engine
