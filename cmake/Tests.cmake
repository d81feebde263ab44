# Programs that run on the host.
#
#   add_host_program(NAME SOURCES ... [LINK ...] [MODULES ...] [DEPENDS ...] [DEFINES ...])
#   add_board_test(NAME LABEL label SOURCES ... [LINK ...] [MODULES ...] [DEPENDS ...] [DEFINES ...])
#   add_benchmark(NAME SOURCES ... [LINK ...] [MODULES ...] [DEPENDS ...] [DEFINES ...])     with its main()
#   add_fuzzer(NAME LABEL label SOURCES ... [LINK ...] [MODULES ...] [DEPENDS ...] [DEFINES ...] [SEEDS folders])
#   add_seeded_walk(NAME LABEL label TEST test SHORT_RUN arguments... SOURCES ... [LINK ...] [MODULES ...] ...)
#
# All link the hosted core (`host`) and lib/, a test also `harness` and GoogleTest. LINK takes host libraries and
# the NAME.hosted of firmware code. MODULES lists the modules that it boots, so that nothing else need be built (PlatformCore
# and FlashAccess are implied); without it that is all of them.
# Without libFuzzer a fuzz target becomes a test that replays its SEEDS.
# A seeded walk is no fuzzing engine's target: it draws its own steps from a seed, with its main(). The fuzz runner
# starts it with the fuzz targets, for the long run; without libFuzzer it becomes the test TEST, a short run of the
# SHORT_RUN arguments.

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# The tests and the benchmark that run images on firmware we did not write, under QEMU.
set(OVMF_FIRMWARE /usr/share/ovmf/OVMF.fd CACHE FILEPATH "The firmware on which images run under QEMU")

add_custom_target(benchmarks)
add_custom_target(fuzzers)

macro(_add_host_program name)
  cmake_parse_arguments(arg "" "LABEL;TEST" "SOURCES;LINK;MODULES;DEPENDS;DEFINES;SEEDS;SHORT_RUN" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} host lib.hosted lib_virtual.hosted)
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  if(arg_MODULES)
    list(PREPEND arg_MODULES PlatformCore FlashAccess)
  endif()
  list(JOIN arg_MODULES " " names)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_modules.cpp)
  file(CONFIGURE OUTPUT ${listing} CONTENT "extern const char kProgramModules[] = \"@names@\";\n" @ONLY)
  target_sources(${name} PRIVATE ${listing})
  if(NOT arg_MODULES)
    set(arg_MODULES modules)
  endif()
  add_dependencies(${name} flash_image ${arg_MODULES} ${arg_DEPENDS})
endmacro()

function(add_host_program name)
  _add_host_program(${name} ${ARGN})
endfunction()

function(add_board_test name)
  _add_host_program(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE harness GTest::gmock GTest::gtest_main)
  # The tests' own code is not where the time goes, and compiles much faster so.
  set_source_files_properties(${arg_SOURCES} PROPERTIES COMPILE_OPTIONS -O0)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${arg_LABEL} TIMEOUT 900)
endfunction()

function(add_benchmark name)
  _add_host_program(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
  add_dependencies(benchmarks ${name})
endfunction()

function(add_fuzzer name)
  _add_host_program(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
  list(TRANSFORM arg_SEEDS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  list(JOIN arg_SEEDS "\n" seeds)
  file(WRITE ${PROJECT_BINARY_DIR}/fuzzers/${name}.seeds "${seeds}\n")
  add_dependencies(fuzzers ${name})
  if(BUILD_FUZZERS)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} ${arg_SEEDS})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABEL}")
  endif()
endfunction()

function(add_seeded_walk name)
  _add_host_program(${name} ${ARGN})
  add_dependencies(fuzzers ${name})
  if(BUILD_FUZZERS)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
    file(WRITE ${PROJECT_BINARY_DIR}/fuzzers/${name}.seeds "")
  else()
    add_test(NAME ${arg_TEST} COMMAND ${name} ${arg_SHORT_RUN})
    set_tests_properties(${arg_TEST} PROPERTIES LABELS "${arg_LABEL}" TIMEOUT 900)
  endif()
endfunction()
