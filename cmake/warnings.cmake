# Warnings are on for every build. They stop the build only with STRANDLOOM_WERROR=ON, which the
# presets and the test command set: a user's newer or older compiler may warn where ours does not,
# and that must not keep them from building the library.
option(STRANDLOOM_WERROR "Treat compiler warnings as errors" OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
  if(STRANDLOOM_WERROR)
    add_compile_options(-Werror)
  endif()
  # GCC 12 reports overlapping copies inside libstdc++'s own std::string concatenation once it
  # inlines deeply (-O2 and up); the report is about the standard library, not about our code
  # (a known false positive of GCC 12).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
  endif()
endif()
