# Exports that are one function under several names: "alias=function". The linker gives each
# alias the function's address, so the source needs no compiler attribute: a linker-script
# assignment for ELF (GNU ld and lld), the EXPORTS section of a module-definition file for the
# DLL (MinGW's ld, and MSVC's link for a native build).
set(strandloom_export_aliases "下上圆画=下上画bl" "下上弓画=下上画bl")

set(alias_lines "")
foreach(pair IN LISTS strandloom_export_aliases)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 alias)
  list(GET pair 1 function)
  if(WIN32)
    string(APPEND alias_lines "    \"${alias}\" = \"${function}\"\n")
  else()
    string(APPEND alias_lines "\"${alias}\" = \"${function}\";\n")
  endif()
endforeach()

if(WIN32)
  set(alias_file ${CMAKE_BINARY_DIR}/generated/export_aliases.def)
  file(CONFIGURE OUTPUT ${alias_file} CONTENT "EXPORTS\n${alias_lines}")
  target_sources(strandloom64 PRIVATE ${alias_file})
else()
  set(alias_file ${CMAKE_BINARY_DIR}/generated/export_aliases.ld)
  file(CONFIGURE OUTPUT ${alias_file} CONTENT "${alias_lines}")
  target_link_options(strandloom64 PRIVATE ${alias_file})
  set_property(TARGET strandloom64 APPEND PROPERTY LINK_DEPENDS ${alias_file})
endif()
