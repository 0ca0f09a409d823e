# Small helpers so every module folder declares itself in a few lines.
include(Layers)

# Precompiled headers: the standard and library headers that most files
# include (the JSON library and glm alone take seconds per file) are parsed
# once per build instead of once per unity batch. One header serves every
# module and one, with the test framework added, every test binary; each is
# made by a small object library compiled with its users' flags (position
# independent code, definitions), which GCC needs to take it.
option(DENTIST_PCH "Precompile the headers most files include" ON)
set(DENTIST_PCH_HEADERS
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <cstdint> <cstring>
  <deque> <filesystem> <fstream> <functional> <iomanip> <iostream> <list> <map> <memory> <mutex> <optional>
  <random> <ranges> <set> <span> <sstream> <string> <string_view> <thread> <unordered_map> <unordered_set>
  <utility> <variant> <vector> <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp>)

# The test sources' own optimisation (such as -Og), when set: test code
# mostly drives the modules, which keep the build type's, and compiles in
# little more than half the time at -Og.
set(DENTIST_TEST_OPTIMISATION "" CACHE STRING "Optimisation flag of the test sources alone (empty: the build type's)")

# dentist_use_pch(TARGET KIND): TARGET reuses the precompiled header of KIND
# ("module" or "test"), made the first time it is asked for. A test also
# takes DENTIST_TEST_OPTIMISATION (its header is made with it).
function(dentist_use_pch target kind)
  if(kind STREQUAL "test" AND DENTIST_TEST_OPTIMISATION)
    target_compile_options(${target} PRIVATE ${DENTIST_TEST_OPTIMISATION})
  endif()
  if(NOT DENTIST_PCH)
    return()
  endif()
  set(host dentist_pch_${kind})
  if(NOT TARGET ${host})
    set(stub ${PROJECT_BINARY_DIR}/dentist_pch_stub.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// The precompiled headers are made with this file's flags.\n")
    endif()
    add_library(${host} OBJECT ${stub})
    target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR})
    # engine_core's public definitions reach every module.
    target_compile_definitions(${host} PRIVATE $<TARGET_PROPERTY:engine_core,INTERFACE_COMPILE_DEFINITIONS>)
    set(headers ${DENTIST_PCH_HEADERS})
    if(kind STREQUAL "test")
      # Test binaries are executables: position independent as such (-fPIE).
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      if(CMAKE_POSITION_INDEPENDENT_CODE)
        target_compile_options(${host} PRIVATE -fPIE)
      endif()
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
      if(DENTIST_TEST_OPTIMISATION)
        target_compile_options(${host} PRIVATE ${DENTIST_TEST_OPTIMISATION})
      endif()
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    elseif(DENTIST_SHARED_MODULES)
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  # A header that does not fit is skipped quietly otherwise, and each file
  # parses every header again.
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# dentist_module(NAME DEPS dep...): a static library (shared with
# DENTIST_SHARED_MODULES) from every .cpp in the calling folder (recursively),
# exposing the repository root as include path.
# DEPS may name only modules of the folder's own layer folder or of lower
# layers (cmake/layers.txt); dentist_check_module_layers() checks them all.
function(dentist_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    if(DENTIST_SHARED_MODULES)
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    dentist_use_pch(${name} module)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  # For the layer check of the DEPS (dentist_check_module_layers).
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES DENTIST_FOLDER "${folder}" DENTIST_DEPS "${M_DEPS}")
  set_property(GLOBAL APPEND PROPERTY DENTIST_MODULES ${name})
endfunction()

# dentist_test(NAME DEPS dep...): one GoogleTest binary from every .cpp in the
# calling folder (not its sub-folders), registered test by test with CTest.
function(dentist_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DENTIST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DENTIST_BINARY_DIR="${PROJECT_BINARY_DIR}"
    DENTIST_GENERATED_DIR="${DENTIST_GENERATED_DIR}")
  dentist_use_pch(${name} test)
  add_dependencies(${name} assets)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt.
function(dentist_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# dentist_engine_module / dentist_game_module: a module that joins the
# umbrella target `engine` or `game`.
function(dentist_engine_module name)
  dentist_module(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DENTIST_ENGINE_MODULES ${name})
endfunction()
function(dentist_game_module name)
  dentist_module(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DENTIST_GAME_MODULES ${name})
endfunction()

# dentist_patient(NAME [DEPS dep...]): the module of one patient's folder,
# game/patients/NAME (NAME is the patient's key, "brotherFinko"): a game module
# on the treatment kit and every layer below it, named game_patient_<name in
# snake case>. The folder's files register the patient themselves, so adding
# a patient is adding its folder.
function(dentist_patient name)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT folder STREQUAL name)
    message(FATAL_ERROR "dentist_patient(${name}) is called in the folder ${folder}: the folder is named after the patient")
  endif()
  string(REGEX REPLACE "([A-Z])" "_\\1" snake "${name}")
  string(TOLOWER "${snake}" snake)
  dentist_game_module(game_patient_${snake} DEPS engine game_base game_sound game_video game_ads game_ui game_treatment
                      game_hospital game_autoplay ${P_DEPS})
endfunction()
