# simdjson, the fast reader of the daemon's fileset records. On Linux it is
# Debian's libsimdjson-dev. For Windows it is built here from the single-file
# sources of Debian's simdjson source package, which scripts/install-deps.sh
# unpacks into build/deps/simdjson.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(simdjson 3 CONFIG REQUIRED)
  return()
endif()

set(ZP_SIMDJSON_SOURCE "${PROJECT_SOURCE_DIR}/build/deps/simdjson/singleheader"
    CACHE PATH "simdjson's single-file sources (simdjson.h, simdjson.cpp)")
if(NOT EXISTS "${ZP_SIMDJSON_SOURCE}/simdjson.cpp")
  message(FATAL_ERROR "No simdjson sources in ${ZP_SIMDJSON_SOURCE}: run scripts/install-deps.sh")
endif()
add_library(simdjson_windows STATIC "${ZP_SIMDJSON_SOURCE}/simdjson.cpp")
target_include_directories(simdjson_windows SYSTEM PUBLIC "${ZP_SIMDJSON_SOURCE}")
# GCC does not align the stack for 32-byte AVX values on 64-bit Windows, so
# the AVX2 and AVX-512 kernels could fault there; the SSE4.2 kernel stays.
target_compile_definitions(simdjson_windows PUBLIC SIMDJSON_IMPLEMENTATION_HASWELL=0
                                                   SIMDJSON_IMPLEMENTATION_ICELAKE=0)
# Its own warnings are not ours to turn into errors.
target_compile_options(simdjson_windows PRIVATE -w)
add_library(simdjson::simdjson ALIAS simdjson_windows)
