# One static library per source folder: every .cpp in the folder belongs to it,
# so adding a component is adding its file pair. EXCLUDE names the files of the
# folder that belong to another build of it.
function(wakeline_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC wakeline_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE wakeline_options ${ARG_DEPS})
  endif()
endfunction()

# What every test source is built with. The tests keep the libraries'
# optimisation: a test's copies of the standard library's templates are the
# ones the linker may keep for the game code too.
function(wakeline_test_build_options name)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # For ccache, which then caches the sources that read the precompiled header.
    target_compile_options(${name} PRIVATE -fpch-preprocess)
    # GCC 12 inlines std::string's copies differently under the precompiled
    # header and then reports overruns of its small buffer that cannot happen
    # (the family of GCC bug 105329, as -Wrestrict above).
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    endif()
  endif()
endfunction()

# One test binary per tested folder, discovered by CTest.
# ENVIRONMENT sets variables for every test of the binary.
function(wakeline_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wakeline_test_support GTest::gtest GTest::gmock)
  wakeline_test_build_options(${name})
  target_precompile_headers(${name} REUSE_FROM wakeline_test_support)
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
