// check_assets <asset folder> [more resource roots...]
// Prints every fault of every prefab, scene and record; exits 1 when there is one.
#include <iostream>

#include "engine/core/log.h"
#include "tools/check_assets/check_assets.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: check_assets <asset folder> [more resource roots...]\n";
    return 2;
  }
  std::vector<std::string> roots;
  for (int i = 1; i < argc; ++i) roots.push_back(argv[i]);
  // Components may log while they wake; only the loader's faults count here.
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  tools::CheckReport report = tools::CheckAssets(argv[1], roots, &std::cout);
  return report.faults.empty() ? 0 : 1;
}
