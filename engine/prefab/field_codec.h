#pragma once
// How each kind of field is read from content, written back and copied to a
// clone. A module with a field type of its own specialises FieldCodec<T>:
//
//   template <> struct FieldCodec<MyType> {
//     static FieldSetter<MyType> Parse(const Json& v, ParseContext& ctx);  // empty on fault
//     static Json Write(const MyType& v, WriteContext& ctx);
//     static void Copy(const MyType& from, MyType& to, CopyContext& ctx);
//   };
//
// Built in: bool, integers, float, double, std::string, glm::vec2/vec3/vec4
// (a vec4 also reads "#RRGGBB" / "#RRGGBBAA" colours), glm::quat, registered
// enums (by name), std::vector<T>, string-keyed maps, Ref<SceneObject>,
// Ref<T> of a component type, AssetRef<T>, and registered data records.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/field_context.h"

namespace engine {

// The primary template handles data records: any class registered with
// ENGINE_RECORD, read from a JSON object of its fields by name (fields left
// out keep their defaults). Every other kind of field is a specialisation.
template <class T, class Enable = void>
struct FieldCodec {
  static_assert(std::is_class_v<T> && !std::is_base_of_v<Component, T>,
                "this field type has no FieldCodec: components are referenced through Ref<T>");
  static FieldSetter<T> Parse(const Json& v, ParseContext& ctx) {
    detail::ErasedSetter set = detail::ParseRecord(typeid(T), v, ctx);
    if (!set) return {};
    return [set = std::move(set)](T& out, const BuildContext& b) { set(&out, b); };
  }
  static Json Write(const T& v, WriteContext& ctx) { return detail::WriteRecord(typeid(T), &v, ctx); }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::CopyRecord(typeid(T), &f, &t, c); }
};

namespace detail {
// "a string", "an array", ... for fault messages.
std::string DescribeJson(const Json& v);
// Parses a "#RRGGBB" or "#RRGGBBAA" colour.
std::optional<glm::vec4> ParseHexColour(const std::string& text);
template <class T>
FieldSetter<T> Constant(T value) {
  return [value = std::move(value)](T& out, const BuildContext&) { out = value; };
}
template <class T>
void PlainCopy(const T& from, T& to, CopyContext&) {
  to = from;
}
}  // namespace detail

// --- Scalars -----------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static FieldSetter<bool> Parse(const Json& v, ParseContext& ctx) {
    if (!v.is_boolean()) {
      ctx.Fail("expected true or false, got " + detail::DescribeJson(v));
      return {};
    }
    return detail::Constant(v.get<bool>());
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
  static void Copy(const bool& f, bool& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static FieldSetter<T> Parse(const Json& v, ParseContext& ctx) {
    if (!v.is_number_integer()) {
      ctx.Fail("expected an integer, got " + detail::DescribeJson(v));
      return {};
    }
    bool fits;
    if (v.is_number_unsigned())
      fits = v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
    else {
      long long n = v.get<long long>();
      fits = n >= static_cast<long long>(std::numeric_limits<T>::min()) &&
             (n < 0 ||
              static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(std::numeric_limits<T>::max()));
    }
    if (!fits) {
      ctx.Fail("integer " + v.dump() + " is out of range");
      return {};
    }
    return detail::Constant(v.get<T>());
  }
  static Json Write(const T& v, WriteContext&) { return v; }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static FieldSetter<T> Parse(const Json& v, ParseContext& ctx) {
    if (!v.is_number()) {
      ctx.Fail("expected a number, got " + detail::DescribeJson(v));
      return {};
    }
    return detail::Constant(v.get<T>());
  }
  static Json Write(const T& v, WriteContext&) { return v; }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

template <>
struct FieldCodec<std::string> {
  static FieldSetter<std::string> Parse(const Json& v, ParseContext& ctx) {
    if (!v.is_string()) {
      ctx.Fail("expected a string, got " + detail::DescribeJson(v));
      return {};
    }
    return detail::Constant(v.get<std::string>());
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
  static void Copy(const std::string& f, std::string& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

// --- Vectors, colours, rotations ---------------------------------------------

namespace detail {
template <int N>
bool ReadNumbers(const Json& v, float* out, ParseContext& ctx) {
  if (!v.is_array() || v.size() != N) {
    ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + DescribeJson(v));
    return false;
  }
  for (int i = 0; i < N; ++i) {
    if (!v[size_t(i)].is_number()) {
      ctx.Fail("expected an array of " + std::to_string(N) + " numbers, element " + std::to_string(i) + " is " +
               DescribeJson(v[size_t(i)]));
      return false;
    }
    out[i] = v[size_t(i)].get<float>();
  }
  return true;
}
}  // namespace detail

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static FieldSetter<V> Parse(const Json& v, ParseContext& ctx) {
    V out(0);
    if constexpr (N == 4) {
      if (v.is_string()) {
        auto c = detail::ParseHexColour(v.get<std::string>());
        if (!c) {
          ctx.Fail("'" + v.get<std::string>() + "' is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
          return {};
        }
        return detail::Constant(V(*c));
      }
    }
    if (!detail::ReadNumbers<N>(v, &out[0], ctx)) return {};
    return detail::Constant(out);
  }
  static Json Write(const V& v, WriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Copy(const V& f, V& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

// A rotation as [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
  static FieldSetter<glm::quat> Parse(const Json& v, ParseContext& ctx) {
    float n[4];
    if (!detail::ReadNumbers<4>(v, n, ctx)) return {};
    return detail::Constant(glm::quat(n[3], n[0], n[1], n[2]));
  }
  static Json Write(const glm::quat& q, WriteContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
  static void Copy(const glm::quat& f, glm::quat& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

// --- Enums -------------------------------------------------------------------

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static FieldSetter<T> Parse(const Json& v, ParseContext& ctx) {
    auto n = detail::ParseEnum(typeid(T), v, ctx);
    if (!n) return {};
    return detail::Constant(static_cast<T>(*n));
  }
  static Json Write(const T& v, WriteContext& ctx) {
    return detail::WriteEnum(typeid(T), static_cast<long long>(v), ctx);
  }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

// --- Lists and maps ----------------------------------------------------------

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
  using V = std::vector<T, A>;
  static FieldSetter<V> Parse(const Json& v, ParseContext& ctx) {
    if (!v.is_array()) {
      ctx.Fail("expected a list, got " + detail::DescribeJson(v));
      return {};
    }
    std::vector<FieldSetter<T>> items;
    items.reserve(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
      auto scope = ctx.Index(i);
      FieldSetter<T> s = FieldCodec<T>::Parse(v[i], ctx);
      ok = ok && bool(s);
      items.push_back(std::move(s));
    }
    if (!ok) return {};
    return [items = std::move(items)](V& out, const BuildContext& b) {
      out.clear();
      out.resize(items.size());
      for (size_t i = 0; i < items.size(); ++i) {
        if constexpr (std::is_same_v<T, bool>) {
          bool x = false;
          items[i](x, b);
          out[i] = x;
        } else {
          items[i](out[i], b);
        }
      }
    };
  }
  static Json Write(const V& v, WriteContext& ctx) {
    Json a = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      auto scope = ctx.Index(i);
      if constexpr (std::is_same_v<T, bool>)
        a.push_back(bool(v[i]));
      else
        a.push_back(FieldCodec<T>::Write(v[i], ctx));
    }
    return a;
  }
  static void Copy(const V& from, V& to, CopyContext& c) {
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>)
        to[i] = bool(from[i]);
      else
        FieldCodec<T>::Copy(from[i], to[i], c);
    }
  }
};

namespace detail {
template <class M>
struct MapCodec {
  using T = typename M::mapped_type;
  static FieldSetter<M> Parse(const Json& v, ParseContext& ctx) {
    if (!v.is_object()) {
      ctx.Fail("expected an object of named values, got " + DescribeJson(v));
      return {};
    }
    std::vector<std::pair<std::string, FieldSetter<T>>> items;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      auto scope = ctx.Field("[\"" + it.key() + "\"]");
      FieldSetter<T> s = FieldCodec<T>::Parse(it.value(), ctx);
      ok = ok && bool(s);
      items.emplace_back(it.key(), std::move(s));
    }
    if (!ok) return {};
    return [items = std::move(items)](M& out, const BuildContext& b) {
      out.clear();
      for (auto& [k, s] : items) s(out[k], b);
    };
  }
  static Json Write(const M& m, WriteContext& ctx) {
    std::map<std::string, const T*> sorted;  // a stable order for unordered maps
    for (auto& [k, v] : m) sorted[k] = &v;
    Json o = Json::object();
    for (auto& [k, v] : sorted) {
      auto scope = ctx.Field("[\"" + k + "\"]");
      o[k] = FieldCodec<T>::Write(*v, ctx);
    }
    return o;
  }
  static void Copy(const M& from, M& to, CopyContext& c) {
    to.clear();
    for (auto& [k, v] : from) FieldCodec<T>::Copy(v, to[k], c);
  }
};
}  // namespace detail

template <class T, class C, class A>
struct FieldCodec<std::map<std::string, T, C, A>> : detail::MapCodec<std::map<std::string, T, C, A>> {};
template <class T, class H, class E, class A>
struct FieldCodec<std::unordered_map<std::string, T, H, E, A>>
    : detail::MapCodec<std::unordered_map<std::string, T, H, E, A>> {};

// --- References to scene objects and components ------------------------------

namespace detail {
// Resolves a reference value ("path" or {"path": p, "index": n}) to a node and
// component; fault recorded on failure. For object references `type` is null.
bool ParseReference(const Json& v, const std::type_info* type, ParseContext& ctx, int& node, int& component);
// Writes a reference to `target` (a component index above 0 becomes {"path", "index"}).
Json WriteReference(const SceneObject* target, int index, WriteContext& ctx);
}  // namespace detail

// A scene object by path ("" is the prefab's root); null for none.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static FieldSetter<Ref<SceneObject>> Parse(const Json& v, ParseContext& ctx) {
    if (v.is_null()) return [](Ref<SceneObject>& out, const BuildContext&) { out.reset(); };
    int node = -1, component = -1;
    if (!detail::ParseReference(v, nullptr, ctx, node, component)) return {};
    return [node](Ref<SceneObject>& out, const BuildContext& b) { out = Ref<SceneObject>(b.ObjectAt(node)); };
  }
  static Json Write(const Ref<SceneObject>& r, WriteContext& ctx) {
    SceneObject* o = r.get();
    return o ? detail::WriteReference(o, 0, ctx) : Json();
  }
  static void Copy(const Ref<SceneObject>& f, Ref<SceneObject>& t, CopyContext& c) {
    t = Ref<SceneObject>(c.Map(f.get()));
  }
};

// A component by the path of its object: the first component of type T there,
// or {"path": p, "index": n} for the nth one (from 0).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static FieldSetter<Ref<T>> Parse(const Json& v, ParseContext& ctx) {
    if (v.is_null()) return [](Ref<T>& out, const BuildContext&) { out.reset(); };
    int node = -1, component = -1;
    if (!detail::ParseReference(v, &typeid(T), ctx, node, component)) return {};
    return [node, component](Ref<T>& out, const BuildContext& b) {
      out = Ref<T>(dynamic_cast<T*>(b.ComponentAt(node, component)));
    };
  }
  static Json Write(const Ref<T>& r, WriteContext& ctx) {
    T* c = r.get();
    if (!c) return Json();
    int index = 0;
    for (auto& other : c->object()->components()) {
      if (other.get() == c) break;
      if (dynamic_cast<T*>(other.get())) ++index;
    }
    return detail::WriteReference(c->object(), index, ctx);
  }
  static void Copy(const Ref<T>& f, Ref<T>& t, CopyContext& c) { t = Ref<T>(c.Map(f.get())); }
};

// --- Assets ------------------------------------------------------------------

// An asset by its path or key; null (or "") for none. Loaded while content is
// read, so a missing asset is a fault of the document.
template <class T>
struct FieldCodec<AssetRef<T>> {
  static FieldSetter<AssetRef<T>> Parse(const Json& v, ParseContext& ctx) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty()))
      return [](AssetRef<T>& out, const BuildContext&) { out.reset(); };
    if (!v.is_string()) {
      ctx.Fail("expected an asset path, got " + detail::DescribeJson(v));
      return {};
    }
    std::string key = v.get<std::string>();
    std::string error;
    AnyAsset a = ctx.assets().LoadAny(AssetKindOf<T>(), key, typeid(T), &error);
    if (!a) {
      ctx.Fail(error);
      return {};
    }
    AssetRef<T> ref(key, std::static_pointer_cast<T>(a.ptr));
    return detail::Constant(std::move(ref));
  }
  static Json Write(const AssetRef<T>& r, WriteContext&) { return r.empty() ? Json() : Json(r.path()); }
  static void Copy(const AssetRef<T>& f, AssetRef<T>& t, CopyContext& c) { detail::PlainCopy(f, t, c); }
};

// Sprite fields (std::shared_ptr<Sprite>) are read by resource path; the
// codec is defined in engine/assets/sprite_field.h. Declared here so that a
// file registering such a field without that header fails to compile instead
// of quietly reading the sprite as a record.
class Sprite;
template <>
struct FieldCodec<std::shared_ptr<Sprite>>;

}  // namespace engine
