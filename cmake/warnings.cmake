# Warnings are on for every build. They stop the build only with STRANDLOOM_WERROR=ON, which the
# presets and the test command set: a user's newer or older compiler may warn where ours does not,
# and that must not keep them from building the library.
option(STRANDLOOM_WERROR "Treat compiler warnings as errors" OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
  if(STRANDLOOM_WERROR)
    add_compile_options(-Werror)
  endif()
  # Once GCC 12 inlines deeply (-O2 and up) it reports overlapping or overflowing copies inside
  # libstdc++'s own code: std::string concatenation (-Wrestrict) and std::vector assignment
  # (-Wstringop-overflow). These are known false positives of GCC 12 about the standard library,
  # not about our code; other compilers keep both warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict -Wno-stringop-overflow)
  endif()
endif()
