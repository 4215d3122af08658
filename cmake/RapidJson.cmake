# RapidJSON, the writer of the kiosk's JSON texts; header-only. On Linux it is
# Debian's rapidjson-dev. For Windows its headers come from Debian's rapidjson
# source package, patched as Debian patches it, which scripts/install-deps.sh
# unpacks into build/deps/rapidjson.
if(TARGET rapidjson::rapidjson)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  set(ZP_RAPIDJSON_INCLUDE "${PROJECT_SOURCE_DIR}/build/deps/rapidjson/include"
      CACHE PATH "RapidJSON's include folder (rapidjson/writer.h)")
  if(NOT EXISTS "${ZP_RAPIDJSON_INCLUDE}/rapidjson/writer.h")
    message(FATAL_ERROR "No RapidJSON headers in ${ZP_RAPIDJSON_INCLUDE}: run scripts/install-deps.sh")
  endif()
else()
  find_package(RapidJSON CONFIG REQUIRED)
  set(ZP_RAPIDJSON_INCLUDE "${RAPIDJSON_INCLUDE_DIRS}")
endif()
add_library(zp_rapidjson INTERFACE)
target_include_directories(zp_rapidjson SYSTEM INTERFACE "${ZP_RAPIDJSON_INCLUDE}")
add_library(rapidjson::rapidjson ALIAS zp_rapidjson)
