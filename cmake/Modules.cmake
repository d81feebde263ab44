# Firmware code is compiled twice from the same sources: for the hosted virtual board, and for PE32+ images.
#
#   add_driver(NAME [RUNTIME] SOURCES ... [LINK ...] [DEFINES ...] [HII file] [DEPENDS targets])
#   add_platform_module(...)       the same, for a module that is not a deliverable; APPLICATION makes it one
#   add_firmware_library(NAME SOURCES ... [LINK ...] [DEFINES ...] [DEPENDS targets])
#   module_sources(NAME files...)  more sources for any of these, from another folder
#   add_firmware_file(GUID file DEPENDS targets)   a raw section in the flash image's file volume
#
# LINK names firmware libraries; lib/ is always linked. HII is the module's package list. DEPENDS names the custom
# targets that generate headers (below GENERATED_DIR) or the HII file. The targets of a module are:
#
#   NAME           modules/NAME.so, which the hosted core loads
#   NAME.hosted    its code as an archive, for a test or benchmark to LINK; a library has this target too
#   NAME.image     emulated/NAME.efi, on the board models; for a driver also efi/NAME.efi, on real hardware

set(MODULE_DIR ${PROJECT_BINARY_DIR}/modules)
set(EMULATED_DIR ${PROJECT_BINARY_DIR}/emulated)
set(DELIVERABLE_DIR ${PROJECT_BINARY_DIR}/efi)
set(FLASH_IMAGE ${PROJECT_BINARY_DIR}/flash.bin)
set(DELIVERABLE_INPUTS ${PROJECT_BINARY_DIR}/deliverable_inputs.txt)
# What every image links besides its own archives.
set(IMAGE_ARCHIVES entry freestanding)
file(MAKE_DIRECTORY ${EMULATED_DIR} ${DELIVERABLE_DIR})

add_custom_target(modules)        # every hosted module
add_custom_target(images ALL)     # every image
add_custom_target(deliverables)   # the images that go on a board

# Adds every sub-folder that has a CMakeLists.txt, looking through those that have none.
function(add_subdirectories)
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt */*/CMakeLists.txt */*/*/CMakeLists.txt)
  list(FILTER lists EXCLUDE REGEX "^(build|\\.)")
  list(TRANSFORM lists REPLACE "/CMakeLists.txt$" "")
  list(SORT lists)
  foreach(folder IN LISTS lists)
    get_property(added GLOBAL PROPERTY ADDED_FOLDERS)
    if(NOT ${CMAKE_CURRENT_SOURCE_DIR}/${folder} IN_LIST added)
      set_property(GLOBAL APPEND PROPERTY ADDED_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

function(add_firmware_library name)
  cmake_parse_arguments(arg "" "" "SOURCES;LINK;DEFINES;DEPENDS" ${ARGN})
  set(options_hosted host_options)
  set(options_pe image_options)
  foreach(side hosted pe)
    add_library(${name}.${side} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
    list(TRANSFORM arg_LINK APPEND .${side} OUTPUT_VARIABLE libraries)
    target_link_libraries(${name}.${side} PUBLIC ${options_${side}} ${libraries})
    target_compile_options(${name}.${side} PRIVATE "${FIRMWARE_OPTIONS}")
    target_compile_definitions(${name}.${side} PUBLIC ${arg_DEFINES})
    set_target_properties(${name}.${side} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
    if(arg_DEPENDS)
      add_dependencies(${name}.${side} ${arg_DEPENDS})
    endif()
  endforeach()
  set_target_properties(${name}.pe PROPERTIES EXPORT_COMPILE_COMMANDS OFF)
endfunction()

function(module_sources name)
  target_sources(${name}.hosted PRIVATE ${ARGN})
  target_sources(${name}.pe PRIVATE ${ARGN})
endfunction()

function(_link_image output subsystem resource)
  set(archives ${ARGN} ${IMAGE_ARCHIVES})
  list(TRANSFORM archives APPEND .pe)
  list(TRANSFORM archives REPLACE ".+" "$<TARGET_FILE:\\0>" OUTPUT_VARIABLE files)
  add_custom_command(OUTPUT ${output} DEPENDS ${archives} ${resource}
    COMMAND ${CMAKE_CXX_LINKER_LAUNCHER} ${LLD_LINK} /nodefaultlib /machine:x64 /subsystem:${subsystem} /entry:EfiModuleEntry
            /base:0 /opt:ref /brepro /out:${output} ${files} ${resource})
endfunction()

function(_add_module name deliverable)
  cmake_parse_arguments(arg "RUNTIME;APPLICATION" "HII" "SOURCES;LINK;DEFINES;DEPENDS" ${ARGN})
  add_firmware_library(${name} SOURCES ${arg_SOURCES} LINK ${arg_LINK} lib DEFINES ${arg_DEFINES} DEPENDS ${arg_DEPENDS})

  add_library(${name} MODULE)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,entry.hosted>" ${name}.hosted lib_virtual.hosted)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/lib/hosted_module.S)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${MODULE_DIR} LINKER_LANGUAGE CXX)
  add_dependencies(modules ${name})

  set(resource "")
  if(arg_HII)
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
    add_custom_command(OUTPUT ${resource} DEPENDS ${arg_HII} ${PROJECT_SOURCE_DIR}/tools/hii_resource.py
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/hii_resource.py ${arg_HII} ${resource})
    set(hosted_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_hii.S)
    file(CONFIGURE OUTPUT ${hosted_source} CONTENT "#define HII_FILE \"${arg_HII}\"\n#include \"lib/hosted_module.S\"\n")
    set_source_files_properties(${hosted_source} PROPERTIES OBJECT_DEPENDS ${arg_HII})
    target_sources(${name} PRIVATE ${hosted_source})
  endif()

  set(subsystem efi_boot_service_driver)
  if(arg_RUNTIME)
    set(subsystem efi_runtime_driver)
  elseif(arg_APPLICATION)
    set(subsystem efi_application)
  endif()
  set(images ${EMULATED_DIR}/${name}.efi)
  _link_image(${images} ${subsystem} "${resource}" ${name} ${arg_LINK} lib lib_virtual)
  if(deliverable)
    list(APPEND images ${DELIVERABLE_DIR}/${name}.efi)
    set_property(GLOBAL APPEND PROPERTY DELIVERABLES ${name})
    set_property(GLOBAL PROPERTY ${name}_ARCHIVES ${name} ${arg_LINK} lib lib_firmware ${IMAGE_ARCHIVES})
    _link_image(${DELIVERABLE_DIR}/${name}.efi ${subsystem} "${resource}" ${name} ${arg_LINK} lib lib_firmware)
  endif()
  add_custom_target(${name}.image DEPENDS ${images})
  add_dependencies(${name}.image ${name}.pe ${arg_DEPENDS})
  add_dependencies(${name} ${name}.hosted ${arg_DEPENDS})
  add_dependencies(images ${name}.image)
  if(deliverable)
    add_dependencies(deliverables ${name}.image)
  endif()
endfunction()

function(add_driver name)
  _add_module(${name} TRUE ${ARGN})
endfunction()

function(add_platform_module name)
  _add_module(${name} FALSE ${ARGN})
endfunction()

# Lists in DELIVERABLE_INPUTS, once every folder has added its drivers, the archives that each deliverable is linked
# from, a line an archive: the deliverable, the archive, the archive's folder and its sources separated by ";".
function(write_deliverable_inputs)
  get_property(deliverables GLOBAL PROPERTY DELIVERABLES)
  set(lines "")
  foreach(name IN LISTS deliverables)
    get_property(archives GLOBAL PROPERTY ${name}_ARCHIVES)
    foreach(archive IN LISTS archives)
      set(target ${archive}.pe)
      string(APPEND lines "${name}\t${archive}\t$<TARGET_PROPERTY:${target},SOURCE_DIR>\t"
                          "$<JOIN:$<TARGET_PROPERTY:${target},SOURCES>,;>\n")
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${DELIVERABLE_INPUTS} CONTENT "${lines}")
endfunction()

function(add_firmware_file guid file)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FIRMWARE_FILES --file ${guid} ${file})
  set_property(GLOBAL APPEND PROPERTY FIRMWARE_FILE_INPUTS ${file} ${arg_DEPENDS})
endfunction()

# The board's first flash content, and the next release on its stick, once every folder has named its files.
function(add_flash_image)
  get_property(files GLOBAL PROPERTY FIRMWARE_FILES)
  get_property(inputs GLOBAL PROPERTY FIRMWARE_FILE_INPUTS)
  set(tool ${PROJECT_SOURCE_DIR}/tools/flash_image.py)
  set(headers ${PROJECT_SOURCE_DIR}/platform/board/flash_layout.h ${PROJECT_SOURCE_DIR}/include/record/fw_image.h
    ${PROJECT_SOURCE_DIR}/nvram/store/store_frame.h)
  set(build Python3::Interpreter ${tool} --headers ${headers} ${files})
  add_custom_command(OUTPUT ${FLASH_IMAGE} DEPENDS ${tool} ${headers} ${inputs}
    COMMAND ${build} --release 4 --date 2026-02-06 --output ${FLASH_IMAGE})
  add_custom_target(flash_image ALL DEPENDS ${FLASH_IMAGE})

  set(update ${PROJECT_BINARY_DIR}/stick/BRONTELLAPRIME.F5.zip)
  add_custom_command(OUTPUT ${update} DEPENDS ${tool} ${headers} ${inputs}
    COMMAND ${build} --release 5 --date 2026-03-12 --output ${update})
  add_custom_target(stick_image ALL DEPENDS ${update})
endfunction()
