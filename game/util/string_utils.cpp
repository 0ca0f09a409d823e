/*
 * Joins strings through one helper that puts the separator between parts and never at the ends, so
 * "a" and "b" with a comma give "a,b".
 */
#include "game/util/string_utils.h"

#include "engine/core/log.h"

namespace kytheon::util {
namespace {
std::string Join(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += between;
    out += parts[i];
  }
  return out;
}
}  // namespace

std::string StringUtils::CombinStringSplitToken(char token, const std::vector<std::string>* parts) {
  // A null or empty list is logged here, whereas the newline version returns empty text for an
  // empty list without logging.
  if (!parts || parts->empty()) {
    engine::Log::Error("CombinStringSplitToken: nothing to join");
    return {};
  }
  return Join(*parts, std::string_view(&token, 1));
}

std::string StringUtils::CombinStringWithNewline(const std::vector<std::string>& parts) { return Join(parts, "\n"); }

}  // namespace kytheon::util
