# The three libraries that the images compile from source. ./dev fetches them; a variable each can name another copy.

set(THIRD_PARTY ${PROJECT_SOURCE_DIR}/build/third_party)
set(LODEPNG_DIR ${THIRD_PARTY}/lodepng CACHE PATH "Folder with lodepng.cpp")
set(QRCODEGEN_DIR ${THIRD_PARTY}/qrcodegen CACHE PATH "Folder with qrcodegen.c")
set(MINIZ_DIR ${THIRD_PARTY}/miniz CACHE PATH "Folder with miniz.c")

function(add_third_party name source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: run ./dev setup")
  endif()
  add_firmware_library(${name} SOURCES ${source} DEFINES ${ARGN})
  cmake_path(GET source PARENT_PATH folder)
  foreach(target ${name}.hosted ${name}.pe)
    target_include_directories(${target} SYSTEM PUBLIC ${folder})
    target_compile_options(${target} PRIVATE -w -DNDEBUG)
  endforeach()
endfunction()

add_third_party(lodepng ${LODEPNG_DIR}/lodepng.cpp
  LODEPNG_NO_COMPILE_DISK LODEPNG_NO_COMPILE_CPP LODEPNG_NO_COMPILE_ALLOCATORS LODEPNG_NO_COMPILE_CRC
  LODEPNG_NO_COMPILE_ANCILLARY_CHUNKS LODEPNG_NO_COMPILE_ERROR_TEXT)
add_third_party(qrcodegen ${QRCODEGEN_DIR}/qrcodegen.c)
add_third_party(miniz ${MINIZ_DIR}/miniz.c
  MINIZ_NO_STDIO MINIZ_NO_TIME MINIZ_NO_MALLOC MINIZ_NO_DEFLATE_APIS MINIZ_NO_ZLIB_APIS MINIZ_USE_UNALIGNED_LOADS_AND_STORES=0)
