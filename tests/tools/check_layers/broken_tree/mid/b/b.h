#pragma once
#include "b_helper.h"  // beside it
