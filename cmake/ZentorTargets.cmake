# Build speed for every target. Each folder's CMakeLists calls zentor_target() on the targets it
# adds, so a new library, tool or test suite gets the same treatment without thinking:
#
#  - precompiled headers: one set per kind of target (the standard library and nlohmann-json for
#    the core; Qt Widgets on top for the app; GoogleTest on top for the test executables);
#  - unity builds: several sources compiled as one (a file that cannot share a unit with its
#    neighbours sets SKIP_UNITY_BUILD_INCLUSION);
#  - the libraries and tools compile as they ship (the build type's optimisation), test files
#    without optimisation or debug information (a plain build has both);
#  - ccache when present, and mold or lld when Debian provides one.
#
# -DZENTOR_FAST_BUILD=OFF switches all but ccache off: one object per file, no precompiled
# headers, the default linker and the build type's flags everywhere. scripts/build-cost compares
# the two.

option(ZENTOR_FAST_BUILD "Precompiled headers, unity builds, light test flags and a fast linker" ON)

# -DZENTOR_SANITIZE=address builds every target with AddressSanitizer and UndefinedBehaviorSanitizer
# (a report of either stops the program), =thread with ThreadSanitizer. The flags are public, so
# an executable that links one of our libraries (the simulators' mains) is instrumented and
# linked with the runtime too.
set(ZENTOR_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, address (with undefined) or thread")
set_property(CACHE ZENTOR_SANITIZE PROPERTY STRINGS "" address thread)
if(ZENTOR_SANITIZE STREQUAL "address")
  set(ZENTOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
elseif(ZENTOR_SANITIZE STREQUAL "thread")
  set(ZENTOR_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT ZENTOR_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZENTOR_SANITIZE is '${ZENTOR_SANITIZE}'; use address or thread")
endif()
# The runtime options every test run gets (tests/CMakeLists.txt), put before any the caller's
# environment already holds so that those win.
#  - Our threads keep alternate signal stacks of their own for the crash handler (a test checks
#    that a new thread has none yet), so ASan adds none.
#  - Leaks that libraries make on their own are listed in tools/sanitizers/lsan.supp. Allocations
#    are unwound in full (slower) so that one made inside a library built without frame pointers
#    still names the calls that led there.
#  - Qt, GLib, libsecret and cpp-httplib are not built with ThreadSanitizer and lock with futexes
#    it cannot see, so the memory accesses they make inside intercepted calls (memcpy, free, ...)
#    are ignored; their pthread and socket synchronisation still counts, and work our code hands
#    across Qt's queues is marked in Zentor/foundation/MainThreadHop.h.
set(ZENTOR_SANITIZE_TEST_ENV
  "ASAN_OPTIONS=string_prepend:use_sigaltstack=0:detect_leaks=1:fast_unwind_on_malloc=0:"
  "LSAN_OPTIONS=string_prepend:suppressions=${CMAKE_SOURCE_DIR}/tools/sanitizers/lsan.supp:"
  "UBSAN_OPTIONS=string_prepend:print_stacktrace=1:halt_on_error=1:"
  "TSAN_OPTIONS=string_prepend:ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1:")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Without this sloppiness ccache refuses to cache any file that uses a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CCACHE_PROGRAM})
endif()

if(ZENTOR_FAST_BUILD)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" ZENTOR_LINKER_${linker})
    if(ZENTOR_LINKER_${linker})
      add_link_options("-fuse-ld=${linker}")
      break()
    endif()
  endforeach()
endif()

set(ZENTOR_PCH_STD
  <algorithm> <atomic> <chrono> <cstdint> <exception> <functional> <map> <memory> <mutex>
  <optional> <set> <stop_token> <string> <string_view> <unordered_map> <utility> <variant>
  <vector>)
set(ZENTOR_PCH_CORE ${ZENTOR_PCH_STD} <nlohmann/json.hpp>)
# The Qt headers most of the app's files use; the umbrella headers would make a 400 MB header
# that every file pays to load.
set(ZENTOR_PCH_QT
  <QObject> <QString> <QPointer> <QTimer> <QUrl> <QVariant> <QApplication> <QWidget> <QLabel>
  <QVBoxLayout> <QHBoxLayout> <QToolButton> <QPushButton> <QPainter> <QLineEdit> <QAction>)
set(ZENTOR_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

set(ZENTOR_TEST_FLAGS -O0 -g0)
if(ZENTOR_SANITIZE)
  # A sanitizer report is only as good as the lines its stack names.
  set(ZENTOR_TEST_FLAGS -O0 -g)
endif()

# zentor_target(<target> <kind> [PCH_FROM <other target>]), kind one of:
#   core      a library or tool without Qt
#   app       a Qt library or executable
#   coretest  a test executable without Qt
#   apptest   a test executable with Qt
#   testlib   a library of fakes and fixtures the suites share
# PCH_FROM takes the precompiled header of a target of the same kind, compiled with the same
# flags and definitions, instead of compiling another copy.
function(zentor_target target kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PCH_FROM" "")
  if(ZENTOR_SANITIZE_FLAGS)
    target_compile_options(${target} PUBLIC ${ZENTOR_SANITIZE_FLAGS})
    target_link_options(${target} PUBLIC ${ZENTOR_SANITIZE_FLAGS})
  endif()
  if(NOT ZENTOR_FAST_BUILD)
    return()
  endif()
  if(kind STREQUAL "core")
    set(headers ${ZENTOR_PCH_CORE})
  elseif(kind STREQUAL "app")
    set(headers ${ZENTOR_PCH_CORE} ${ZENTOR_PCH_QT})
  elseif(kind STREQUAL "coretest")
    set(headers ${ZENTOR_PCH_CORE} ${ZENTOR_PCH_TEST})
  elseif(kind STREQUAL "apptest")
    set(headers ${ZENTOR_PCH_CORE} ${ZENTOR_PCH_QT} ${ZENTOR_PCH_TEST})
  elseif(kind STREQUAL "testlib")
    set(headers "")
  else()
    message(FATAL_ERROR "zentor_target: unknown kind '${kind}' for ${target}")
  endif()

  if(arg_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_PCH_FROM})
  elseif(headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()

  # Larger units repeat less template work (every unit instantiates the same JSON, GoogleTest
  # and standard library code); smaller ones spread better over the cores.
  if(kind STREQUAL "core" OR kind STREQUAL "app")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
  else()
    target_compile_options(${target} PRIVATE ${ZENTOR_TEST_FLAGS})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  # In a unity build every source is an included file, so GCC reports each use of a type from an
  # anonymous namespace as if it were written in a header.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
