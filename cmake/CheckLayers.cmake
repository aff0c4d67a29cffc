# Fails when a file includes a layer above its own. The layers, lowest first:
#   0  ZentorCore/platform
#   1  ZentorCore/api
#   2  ZentorCore/rank, drill, bids, creation, revenuecat, support (they may use one another)
#   3  Zentor (the application)
# Tests, tools and benchmarks sit above everything and are not checked. No Qt header may appear
# anywhere in ZentorCore.
#
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

function(layer_of path out)
  if(path MATCHES "^ZentorCore/platform/")
    set(${out} 0 PARENT_SCOPE)
  elseif(path MATCHES "^ZentorCore/api/")
    set(${out} 1 PARENT_SCOPE)
  elseif(path MATCHES "^ZentorCore/")
    set(${out} 2 PARENT_SCOPE)
  elseif(path MATCHES "^Zentor/")
    set(${out} 3 PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/ZentorCore/*.h ${ROOT}/ZentorCore/*.cpp ${ROOT}/Zentor/*.h ${ROOT}/Zentor/*.cpp)

set(faults "")
foreach(file ${files})
  layer_of(${file} own)
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
    layer_of(${target} theirs)
    if(NOT theirs STREQUAL "" AND theirs GREATER own)
      list(APPEND faults "${file} includes ${target}, a layer above it")
    endif()
    if(own LESS 3 AND target MATCHES "^Q[A-Za-z]*(/|$)")
      list(APPEND faults "${file} includes the Qt header ${target}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that point up:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Layers point down (${count} files checked)")
