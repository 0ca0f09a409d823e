/*
 * Classifies a type by comparing its type_info with a fixed list of arithmetic types, so an enum
 * or a class that wraps a number matches neither test.
 */
#include "game/util/data_type_utils.h"

#include <cstdint>

namespace kytheon::util {

bool DataTypeUtils::IsNumbericType(const std::type_info& t) {
  // Both long and long long are listed because int64_t names only one of them, and typeid keeps
  // types of equal size apart.
  return t == typeid(int64_t) || t == typeid(uint64_t) || t == typeid(long long) || t == typeid(unsigned long long) ||
         t == typeid(long) || t == typeid(unsigned long) || t == typeid(int32_t) || t == typeid(uint32_t) ||
         t == typeid(int16_t) || t == typeid(uint16_t) || t == typeid(int8_t) || t == typeid(uint8_t);
}

bool DataTypeUtils::IsPrecisionType(const std::type_info& t) { return t == typeid(double) || t == typeid(float); }

}  // namespace kytheon::util
