# The build's check of module DEPS (cmake/Layers.cmake) over the broken
# tree's layer file: run with cmake -DSOURCE=<source root> -P this file.
include(${SOURCE}/cmake/Layers.cmake)
dentist_read_layers(${SOURCE}/tests/tools/check_layers/broken_tree/layers.txt)

set(failed FALSE)
macro(expect from to wanted)
  dentist_layer_fault(${from} ${to} got)
  if(NOT got STREQUAL "${wanted}")
    message(SEND_ERROR "${from} -> ${to}: \"${got}\", expected \"${wanted}\"")
    set(failed TRUE)
  endif()
endmacro()

expect(low high "high is above low")
expect(high low "")
expect(mid/a mid/b "mid/b is a peer of mid/a")
expect(mid/a mid/a "")
expect(parts/one parts/two "parts/two is a peer of parts/one")
expect(parts/one/deeper parts/one "")
expect(high parts/two "")
expect(outside low "outside is in no layer")
expect(low outside "outside is in no layer")
expect(parts high "parts is in no layer")

# The real order: a module of the kit may not link the pages above it.
dentist_read_layers(${SOURCE}/cmake/layers.txt)
expect(game/treatment game/hospital "game/hospital is above game/treatment")
expect(game/patients/elephant game/patients/brotherFinko "game/patients/brotherFinko is a peer of game/patients/elephant")
expect(game/patients/elephant game/treatment "")
expect(engine/core engine/ui "")

if(failed)
  message(FATAL_ERROR "module layer check: wrong answers")
endif()
