// check_layers <source root> [layer file]
// Prints every include that points up or sideways; exits 1 when there is one.
// The layer file is <source root>/cmake/layers.txt unless given.
#include <iostream>

#include "tools/check_layers/check_layers.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: check_layers <source root> [layer file]\n";
    return 2;
  }
  const std::string root = argv[1];
  const std::string layers = argc == 3 ? argv[2] : root + "/cmake/layers.txt";
  tools::LayerReport report = tools::CheckLayers(root, layers, &std::cout);
  return report.faults.empty() ? 0 : 1;
}
