/*
 * Decides which names from content data may become paths. CheckParts splits at slashes and applies
 * the rules common to both path kinds, and the caller's test adds the characters allowed in each
 * part.
 */
#include "engine/content/content_paths.h"

namespace engine {
namespace {
template <class PartOk>
bool CheckParts(std::string_view path, PartOk partOk) {
  if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // "a//b" and "a/" both give an empty part here. The empty test must come before partOk, which
    // may look at the first character.
    if (part.empty() || part == "." || part == ".." || !partOk(part)) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}
}  // namespace

bool IsSafeRelativePath(std::string_view path) {
  return CheckParts(path, [](std::string_view part) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would fall below 0x20.
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return true;
  });
}

bool IsPlainRelativePath(std::string_view path) {
  return CheckParts(path, [](std::string_view part) {
    if (part.front() == '.') return false;
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                c == '-';
      if (!ok) return false;
    }
    return true;
  });
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace engine
