# One compiler, two targets. Code links to `host_options` to run on Linux, or to `image_options` to go into a PE32+ image.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(LLD_LINK lld-link-19 REQUIRED)
find_path(LIBCXX_HEADERS __config PATHS /usr/lib/llvm-19/include/c++/v1 NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir OUTPUT_VARIABLE CLANG_RESOURCES
                OUTPUT_STRIP_TRAILING_WHITESPACE)

# Generated headers go below this folder, at the path by which they are included.
set(GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${GENERATED_DIR})

add_library(common_options INTERFACE)
target_include_directories(common_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include ${GENERATED_DIR})
target_compile_options(common_options INTERFACE
  -Wall -Wextra -Werror -Wno-missing-field-initializers -Wimplicit-fallthrough -fno-strict-aliasing)

add_library(host_options INTERFACE)
target_link_libraries(host_options INTERFACE common_options)
target_compile_options(host_options INTERFACE -fPIC -fvisibility=hidden -gline-tables-only -gdwarf-4)
target_link_options(host_options INTERFACE -fuse-ld=lld-19)
if(SANITIZE)
  target_compile_options(host_options INTERFACE
    -O1 -fno-omit-frame-pointer -fsanitize=${SANITIZE} -fno-sanitize=vptr -fno-sanitize-recover=all)
  target_compile_definitions(host_options INTERFACE _GLIBCXX_ASSERTIONS)
  target_link_options(host_options INTERFACE -fsanitize=${SANITIZE})
else()
  target_compile_options(host_options INTERFACE -O2)
endif()
if(BUILD_FUZZERS)
  target_compile_options(host_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(host_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# What firmware code does without, hosted or not.
set(FIRMWARE_OPTIONS "$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-rtti;-fno-threadsafe-statics;-Wglobal-constructors>")

# The UEFI calling convention is this target's default, so no function needs an attribute.
add_library(image_options INTERFACE)
target_link_libraries(image_options INTERFACE common_options)
target_compile_options(image_options INTERFACE
  --target=x86_64-unknown-windows-gnu -ffreestanding -fbuiltin -mno-red-zone -mno-stack-arg-probe -mno-ms-bitfields
  -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections -O2 -nostdinc
  "SHELL:-isystem ${PROJECT_SOURCE_DIR}/lib/freestanding/config"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${LIBCXX_HEADERS}>"
  "SHELL:-isystem ${CLANG_RESOURCES}/include"
  "SHELL:-isystem ${PROJECT_SOURCE_DIR}/lib/freestanding/include")
