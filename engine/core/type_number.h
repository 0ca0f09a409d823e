#pragma once
// Type numbers: a small number per C++ type, handed out the first time it is
// asked for. Component lookups compare them instead of type names
// (Component::IsOfType, ComponentAs).
#include <cstdint>

namespace engine {

using TypeNumber = uint32_t;

namespace detail {
// The next number, counting from 1.
TypeNumber NextTypeNumber();
}  // namespace detail

// The number of T, the same for the whole run.
template <class T>
TypeNumber TypeNumberOf() {
  static const TypeNumber number = detail::NextTypeNumber();
  return number;
}

}  // namespace engine
