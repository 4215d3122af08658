# qmlcachegen writes the C++ of a QML file with some declarations in the order
# of a seeded hash and of heap addresses, so each run writes a different file
# and ccache compiles it anew (4-6 s a file, about 80 s a build). Run with
# Qt's hash seed at 0 and without address randomisation, the same input gives
# the same output. ZP_STABLE_QMLCACHEGEN=OFF runs qmlcachegen as it is.
include(ToolWrapper)

option(ZP_STABLE_QMLCACHEGEN "Run qmlcachegen so that its output is reproducible" ON)

# zp_use_stable_qmlcachegen(<target>): called before the target's QML module
# is declared, which reads the qmlcachegen to use.
function(zp_use_stable_qmlcachegen target)
  if(NOT ZP_STABLE_QMLCACHEGEN OR NOT CMAKE_HOST_UNIX OR NOT TARGET Qt6::qmlcachegen)
    return()
  endif()
  find_program(ZP_SETARCH setarch)
  if(NOT ZP_SETARCH)
    return()
  endif()
  # Some containers refuse the personality change; then nothing is wrapped.
  execute_process(COMMAND "${ZP_SETARCH}" "${CMAKE_HOST_SYSTEM_PROCESSOR}" -R true RESULT_VARIABLE refused
    OUTPUT_QUIET ERROR_QUIET)
  if(refused)
    return()
  endif()
  get_target_property(qmlcachegen Qt6::qmlcachegen LOCATION)
  set(wrapper "${CMAKE_BINARY_DIR}/stable-qmlcachegen/qmlcachegen")
  zp_write_tool_wrapper("${wrapper}"
    "#!/bin/sh\nQT_HASH_SEED=0 exec '${ZP_SETARCH}' '${CMAKE_HOST_SYSTEM_PROCESSOR}' -R '${qmlcachegen}' \"$@\"\n")
  set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_EXECUTABLE "${wrapper}")
endfunction()
