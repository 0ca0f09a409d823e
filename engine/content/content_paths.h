#pragma once
// Rules for names that come from catalogues and archives, which are outside
// input: none of them may lead a file operation out of its folder.
#include <string_view>

namespace engine {

// A relative path of "/"-separated parts: no empty part, no "." or "..", no
// leading "/", no backslash, colon or control character. Asset paths.
bool IsSafeRelativePath(std::string_view path);
// Like IsSafeRelativePath, and every part only of letters, digits, '.', '_'
// and '-' (no part starting with '.'), so that it can be used in a file name and an address
// unchanged. Group names (one part) and group files.
bool IsPlainRelativePath(std::string_view path);
// 64 lower-case hex digits.
bool IsSha256Hex(std::string_view text);

}  // namespace engine
