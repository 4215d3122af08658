# The Windows programs carry line tables (-g1) so that the functions of a
# crash dump can be named. What ships is stripped; the unstripped programs
# are kept in deploy/symbols/ of the MinGW build, to be read with
#   x86_64-w64-mingw32-addr2line -f -C -e deploy/symbols/<program>.exe <address>
if(CMAKE_CROSSCOMPILING)
  add_compile_options(-g1)
endif()

set(ZP_SYMBOLS_DIR "${CMAKE_BINARY_DIR}/deploy/symbols")

# zp_deploy_stripped(target destination [symbols]): after each link the
# program is copied stripped into `destination` and unstripped into `symbols`
# (by default deploy/symbols/).
function(zp_deploy_stripped target destination)
  if(NOT CMAKE_CROSSCOMPILING)
    return()
  endif()
  set(symbols "${ZP_SYMBOLS_DIR}")
  if(ARGC GREATER 2)
    set(symbols "${ARGV2}")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${symbols}" "${destination}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${target}>" "${symbols}/$<TARGET_FILE_NAME:${target}>"
    COMMAND x86_64-w64-mingw32-strip --strip-all -o "${destination}/$<TARGET_FILE_NAME:${target}>"
            "$<TARGET_FILE:${target}>"
    VERBATIM)
endfunction()
