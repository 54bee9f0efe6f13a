# Which Blender's memory layout the library is built for. One source serves both: the 3.4
# structures and the host-access layer are selected by STRANDLOOM_HOST_BLENDER_34.
set(STRANDLOOM_HOST "blender-2.93" CACHE STRING "Blender layout to build for: blender-2.93 or blender-3.4")
set_property(CACHE STRANDLOOM_HOST PROPERTY STRINGS blender-2.93 blender-3.4)
if(STRANDLOOM_HOST STREQUAL "blender-3.4")
  add_compile_definitions(STRANDLOOM_HOST_BLENDER_34=1)
elseif(NOT STRANDLOOM_HOST STREQUAL "blender-2.93")
  message(FATAL_ERROR "STRANDLOOM_HOST must be blender-2.93 or blender-3.4, not '${STRANDLOOM_HOST}'")
endif()
message(STATUS "strandloom host layout: ${STRANDLOOM_HOST}")

# Every row of the measured layout table against what the compiler lays out.
if(STRANDLOOM_TESTS AND NOT WIN32)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  add_test(NAME host_layout_table
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layout/check_layout.py
                   --host ${STRANDLOOM_HOST} --tables ${CMAKE_SOURCE_DIR}/tests/host_layout
                   --source ${CMAKE_SOURCE_DIR} --cxx ${CMAKE_CXX_COMPILER})
endif()
