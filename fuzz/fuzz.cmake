# The fuzz targets of fuzz/ are built with clang as a project of their own
# (the main build may use another compiler), when clang++-14 and its libFuzzer
# (Debian: clang, libclang-rt-14-dev) are installed. A bounded run of each,
# about a minute together, joins ctest; docs/reliability.md has the long run.
find_program(ZERDA_CLANGXX NAMES clang++-14)
file(GLOB ZERDA_LIBFUZZER /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a)
if(ZERDA_CLANGXX AND ZERDA_LIBFUZZER AND NOT ZERDA_SKIP_SERVER)
  include(ExternalProject)
  set(ZERDA_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
  ExternalProject_Add(zerda_fuzz
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
    BINARY_DIR ${ZERDA_FUZZ_DIR}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${ZERDA_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  # Seconds per target; the seed corpus is read, new inputs go to the build tree.
  foreach(run "request;15;1" "dispatch;30;0" "reply;15;1")
    list(GET run 0 name)
    list(GET run 1 seconds)
    list(GET run 2 leaks)
    set(found ${ZERDA_FUZZ_DIR}/found-${name})
    add_test(NAME fuzz_${name}
      COMMAND sh -c "mkdir -p '${found}' && exec '${ZERDA_FUZZ_DIR}/fuzz_${name}' -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -detect_leaks=${leaks} -print_final_stats=1 -artifact_prefix='${ZERDA_FUZZ_DIR}/crash-${name}-' '${found}' '${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}'")
    # Qt's fonts keep allocations for the process's life: no leak check at exit
    # where pictures are drawn.
    set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=${leaks}")
  endforeach()
else()
  message(STATUS "Fuzz targets left out: clang++-14 or libclang-rt-14-dev is missing")
endif()

# Writes the seed corpus from real frames (run by hand: zerda-fuzz-corpus fuzz/corpus).
if(TARGET zerda_testsupport)
  add_executable(zerda-fuzz-corpus ${CMAKE_SOURCE_DIR}/fuzz/make_corpus.cpp)
  target_link_libraries(zerda-fuzz-corpus PRIVATE zerda_testsupport)
endif()
