# A single-configuration build that names no build type builds the optimised library, as a user
# who ships it expects.
get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT multi_config AND NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Debug, Release, RelWithDebInfo or MinSizeRel" FORCE)
  message(STATUS "No build type given: building Release")
endif()

# Parts of the build that need a package beyond a compiler and CMake: the unit tests (GoogleTest),
# the benchmarks (Google Benchmark) and the tools (libpng). Each is ON (the package is required),
# OFF, or AUTO (built when the package is found, otherwise skipped with a message saying why).
set(STRANDLOOM_TESTS AUTO CACHE STRING "Build the unit tests: ON, OFF or AUTO (GoogleTest found)")
set(STRANDLOOM_BENCH AUTO CACHE STRING "Build the benchmarks: ON, OFF or AUTO (Google Benchmark found)")
set(STRANDLOOM_TOOLS AUTO CACHE STRING "Build the tools: ON, OFF or AUTO (libpng found)")
foreach(feature STRANDLOOM_TESTS STRANDLOOM_BENCH STRANDLOOM_TOOLS)
  set_property(CACHE ${feature} PROPERTY STRINGS ON OFF AUTO)
endforeach()

# strandloom_find_for(<feature> <package> <what> <debian package> [find_package arguments...])
# Finds <package> for <feature>; sets <feature>_READY in the caller to TRUE when the part is built.
function(strandloom_find_for feature package what debian)
  set(${feature}_READY FALSE PARENT_SCOPE)
  string(TOUPPER "${${feature}}" mode)
  if(mode STREQUAL "AUTO")
    find_package(${package} ${ARGN} QUIET)
    if(NOT ${package}_FOUND)
      message(STATUS "${what} skipped: ${package} not found (install ${debian}, or ${feature}=OFF)")
      return()
    endif()
  elseif(mode)
    find_package(${package} ${ARGN} REQUIRED)
  else()
    message(STATUS "${what} off (${feature}=OFF)")
    return()
  endif()
  message(STATUS "${what} built (${package} found)")
  set(${feature}_READY TRUE PARENT_SCOPE)
endfunction()
