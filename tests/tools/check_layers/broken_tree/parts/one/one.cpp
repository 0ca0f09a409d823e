#include "parts/two/two.h"  // another part
#include "mid/a/a.h"
