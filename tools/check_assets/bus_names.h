#pragma once
// The bus event names the code sends and handles, read from its sources: the
// string literals in the first argument of every Msg::Send and Msg::Add
// (comments left out). A name the code passes in a variable is the content's
// (a button's event, a drag pack's message) and is checked there.
#include <set>
#include <string>
#include <vector>

namespace tools {

struct CodeBusNames {
  std::set<std::string> sent;
  std::set<std::string> handled;
  int files = 0;  // .h and .cpp files read
};

// Reads every .h and .cpp under the folders.
CodeBusNames ScanCodeBusNames(const std::vector<std::string>& folders);
// The same for one file's text (added to `names`).
void ScanBusNames(const std::string& source, CodeBusNames& names);

}  // namespace tools
