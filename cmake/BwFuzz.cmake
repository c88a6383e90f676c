# libFuzzer targets. libFuzzer needs clang: a fuzz target is compiled with
# clang++ (the build's compiler when that is clang, else one found on the
# path) together with the sources it drives, and skipped when there is none.
# A target that drives a whole deliverable's libraries (bw_fuzz_program) is
# built by the build's own compiler instead, so that no second copy of them
# is compiled. CTest runs each briefly over its seed corpus; longer runs
# are made by hand: bin/<target> -max_total_time=600 <corpus dirs>.
include_guard(DIRECTORY)

option(BW_FUZZ "Build the fuzz targets (those compiled apart from the build need clang)" ON)
if(BW_FUZZ)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(BW_FUZZ_CXX ${CMAKE_CXX_COMPILER})
  else()
    find_program(BW_FUZZ_CXX clang++)
  endif()
endif()

# bw_fuzz_target(<name> LABEL <ctest label> CORPUS <seed dir> RUNS <n> MAX_LEN <bytes>
#                SOURCES <files> INCLUDES <dirs> [LINK <-lname>...] [ENVIRONMENT <var=value>...])
function(bw_fuzz_target name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS;RUNS;MAX_LEN" "SOURCES;INCLUDES;ENVIRONMENT;LINK" ${ARGN})
  if(NOT BW_FUZZ OR NOT BW_FUZZ_CXX)
    return()
  endif()
  set(fuzzer ${CMAKE_BINARY_DIR}/bin/${name})
  list(TRANSFORM ARG_INCLUDES PREPEND -I OUTPUT_VARIABLE include_flags)
  # Rebuilt when a source changes, or any header of the include folders and
  # of the sources' own folders.
  set(dirs ${ARG_INCLUDES})
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(dir ${source} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(headers "")
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*/*.h)
    list(APPEND headers ${found})
  endforeach()
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${BW_FUZZ_CXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined ${include_flags} ${ARG_SOURCES} ${ARG_LINK} -ldl -lpthread
            -o ${fuzzer}
    DEPENDS ${ARG_SOURCES} ${headers}
    COMMENT "Building the fuzz target ${name} with ${BW_FUZZ_CXX}")
  add_custom_target(${name} ALL DEPENDS ${fuzzer})
  # New inputs the run finds go to the build folder, never into the sources.
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${output})
  # A folder's first fuzz test is <label>/fuzz, further ones <label>/<name>.
  set(test_name ${ARG_LABEL}/fuzz)
  if(TEST ${test_name})
    set(test_name ${ARG_LABEL}/${name})
  endif()
  add_test(NAME ${test_name}
    COMMAND ${fuzzer} -runs=${ARG_RUNS} -max_len=${ARG_MAX_LEN} -rss_limit_mb=1024 ${output}
            ${ARG_CORPUS})
  set_tests_properties(${test_name} PROPERTIES LABELS ${ARG_LABEL}
    ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# bw_fuzz_program(<name> LABEL <ctest label> CORPUS <seed dir> RUNS <n> MAX_LEN <bytes>
#                 MAX_TIME <seconds> SOURCES <files> LIBS <targets>)
# A fuzz target linked like a test program against the build's own
# libraries. Built by clang, it is a libFuzzer program; built by any other
# compiler, the fuzz driver of tests/support runs it: the corpus, then RUNS
# mutated inputs from a fixed seed, within MAX_TIME seconds. Both take the
# same command line.
function(bw_fuzz_program name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS;RUNS;MAX_LEN;MAX_TIME" "SOURCES;LIBS" ${ARGN})
  if(NOT BW_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    # Ahead of the test support library, whose gtest main would answer the
    # program's main otherwise.
    target_link_libraries(${name} PRIVATE bw_fuzz_driver)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} bw_test_support)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${output})
  # As bw_fuzz_target: a folder's further fuzz tests are <label>/<name>.
  set(test_name ${ARG_LABEL}/fuzz)
  if(TEST ${test_name})
    set(test_name ${ARG_LABEL}/${name})
  endif()
  add_test(NAME ${test_name}
    COMMAND ${name} -runs=${ARG_RUNS} -seed=1 -max_len=${ARG_MAX_LEN}
            -max_total_time=${ARG_MAX_TIME} -timeout=60 -rss_limit_mb=2048
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${output} ${ARG_CORPUS})
  set_tests_properties(${test_name} PROPERTIES LABELS ${ARG_LABEL})
endfunction()
