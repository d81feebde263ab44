# add_string_package(NAME GUID guid [PREFIX STR_] [BASE number] FILES en-US.strings translations...)
#
# Compiles *.strings files (tools/string_package.py describes them) into an HII package list, whose path it leaves in
# NAME_PACKAGE, and the header "NAME_ids.h". A module names them as: HII ${NAME_PACKAGE} DEPENDS NAME.
include_guard()

function(add_string_package name)
  cmake_parse_arguments(arg "" "GUID;PREFIX;BASE" "FILES" ${ARGN})
  set(tool ${PROJECT_SOURCE_DIR}/tools/string_package.py)
  set(package ${GENERATED_DIR}/${name}.hii)
  set(header ${GENERATED_DIR}/${name}_ids.h)
  list(TRANSFORM arg_PREFIX PREPEND --prefix=)
  list(TRANSFORM arg_BASE PREPEND --base=)
  add_custom_command(OUTPUT ${package} ${header} DEPENDS ${tool} ${PROJECT_SOURCE_DIR}/tools/hii_package.py ${arg_FILES}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMAND Python3::Interpreter ${tool} --guid ${arg_GUID} ${arg_PREFIX} ${arg_BASE} --header ${header}
            --binary ${package} ${arg_FILES})
  add_custom_target(${name} DEPENDS ${package} ${header})
  set(${name}_PACKAGE ${package} PARENT_SCOPE)
endfunction()
