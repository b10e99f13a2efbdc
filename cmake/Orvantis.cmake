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

# orv_test(NAME <exe> LABEL unit|gl|e2e SOURCES ... [LIBS ...] [LOCK])
# One GoogleTest executable; its tests are discovered at test time and carry the label.
# gl and e2e tests open windows on the shared virtual display, so they take the "display" lock.
function(orv_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main orv_testsupport ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # gtest_discover_tests flattens PROPERTIES into one list, so a list-valued property would swallow the ones
  # after it: every property here has a single value. Test programs find dist/ and the sources through
  # compile definitions of orv_testsupport; scripts/test exports the rest of the environment.
  set(_props LABELS ${T_LABEL})
  if(T_LABEL STREQUAL "gl" OR T_LABEL STREQUAL "e2e")
    list(APPEND _props RESOURCE_LOCK display)
  endif()
  list(APPEND _props ENVIRONMENT "VEXTREL_NO_DIALOGS=1")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES ${_props})
  # gl and e2e tests need the programs and the demo world in dist/.
  if(T_LABEL STREQUAL "gl" OR T_LABEL STREQUAL "e2e")
    add_dependencies(${T_NAME} orv_dist)
  endif()
endfunction()
