# zp_write_tool_wrapper(<path> <content>): writes the shell script that a
# build step runs in place of a tool. Written only when its content changes:
# a build step reruns everything it made once its tool is newer.
function(zp_write_tool_wrapper path content)
  set(written "")
  if(EXISTS "${path}")
    file(READ "${path}" written)
  endif()
  if(NOT written STREQUAL content)
    file(WRITE "${path}" "${content}")
  endif()
  file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
