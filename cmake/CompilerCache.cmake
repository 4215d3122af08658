# Compiles through ccache when it is installed, so that a fresh checkout on a
# machine that has built the project before compiles only what changed.
#
# The cache lives outside the checkout (ccache's own folder, ~/.cache/ccache
# unless CCACHE_DIR says otherwise) and holds compiler output only. Paths under
# the checkout are made relative and the debug information names the checkout
# as ".", so a clone at another path finds the same entries. ZP_CCACHE=OFF, or a
# launcher of the user's own, leaves the compiler alone.
option(ZP_CCACHE "Compile through ccache when it is installed" ON)

if(ZP_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
  find_program(ZP_CCACHE_PROGRAM ccache)
  if(ZP_CCACHE_PROGRAM)
    set(zp_ccache_launcher
      "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      # Generated headers can be written in the second their first user compiles.
      "CCACHE_SLOPPINESS=include_file_ctime,include_file_mtime"
      "${ZP_CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${zp_ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${zp_ccache_launcher})
    add_compile_options("-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.")
  endif()
endif()
