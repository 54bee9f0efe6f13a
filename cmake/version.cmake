# The one version number is project()'s. The DLL carries it in its Windows version resource; the
# package is named after it, and the Python binding's __version__ is checked against it.
if(WIN32)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/strandloom64.rc.in ${CMAKE_BINARY_DIR}/generated/strandloom64.rc @ONLY)
  target_sources(strandloom64 PRIVATE ${CMAKE_BINARY_DIR}/generated/strandloom64.rc)
endif()
