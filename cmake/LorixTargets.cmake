# Helpers that keep each folder's CMakeLists short: a folder is one static
# component library plus one test binary built from its *_test.cpp files.

include(${CMAKE_CURRENT_LIST_DIR}/LorixLayers.cmake)

# lorix_layered(TARGET FOLDER DEPS...): places a library target of the map
# library in the layer of its folder and refuses, at configure time, a link
# to a target that is not in a lower layer. The links are kept for the
# layer_includes test, which holds the sources to them.
function(lorix_layered name folder)
  lorix_layer_of("${folder}" own)
  if(own LESS 0)
    message(FATAL_ERROR "${name}: the folder ${folder} belongs to no layer of cmake/LorixLayers.cmake")
  endif()
  set_target_properties(${name} PROPERTIES LORIX_FOLDER "${folder}")
  set(linked "")
  foreach(dep IN LISTS ARGN)
    # The folders are added lowest layer first, so a lower component is
    # always defined by now.
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} (${folder}) links ${dep}, which is not defined before it: a component links only layers below its own")
    endif()
    get_target_property(depFolder ${dep} LORIX_FOLDER)
    if(NOT depFolder)
      message(FATAL_ERROR "${name} links ${dep}, which belongs to no layer")
    endif()
    lorix_layer_of("${depFolder}" depLayer)
    if(NOT depLayer LESS own)
      message(FATAL_ERROR "${name} (${folder}) links ${dep} (${depFolder}): a component links only layers below its own")
    endif()
    list(APPEND linked "${depFolder}")
  endforeach()
  list(JOIN linked "," linked)
  set_property(GLOBAL APPEND PROPERTY LORIX_LAYER_LINKS "${folder}=${linked}")
endfunction()

# lorix_component(NAME DEPS...): a static library of every .cpp in the current
# folder that is not a test, a fuzz target or a benchmark. DEPS are the
# components (and platform) whose headers it includes, all of lower layers.
function(lorix_component name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "(_test|_fuzz|_bench)\\.cpp$")
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/library ${CMAKE_SOURCE_DIR}/library/include)
  target_link_libraries(${name} PUBLIC ${ARGN})
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR}/library ${CMAKE_CURRENT_SOURCE_DIR})
  lorix_layered(${name} "${_folder}" ${ARGN})
endfunction()

# lorix_tests(NAME DEPS... [REAL_MAPS FILTER]): one GoogleTest binary of the
# folder's *_test.cpp. A binary links either the library's components, with
# the test support (library/testing) and its entry, or the shared library
# Brinvel alone and calls the exports: with both it would hold two copies of
# the library-wide tables, and a style set through one would not be seen by
# the other.
# REAL_MAPS is the gtest filter of the tests that read the real maps of
# LORIX_TESTDATA_DIR: they run as their own ctest entry NAME_real_maps,
# reported as skipped when the maps are absent. The main entry runs the rest
# and fails if one of them skips for want of the real maps, so that a test
# left out of the filter cannot pass unseen.
function(lorix_tests name)
  if(NOT LORIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REAL_MAPS" "")
  set(_deps ${arg_UNPARSED_ARGUMENTS})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name} ${_tests})
  if("Brinvel" IN_LIST _deps)
    foreach(_dep ${_deps})
      if(_dep MATCHES "^brinvel_")
        message(FATAL_ERROR "${name} links both Brinvel and its component ${_dep}")
      endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${_deps} lorix_temp_folder GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE ${_deps} lorix_test_main GTest::gtest GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE
    LORIX_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
    LORIX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # The words of testing::RealMapsAbsent.
  set(_absent "real maps absent")
  if(arg_REAL_MAPS)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${arg_REAL_MAPS}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME ${name}_real_maps COMMAND ${name} --gtest_filter=${arg_REAL_MAPS}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_real_maps PROPERTIES SKIP_REGULAR_EXPRESSION "${_absent}")
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${_absent}")
endfunction()

# lorix_fuzzers(DEPS...): one libFuzzer binary per *_fuzz.cpp of the folder,
# built only in a LORIX_FUZZ build; tools/run-fuzzers.sh runs them.
function(lorix_fuzzers)
  if(NOT LORIX_FUZZ)
    return()
  endif()
  file(GLOB _fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(_src ${_fuzzers})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE ${ARGN})
    target_link_options(${_name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
