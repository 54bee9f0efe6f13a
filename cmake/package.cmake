# The Windows program of the package test: it loads the unpacked DLL by path under Wine.
if(WIN32)
  add_executable(strandloom_dll_check ${CMAKE_SOURCE_DIR}/tests/package/dll_check.cpp)
  target_link_libraries(strandloom_dll_check PRIVATE version)
  target_link_options(strandloom_dll_check PRIVATE -static -static-libgcc -static-libstdc++)
endif()
