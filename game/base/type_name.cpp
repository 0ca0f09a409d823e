/*
 * Builds a dotted display name from a C++ qualified name in one left-to-right pass.
 */
#include "game/base/type_name.h"

namespace game {

std::string GameTypeName(const std::string& engineTypeName) {
  std::string_view in = engineTypeName;
  constexpr std::string_view kGame = "game::";
  if (in.substr(0, kGame.size()) == kGame) in.remove_prefix(kGame.size());
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // A lone ':' fails this test and is copied: "a:b::c" gives "a:b.c".
    if (in[i] == ':' && i + 1 < in.size() && in[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

}  // namespace game
