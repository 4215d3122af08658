# Cross toolchain for 64-bit Windows with the posix thread model
# (std::mutex and std::condition_variable need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Self-contained executables: the launcher must run before any runtime is installed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Qt for Windows, when there is one: ZP_QT_WINDOWS names its prefix, else the
# copy that scripts/qt-windows.sh unpacks into build/qt-windows. Its host tools
# (moc, rcc, qmlcachegen ...) are the build machine's Qt of the same version.
if(DEFINED ENV{ZP_QT_WINDOWS} AND NOT "$ENV{ZP_QT_WINDOWS}" STREQUAL "")
  set(ZP_QT_WINDOWS_PREFIX "$ENV{ZP_QT_WINDOWS}")
else()
  get_filename_component(ZP_QT_WINDOWS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/qt-windows/qt6-mingw" ABSOLUTE)
endif()
if(EXISTS "${ZP_QT_WINDOWS_PREFIX}/lib/cmake/Qt6/Qt6Config.cmake")
  list(PREPEND CMAKE_FIND_ROOT_PATH "${ZP_QT_WINDOWS_PREFIX}")
  list(PREPEND CMAKE_PREFIX_PATH "${ZP_QT_WINDOWS_PREFIX}/lib/cmake")
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  set(QT_HOST_PATH "/usr" CACHE PATH "Host Qt of the same version as the Windows Qt")
  set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH "")
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZP_QT_WINDOWS_PREFIX)
endif()
