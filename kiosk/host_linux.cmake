# The Linux implementations of the host interfaces, and the kiosk program.
find_package(QCoro6 REQUIRED COMPONENTS DBus)
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus Positioning)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(kiosk_host_linux STATIC
  src/services/desktop_open_url_service.cpp
  src/services/linux/freedesktop_notifications_service.cpp
  src/services/linux/linux_desktop_host.cpp
  src/services/linux/linux_link_handler.cpp
  src/services/linux/linux_platform_service.cpp
  src/services/linux/qt_location_service.cpp
  src/services/linux/logind_session_watch.cpp
  src/services/linux/portal_colour_scheme.cpp
  src/services/linux/x11_running_applications_channel.cpp
)
target_link_libraries(kiosk_host_linux PUBLIC kiosk_core QCoro6::DBus Qt6::DBus Qt6::Gui Qt6::Positioning PkgConfig::XCB)

add_executable(kiosk src/main.cpp)
target_link_libraries(kiosk PRIVATE kiosk_ui kiosk_host_linux)
set_target_properties(kiosk PROPERTIES OUTPUT_NAME kiosk RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
