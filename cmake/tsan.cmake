# ThreadSanitizer build of the library and the tests (preset tsan, scripts/test_tsan.sh): every
# target of the tree is instrumented, so a data race between the worker threads of one call is
# reported with both stacks.
option(STRANDLOOM_TSAN "Build with ThreadSanitizer" OFF)
if(STRANDLOOM_TSAN)
  if(STRANDLOOM_SANITIZE)
    message(FATAL_ERROR "STRANDLOOM_TSAN and STRANDLOOM_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
