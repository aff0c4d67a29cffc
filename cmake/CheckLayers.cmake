# Fails when a file includes a layer above its own. The layers, lowest first:
#   0  ZentorCore/platform: our layer over the libraries, with generic text and folder helpers
#   1  ZentorCore/text: texts made without any domain (name masking, short day texts)
#   2  ZentorCore/api
#   3  ZentorCore/rank
#   4  ZentorCore/drill
#   5  ZentorCore/bids
#   6  ZentorCore/creation, revenuecat, support. None of them includes another: the domains
#      form no circle.
#   7  Zentor/foundation: observable defaults, name mask, the worker-to-main hop, small helpers
#   8  Zentor/look: looks, palettes, symbols and the view parts that carry a look; under it,
#      look/widgets holds the generic widgets any screen may use (layouts, labels, buttons)
#   9  the models: Zentor/models (the root model and what many subsystems read: accounts, app
#      metadata, sessions, icons), Zentor/session and each subsystem's model/ folder (they
#      may use one another)
#  10  the screens: Zentor/rank, bids, campaigns, creation, revenuecat, support, settings,
#      onboarding. A screen folder never includes another screen folder: screens meet through
#      the models.
#  11  Zentor/shell and main.cpp: the window, the root view, the sidebar
# A file under ZentorCore/ or Zentor/ that is in none of these folders is a fault too, so that
# a new folder is placed on purpose. Tests, tools and benchmarks sit above everything and are
# not checked. No Qt header may appear anywhere in ZentorCore.
#
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()
# A relative root names a folder below the working directory.
get_filename_component(ROOT "${ROOT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

set(TOP_DOMAINS "creation|revenuecat|support")
set(SCREEN_FOLDERS "rank|bids|campaigns|creation|revenuecat|support|settings|onboarding")
# The layers whose folders sit side by side and must not include one another.
set(CORE_PEERS 6)
set(SCREENS 10)

# The layer of a path, and for a folder among peers its name (so that peers can be told apart).
function(layer_of path out_layer out_folder)
  set(folder "")
  if(path MATCHES "^ZentorCore/platform/")
    set(layer 0)
  elseif(path MATCHES "^ZentorCore/text/")
    set(layer 1)
  elseif(path MATCHES "^ZentorCore/api/")
    set(layer 2)
  elseif(path MATCHES "^ZentorCore/rank/")
    set(layer 3)
  elseif(path MATCHES "^ZentorCore/drill/")
    set(layer 4)
  elseif(path MATCHES "^ZentorCore/bids/")
    set(layer 5)
  elseif(path MATCHES "^ZentorCore/(${TOP_DOMAINS})/")
    set(layer ${CORE_PEERS})
    set(folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^ZentorCore/")
    set(layer "none")
  elseif(path MATCHES "^Zentor/foundation/")
    set(layer 7)
  elseif(path MATCHES "^Zentor/look/")
    set(layer 8)
  elseif(path MATCHES "^Zentor/(models|session)/" OR path MATCHES "^Zentor/[a-z]+/model/")
    set(layer 9)
  elseif(path MATCHES "^Zentor/(${SCREEN_FOLDERS})/")
    set(layer ${SCREENS})
    set(folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^Zentor/shell/" OR path STREQUAL "Zentor/main.cpp")
    set(layer 11)
  elseif(path MATCHES "^Zentor/")
    set(layer "none")
  else()
    set(layer "")
  endif()
  set(${out_layer} "${layer}" PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/ZentorCore/*.h ${ROOT}/ZentorCore/*.cpp ${ROOT}/Zentor/*.h ${ROOT}/Zentor/*.cpp)

# A root without sources would pass while checking nothing.
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no source files under ${ROOT}/ZentorCore or ${ROOT}/Zentor")
endif()

set(faults "")
foreach(file ${files})
  layer_of(${file} own own_folder)
  if(own STREQUAL "none")
    list(APPEND faults "${file} is in no layer")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
    layer_of(${target} theirs their_folder)
    if(theirs STREQUAL "none")
      list(APPEND faults "${file} includes ${target}, which is in no layer")
    elseif(NOT theirs STREQUAL "" AND theirs GREATER own)
      list(APPEND faults "${file} includes ${target}, a layer above it")
    elseif(own EQUAL ${SCREENS} AND theirs STREQUAL "${SCREENS}" AND NOT own_folder STREQUAL their_folder)
      list(APPEND faults "${file} includes ${target}, another screen's view")
    elseif(own EQUAL ${CORE_PEERS} AND theirs STREQUAL "${CORE_PEERS}" AND NOT own_folder STREQUAL their_folder)
      list(APPEND faults "${file} includes ${target}, a domain beside it")
    endif()
    if(own LESS 7 AND target MATCHES "^Q[A-Za-z]*(/|$)")
      list(APPEND faults "${file} includes the Qt header ${target}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that point up:\n  ${text}")
endif()
message(STATUS "Layers point down (${count} files checked)")
