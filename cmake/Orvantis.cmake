# Shared helpers for the build.

# Every .cpp directly in DIR (re-globbed when files appear or vanish).
function(orv_sources OUT DIR)
  file(GLOB _srcs CONFIGURE_DEPENDS ${DIR}/*.cpp ${DIR}/*.c)
  set(${OUT} ${_srcs} PARENT_SCOPE)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(orv_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_c ${_children})
    if(IS_DIRECTORY ${_c} AND EXISTS ${_c}/CMakeLists.txt)
      add_subdirectory(${_c})
    endif()
  endforeach()
endfunction()

# The libraries a test program links, with the simulator's own (kestrun_core, kestrun_world,
# kestrun_main and the units' kestrun_loco_*) replaced by the one shared kestrun_sim where the
# build makes it.
function(orv_sim_test_libs OUT)
  set(_libs)
  foreach(_l ${ARGN})
    if(ORV_SIM_SHARED AND _l MATCHES "^kestrun_(core|world|main|locos|loco_[a-z0-9_]+)$")
      set(_l kestrun_sim)
    endif()
    if(NOT _l IN_LIST _libs)
      list(APPEND _libs ${_l})
    endif()
  endforeach()
  set(${OUT} ${_libs} PARENT_SCOPE)
endfunction()

# orv_test(NAME <exe> LABEL unit|gl|e2e SOURCES ... [LIBS ...] [TSAN] [STATIC_SIM])
# STATIC_SIM links the simulator's static libraries as the programs in dist/ do (for tests of how
# the program's own image behaves, such as which pages of its tables are touched).
# One GoogleTest executable; its tests are discovered at test time and carry the label.
# gl and e2e tests open windows: each runs on a virtual display of its own (tests/support/own_display).
# TSAN marks the executables whose tests start threads: they also carry the label "tsan", and a
# ThreadSanitizer build (ORV_TSAN) lists only those and builds them under the target orv_tsan_tests.
function(orv_test)
  cmake_parse_arguments(T "TSAN;STATIC_SIM" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(NOT T_STATIC_SIM)
    orv_sim_test_libs(T_LIBS ${T_LIBS})
  endif()
  target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main orv_testsupport ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ORV_TSAN AND NOT T_TSAN)
    # Defined (other folders may name it) but neither built by default nor listed.
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  # The test-discovery scripts unescape the property list several times before the test file is
  # written: eight backslashes leave the ";" between the variables standing, so all five stay
  # one ENVIRONMENT value (with a plain ";" only the first reached the tests); the two labels alike.
  string(REPEAT "\\" 8 _bs)
  set(_sep "${_bs};")
  set(_labels ${T_LABEL})
  if(T_TSAN)
    set(_labels "${T_LABEL}${_sep}tsan")
    if(NOT TARGET orv_tsan_tests)
      add_custom_target(orv_tsan_tests)
    endif()
    add_dependencies(orv_tsan_tests ${T_NAME})
  endif()
  # The pictures and logs a test keeps (the test framework's temporary folder) go into the build tree:
  # two builds' runs of one test never write each other's files, and a deleted tree leaves nothing in /tmp.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  set(_props LABELS "${_labels}" ENVIRONMENT
    "VEXTREL_NO_DIALOGS=1${_sep}ALSOFT_DRIVERS=null${_sep}ORV_DIST=${ORV_DIST}${_sep}ORV_SOURCE=${CMAKE_SOURCE_DIR}${_sep}TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp")
  if(T_LABEL STREQUAL "gl" OR T_LABEL STREQUAL "e2e")
    # Each window test runs on a display and in a view of dist/ of its own, so window tests run side
    # by side; with a resource spec file (scripts/test) their number at once is bounded by "displays".
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/own_display)
    list(APPEND _props RESOURCE_GROUPS displays:1)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES ${_props})
  # gl and e2e tests need the programs and the demo world in dist/.
  if(T_LABEL STREQUAL "gl" OR T_LABEL STREQUAL "e2e")
    add_dependencies(${T_NAME} orv_dist)
  endif()
endfunction()

# orv_circuit_unit(<unit> <series> [SOURCE_DIR <dir>] [OUTPUT_DIR <dir>] [NO_DIST] [DEPENDS <file> ...])
# Runs the circuit generator over <unit>.topo and <unit>.bind (in SOURCE_DIR, default: the calling
# folder) into OUTPUT_DIR (default: dist/data/<series>) whenever a source or the generator changed;
# the report goes to build/report/<unit>.layout.txt. The target circuit_<unit> is part of orv_dist
# (but with NO_DIST, for tests' own units). DEPENDS: further sources, such as the base topology
# of a variant written as changes to it.
function(orv_circuit_unit UNIT SERIES)
  cmake_parse_arguments(C "NO_DIST" "SOURCE_DIR;OUTPUT_DIR" "DEPENDS" ${ARGN})
  if(NOT C_SOURCE_DIR)
    set(C_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT C_OUTPUT_DIR)
    set(C_OUTPUT_DIR ${ORV_DIST}/data/${SERIES})
  endif()
  set(_stamp ${CMAKE_BINARY_DIR}/circuitgen/${UNIT}.stamp)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/circuitgen)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND circuitgen ${C_SOURCE_DIR}/${UNIT}.topo ${C_SOURCE_DIR}/${UNIT}.bind ${C_OUTPUT_DIR}
            --report ${CMAKE_BINARY_DIR}/report/${UNIT}.layout.txt
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS circuitgen ${C_SOURCE_DIR}/${UNIT}.topo ${C_SOURCE_DIR}/${UNIT}.bind ${C_DEPENDS}
    COMMENT "Generating the circuit of ${UNIT}"
    VERBATIM)
  add_custom_target(circuit_${UNIT} DEPENDS ${_stamp})
  if(NOT C_NO_DIST)
    set_property(GLOBAL APPEND PROPERTY ORV_CIRCUIT_TARGETS circuit_${UNIT})
    # The unit's panel pages in the demo world draw its pins.
    orv_demoworld_input(circuit_${UNIT} ${_stamp})
  endif()
endfunction()

# orv_demoworld_input(<target> [<file> ...])
# The demo world reads files that <target> writes into dist/ (the circuit generator's pin files,
# which units' panel pages draw): the demo world is generated after <target> and again whenever
# one of the files changes.
function(orv_demoworld_input TARGET)
  set_property(GLOBAL APPEND PROPERTY ORV_DEMOWORLD_INPUT_TARGETS ${TARGET})
  set_property(GLOBAL APPEND PROPERTY ORV_DEMOWORLD_INPUT_FILES ${ARGN})
endfunction()

# Called once at the end of the configuration (tools/demoworld defers it).
function(orv_demoworld_attach_inputs)
  get_property(_targets GLOBAL PROPERTY ORV_DEMOWORLD_INPUT_TARGETS)
  get_property(_files GLOBAL PROPERTY ORV_DEMOWORLD_INPUT_FILES)
  if(_targets)
    add_dependencies(demoworld_run ${_targets})
  endif()
  set_property(TARGET demoworld_run PROPERTY ORV_INPUT_FILES ${_files})
endfunction()
