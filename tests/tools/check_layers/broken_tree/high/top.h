#pragma once
#include <vector>

#include "low/base.h"
#include "mid/a/a.h"
#include "nowhere/missing.h"  // not a file of the tree
