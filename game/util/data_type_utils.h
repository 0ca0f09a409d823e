#pragma once
// DataTypeUtils: what kind of number a value's type is, for the analytics
// layer that passes integers and floating-point values differently.
#include <typeinfo>

namespace kytheon::util {

class DataTypeUtils {
 public:
  // True for the 8-, 16-, 32- and 64-bit integers, signed and unsigned.
  // (There is no decimal type to count here; plain char, bool and the
  // character types are not numbers.)
  static bool IsNumbericType(const std::type_info& type);
  // True for double and float.
  static bool IsPrecisionType(const std::type_info& type);
  // True when both name the same type.
  static bool CmpType(const std::type_info& a, const std::type_info& b) { return a == b; }

  template <class T>
  static bool IsNumbericType() {
    return IsNumbericType(typeid(T));
  }
  template <class T>
  static bool IsPrecisionType() {
    return IsPrecisionType(typeid(T));
  }
};

}  // namespace kytheon::util
