# Fuzz targets. Each target source defines
#   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
# (and may define LLVMFuzzerInitialize). Every build makes <name>_replay, which
# runs the target's corpus once under the build's own compiler and sanitizers
# (CTest: fuzz.<name>.corpus, label fuzz). With JOBLOG_FUZZ=ON and clang the
# build also makes <name>, a libFuzzer binary; `make fuzz` runs those.
option(JOBLOG_FUZZ "Build the fuzz targets as libFuzzer binaries (clang only)" OFF)

if(JOBLOG_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "JOBLOG_FUZZ=ON needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Everything a fuzz target links is instrumented for coverage and checked by
  # the same sanitizers; only the fuzz binaries themselves link libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The replay driver, and FuzzCheck.h for a target's own checks.
get_filename_component(JOBLOG_FUZZ_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/../Tests/Fuzz ABSOLUTE)
set(JOBLOG_FUZZ_REPLAY_MAIN ${JOBLOG_FUZZ_SUPPORT_DIR}/ReplayMain.cpp)

# The list `make fuzz` reads: one line per target, "name<TAB>binary<TAB>corpus<TAB>dictionary".
set(JOBLOG_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.tsv)
file(WRITE ${JOBLOG_FUZZ_LIST} "")

function(joblog_add_fuzz_target)
  cmake_parse_arguments(FUZZ "" "NAME;CORPUS;DICTIONARY" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT FUZZ_NAME OR NOT FUZZ_SOURCES OR NOT FUZZ_CORPUS)
    message(FATAL_ERROR "joblog_add_fuzz_target needs NAME, SOURCES and CORPUS")
  endif()
  get_filename_component(corpus ${FUZZ_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${FUZZ_NAME}: no corpus directory ${corpus}")
  endif()
  set(dictionary "")
  if(FUZZ_DICTIONARY)
    get_filename_component(dictionary ${FUZZ_DICTIONARY} ABSOLUTE
                           BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()

  add_executable(${FUZZ_NAME}_replay ${FUZZ_SOURCES} ${JOBLOG_FUZZ_REPLAY_MAIN})
  target_include_directories(${FUZZ_NAME}_replay PRIVATE ${JOBLOG_FUZZ_SUPPORT_DIR})
  target_link_libraries(${FUZZ_NAME}_replay PRIVATE ${FUZZ_LIBRARIES})
  add_test(NAME fuzz.${FUZZ_NAME}.corpus COMMAND ${FUZZ_NAME}_replay ${corpus})
  set_tests_properties(fuzz.${FUZZ_NAME}.corpus PROPERTIES LABELS fuzz)

  if(JOBLOG_FUZZ)
    add_executable(${FUZZ_NAME} ${FUZZ_SOURCES})
    target_include_directories(${FUZZ_NAME} PRIVATE ${JOBLOG_FUZZ_SUPPORT_DIR})
    target_compile_options(${FUZZ_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${FUZZ_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${FUZZ_NAME} PRIVATE ${FUZZ_LIBRARIES})
    file(APPEND ${JOBLOG_FUZZ_LIST}
         "${FUZZ_NAME}\t${CMAKE_CURRENT_BINARY_DIR}/${FUZZ_NAME}\t${corpus}\t${dictionary}\n")
  endif()
endfunction()
