# Installs a build into a fresh DESTDIR and checks what lands there, as a distribution's
# package would: exactly the application, its desktop entry, its icons and its AppStream
# metadata, each accepted by the freedesktop validators, and an executable that runs.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -DVERSION=<x.y.z> -P CheckInstall.cmake
set(id app.vantiro.Vantiro)
set(prefix usr)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_or_fail what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run_or_fail("cmake --install"
  ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /${prefix})

set(expected
  ${prefix}/bin/vantiro
  ${prefix}/share/applications/${id}.desktop
  ${prefix}/share/icons/hicolor/scalable/apps/${id}.svg
  ${prefix}/share/icons/hicolor/symbolic/apps/${id}-symbolic.svg
  ${prefix}/share/metainfo/${id}.metainfo.xml)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " shown "${installed}")
  message(FATAL_ERROR "installed files differ from the expected ones; installed:\n  ${shown}")
endif()

foreach(tool desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing: scripts/setup installs it")
  endif()
endforeach()
run_or_fail("desktop-file-validate" ${found_desktop-file-validate} ${WORK_DIR}/${prefix}/share/applications/${id}.desktop)
run_or_fail("appstreamcli validate"
  ${found_appstreamcli} validate --no-net ${WORK_DIR}/${prefix}/share/metainfo/${id}.metainfo.xml)
# The whole tree: the metainfo's launchable names the installed desktop entry, whose icon is there.
run_or_fail("appstreamcli validate-tree" ${found_appstreamcli} validate-tree --no-net ${WORK_DIR}/${prefix})

file(READ ${WORK_DIR}/${prefix}/share/metainfo/${id}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\"/>")
  message(FATAL_ERROR "the metadata names no release ${VERSION}")
endif()

# The installed program answers without a display, as it would over SSH.
run_or_fail("vantiro --version"
  ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
  ${WORK_DIR}/${prefix}/bin/vantiro --version)
if(NOT last_output MATCHES "^Vantiro ${VERSION} ")
  message(FATAL_ERROR "vantiro --version printed: ${last_output}")
endif()
message(STATUS "installed and valid: ${expected}")
