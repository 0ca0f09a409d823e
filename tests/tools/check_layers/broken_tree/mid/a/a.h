#pragma once
#include "low/base.h"
#include "mid/b/b.h"  // a peer
