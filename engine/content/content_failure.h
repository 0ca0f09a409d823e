#pragma once
// How the content readers fail: the reason goes to the caller's error text
// (when it asked for one) and the result is empty.
#include <optional>
#include <string>

namespace engine::content_detail {

inline std::nullopt_t Bad(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace engine::content_detail
