# Every header compiles on its own: a unit per header that includes it and nothing else. A unit
# per header costs about half as much again as the rest of the build, so the units stay out of
# the ordinary build: the target `header_check` builds them, and scripts/test (and so CI)
# builds it with everything else. In the plain build (-DZENTOR_FAST_BUILD=OFF) nothing comes
# before the header, so a missing #include of any kind fails; the fast build takes the target's
# precompiled standard and Qt headers first (a few seconds of Qt parsing per header would
# otherwise double the build) and still catches a missing declaration or include of our own.
#
#   zentor_header_check(<name> <kind> <folder> <libraries...>)
# adds the object library <name> for the headers under <folder> (relative to the source root),
# compiled as targets of <kind> (see zentor_target) and with the include paths and definitions
# of <libraries>, and makes `header_check` build it.
function(zentor_header_check name kind folder)
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(units "")
  foreach(header ${headers})
    string(REGEX REPLACE "\\.h$" ".cpp" unit "${CMAKE_BINARY_DIR}/header-check/${header}")
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  zentor_target(${name} ${kind})
  # One header a unit, or the check checks nothing.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  # What is in a header is all declarations and inline code: no need to optimise it.
  target_compile_options(${name} PRIVATE -O0 -g0)
  if(NOT TARGET header_check)
    add_custom_target(header_check)
  endif()
  add_dependencies(header_check ${name})
endfunction()
