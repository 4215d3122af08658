# zlib, the checksum and compression of the log archive: target zp_zlib. On
# Linux it is Debian's zlib1g-dev. Qt for Windows keeps its own zlib to itself,
# so for Windows the parts that compress are built here from Debian's zlib
# source package, which scripts/install-deps.sh unpacks into build/deps/zlib.
if(TARGET zp_zlib)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(ZLIB REQUIRED)
  add_library(zp_zlib INTERFACE)
  target_link_libraries(zp_zlib INTERFACE ZLIB::ZLIB)
  return()
endif()

set(ZP_ZLIB_SOURCE "${PROJECT_SOURCE_DIR}/build/deps/zlib"
    CACHE PATH "zlib's sources (zlib.h, deflate.c)")
if(NOT EXISTS "${ZP_ZLIB_SOURCE}/deflate.c")
  message(FATAL_ERROR "No zlib sources in ${ZP_ZLIB_SOURCE}: run scripts/install-deps.sh")
endif()
add_library(zp_zlib STATIC)
target_sources(zp_zlib PRIVATE
  "${ZP_ZLIB_SOURCE}/adler32.c"
  "${ZP_ZLIB_SOURCE}/crc32.c"
  "${ZP_ZLIB_SOURCE}/deflate.c"
  "${ZP_ZLIB_SOURCE}/trees.c"
  "${ZP_ZLIB_SOURCE}/zutil.c"
)
target_include_directories(zp_zlib SYSTEM PUBLIC "${ZP_ZLIB_SOURCE}")
# Its own warnings are not ours to turn into errors.
target_compile_options(zp_zlib PRIVATE -w)
