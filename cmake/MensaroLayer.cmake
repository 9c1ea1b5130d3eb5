# mensaro_layer(NAME [PCH header | PCH_FROM target] LINKS libs...)
#
# One static library per source folder: every .cpp, .h and .ui of the folder.
# Only this folder is exported as an include path, so code can include its own
# layer and the layers it links, never a layer above it.
function(mensaro_layer name)
  cmake_parse_arguments(L "" "PCH;PCH_FROM" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  list(FILTER sources EXCLUDE REGEX "_pch\\.h$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  if(L_PCH)
    target_precompile_headers(${name} PRIVATE ${L_PCH})
  elseif(L_PCH_FROM)
    target_precompile_headers(${name} REUSE_FROM ${L_PCH_FROM})
  endif()
endfunction()
