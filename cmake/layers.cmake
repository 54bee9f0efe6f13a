# The library in three layers that point one way: foundation (plain data, math, text, draw
# records), host (Blender's data, linking foundation only) and hair (the mesher, linking host).
# Each layer is an object library of its own; the shared library, the DLL and the static core for
# the tests are built from all three.
#
# The build keeps the direction:
# - before a layer compiles, cmake/check_layer_includes.cmake scans its sources and fails the
#   build on an include of a layer above it ("host/…" or "hair/…" in foundation, "hair/…" in host);
# - foundation alone and host with foundation are each linked into a shared object (on Linux with
#   -Wl,--no-undefined), so a call into a layer above fails the link.

set(STRANDLOOM_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

# strandloom_layer(<layer> [FORBID <layer>...] [LINKS <target>...])
function(strandloom_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FORBID;LINKS")
  set(target strandloom_${layer})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.h)
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PUBLIC STRANDLOOM_BUILD)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(arg_LINKS)
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
  endif()
  if(arg_FORBID)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${layer}.checked)
    string(REPLACE ";" "," forbid "${arg_FORBID}")
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DLAYER=${layer} -DFORBID=${forbid}
              -DSTAMP=${stamp} -P ${STRANDLOOM_LAYER_CHECK}
      DEPENDS ${sources} ${headers} ${STRANDLOOM_LAYER_CHECK}
      COMMENT "Checking the includes of ${layer}/"
      VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
  endif()
endfunction()

strandloom_layer(foundation FORBID host hair)
strandloom_layer(host FORBID hair LINKS strandloom_foundation)
strandloom_layer(hair LINKS strandloom_host)

set(STRANDLOOM_LAYER_OBJECTS $<TARGET_OBJECTS:strandloom_foundation> $<TARGET_OBJECTS:strandloom_host>
                             $<TARGET_OBJECTS:strandloom_hair>)

# Link checks: a layer with what lies below it, and nothing above, links on its own (a DLL
# never links with undefined symbols; on Linux --no-undefined makes a shared object do the same).
add_library(strandloom_foundation_links_alone SHARED $<TARGET_OBJECTS:strandloom_foundation>)
add_library(strandloom_host_links_alone SHARED $<TARGET_OBJECTS:strandloom_foundation>
                                               $<TARGET_OBJECTS:strandloom_host>)
foreach(check strandloom_foundation_links_alone strandloom_host_links_alone)
  if(NOT WIN32)
    target_link_options(${check} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${check} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layers
                                            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layers)
endforeach()

if(STRANDLOOM_TESTS AND NOT WIN32)
  # The include check itself: it passes a fixture tree that keeps the direction and fails, naming
  # file, line and include, on one that breaks it.
  add_test(NAME layers.include_check
           COMMAND ${CMAKE_COMMAND} -DCHECK=${STRANDLOOM_LAYER_CHECK}
                   -DFIXTURES=${CMAKE_SOURCE_DIR}/tests/layers -P ${CMAKE_SOURCE_DIR}/tests/layers/run_check.cmake)
endif()
