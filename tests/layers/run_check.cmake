# Runs the layer include check (CHECK) on the fixture trees under FIXTURES: the clean tree passes,
# and the broken tree fails with every upward include named by file, line and header.
function(run_check root layer forbid result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLAYER=${layer} -DFORBID=${forbid} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_pass layer forbid)
  run_check(${FIXTURES}/clean ${layer} ${forbid} code out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "clean ${layer}/ was rejected:\n${out}")
  endif()
endfunction()

function(expect_fail layer forbid)
  run_check(${FIXTURES}/broken ${layer} ${forbid} code out)
  if(code EQUAL 0)
    message(FATAL_ERROR "broken ${layer}/ passed the check")
  endif()
  foreach(wanted IN LISTS ARGN)
    string(FIND "${out}" "${wanted}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "broken ${layer}/: the report lacks \"${wanted}\":\n${out}")
    endif()
  endforeach()
endfunction()

expect_pass(foundation host,hair)
expect_pass(host hair)
expect_fail(foundation host,hair
            "layer check failed: foundation/ must not include host/ or hair/"
            "foundation/draw.cpp:4: #include \"hair/凷.h\""
            "foundation/draw.cpp:5: #include \"host/view/view3d.h\"")
expect_fail(host hair "host/mesh.h:3: #include \"hair/hair卍.h\"")
# host may include host: only hair counts against it.
run_check(${FIXTURES}/broken host hair code out)
string(FIND "${out}" "BL_DNA" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "host/ was blamed for including host/:\n${out}")
endif()
