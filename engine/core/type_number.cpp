/*
 * Counts up atomically, so threads asking at once get different numbers.
 */
#include "engine/core/type_number.h"

#include <atomic>

namespace engine::detail {

TypeNumber NextTypeNumber() {
  static std::atomic<TypeNumber> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
