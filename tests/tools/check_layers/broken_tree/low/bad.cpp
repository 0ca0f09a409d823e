#include "high/top.h"  // up
