#  include "outside/thing.h"  // in no layer
