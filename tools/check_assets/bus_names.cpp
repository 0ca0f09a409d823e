/*
 * Finds the bus names passed as string literals to Msg::Send and Msg::Add by scanning C++ text
 * without a parser. Each source is first stripped of comments, then searched for the two call
 * names, and the literals in the first argument of each match go into the sent or handled set. The
 * folder walk feeds its files one at a time into the same result, so names and the file count add
 * up across folders.
 */
#include "tools/check_assets/bus_names.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "engine/core/files.h"

namespace tools {
namespace {

// The text without its comments; string and character literals are kept whole.
std::string WithoutComments(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 2;
      out += ' ';
    } else if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i];
      out += s[i++];
      // A literal also ends at a line break, so a stray quote can spoil no more than its own line.
      while (i < s.size() && s[i] != quote && s[i] != '\n') {
        // Copies the backslash here and the character after it below, so an escaped quote does not
        // end the literal.
        if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
        out += s[i++];
      }
      if (i < s.size()) out += s[i++];
    } else {
      out += s[i++];
    }
  }
  return out;
}

// The string literals of the first argument of the call whose "(" is at `open`.
std::vector<std::string> FirstArgumentLiterals(const std::string& s, size_t open) {
  std::vector<std::string> literals;
  // Counts brackets opened inside the argument. A comma at depth 0 ends the argument, while the
  // one in F(a, b) is at depth 1 and is passed over.
  int depth = 0;
  for (size_t i = open + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      std::string text;
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        text += s[i];
      }
      // Collecting goes on after a literal, so an argument such as on ? "A" : "B" yields both
      // names.
      literals.push_back(text);
    } else if (c == '\'') {
      // Jumps to the closing quote so that a character literal like ',' or '(' is not read as
      // syntax. An escaped one starts the search one further on, past the quote in '\''.
      i = s.find('\'', i + (s[i + 1] == '\\' ? 3 : 2));
      if (i == std::string::npos) break;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // A closing bracket at depth 0 is the call's own, so a call with one argument ends here.
      if (depth-- == 0) break;
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  return literals;
}

}  // namespace

void ScanBusNames(const std::string& source, CodeBusNames& names) {
  const std::string s = WithoutComments(source);
  for (const auto& [call, into] : {std::pair{"Msg::Send", &names.sent}, std::pair{"Msg::Add", &names.handled}}) {
    const std::string token = call;
    for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + token.size())) {
      auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
      if (at > 0 && identifier(s[at - 1])) continue;  // OtherMsg::Send
      size_t i = at + token.size();
      if (i < s.size() && identifier(s[i])) continue;  // Msg::AddItem
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (i < s.size() && s[i] == '<') {  // explicit argument types
        int depth = 0;
        for (; i < s.size(); ++i) {
          if (s[i] == '<') ++depth;
          // Nested lists need the count: in <std::vector<int>> the first > brings the depth to 1
          // and the second to 0.
          if (s[i] == '>' && --depth == 0) break;
        }
        ++i;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      }
      if (i >= s.size() || s[i] != '(') continue;
      for (std::string& name : FirstArgumentLiterals(s, i)) into->insert(std::move(name));
    }
  }
}

CodeBusNames ScanCodeBusNames(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  CodeBusNames names;
  for (const std::string& folder : folders) {
    std::error_code ec;
    // An error ends the walk of this folder alone, so a folder that does not exist adds nothing
    // and the next one is still read.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const fs::path& p = it->path();
      if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
      if (std::optional<std::string> text = engine::ReadFile(p.string())) {
        ++names.files;
        ScanBusNames(*text, names);
      }
    }
  }
  return names;
}

}  // namespace tools
