// check_assets <asset folder> [more resource roots...] [--code <source folder>]...
// Prints every fault of every prefab, scene and record, and with --code every
// bus name content uses that nothing sends or handles; exits 1 when there is
// a fault.
#include <iostream>
#include <string>

#include "engine/core/log.h"
#include "tools/check_assets/check_assets.h"

int main(int argc, char** argv) {
  std::vector<std::string> roots, code;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--code" && i + 1 < argc)
      code.push_back(argv[++i]);
    else
      roots.push_back(arg);
  }
  if (roots.empty()) {
    std::cerr << "usage: check_assets <asset folder> [more resource roots...] [--code <source folder>]...\n";
    return 2;
  }
  // Components may log while they wake; only the loader's faults count here.
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  tools::CheckReport report = tools::CheckAssets(roots.front(), roots, &std::cout, code);
  return report.faults.empty() ? 0 : 1;
}
