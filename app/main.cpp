#include "engine/core/runtime.h"
int main() {
  engine::Runtime rt;
  for (int i = 0; i < 10; ++i) rt.Step(1.f / 60.f);
  return 0;
}
