# Links with LLVM's lld when it is installed: once the compiler cache serves
# the objects, linking the test programs is most of a build, and lld links
# them several times faster than the system linker. ZP_LLD=OFF keeps the
# system linker; the Windows (MinGW) build always does.
option(ZP_LLD "Link with lld when it is installed" ON)

if(ZP_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CROSSCOMPILING)
  find_program(ZP_LLD_PROGRAM ld.lld)
  if(ZP_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
