#pragma once
// StringUtils: joining texts the way the kit writes keys and messages.
#include <string>
#include <vector>

namespace kytheon::util {

class StringUtils {
 public:
  // The parts joined with `token` between them ("a_b_c"); empty text (logged)
  // for a missing or empty list.
  static std::string CombinStringSplitToken(char token, const std::vector<std::string>* parts);
  static std::string CombinStringSplitToken(char token, const std::vector<std::string>& parts) {
    return CombinStringSplitToken(token, &parts);
  }
  // The parts joined with the platform's line break ("\n").
  static std::string CombinStringWithNewline(const std::vector<std::string>& parts);
};

}  // namespace kytheon::util
