# The Windows implementations of the host interfaces (thin Qt adapters over
# the Qt-free pieces in win32/), kiosk.exe and its deployed folder. Included
# from kiosk_ui.cmake; without Qt Quick the program is built without its window.

add_library(kiosk_host_windows STATIC
  src/services/desktop_open_url_service.cpp
  src/services/windows/crash_dump_folder.cpp
  src/services/windows/registry_colour_scheme.cpp
  src/services/windows/tray_theme_registry_watch.cpp
  src/services/windows/windows_desktop_host.cpp
  src/services/windows/windows_local_notifications_service.cpp
  src/services/windows/windows_platform_service.cpp
  src/services/windows/windows_running_applications_channel.cpp
  src/services/windows/windows_session_switch_channel.cpp
)
target_link_libraries(kiosk_host_windows PUBLIC kiosk_core kiosk_win32 crash_dump_win32 Qt6::Gui)

add_executable(kiosk WIN32 src/main.cpp assets/kiosk.rc)
set_source_files_properties(assets/kiosk.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/generated"
  OBJECT_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/kiosk.manifest;${CMAKE_BINARY_DIR}/generated/zp_version.h")
if(TARGET kiosk_ui)
  target_link_libraries(kiosk PRIVATE kiosk_ui kiosk_host_windows)
else()
  target_link_libraries(kiosk PRIVATE kiosk_host_windows Qt6::Widgets)
  target_compile_definitions(kiosk PRIVATE KIOSK_WITHOUT_WINDOW)
endif()
set_target_properties(kiosk PROPERTIES OUTPUT_NAME kiosk RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

# The runnable folder (deploy/kiosk) and the deliverable (deploy/kiosk-windows.zip).
set(kiosk_deploy_dir "${CMAKE_BINARY_DIR}/deploy")
add_custom_command(
  OUTPUT "${kiosk_deploy_dir}/kiosk-windows.zip"
  COMMAND "${CMAKE_COMMAND}" -E env "ZP_SIGN_THROWAWAY_DIR=${ZP_SIGN_THROWAWAY_DIR}"
          "${PROJECT_SOURCE_DIR}/scripts/deploy-kiosk-windows.sh" $<$<BOOL:${ZP_SIGN_WINDOWS}>:--sign>
          "$<TARGET_FILE:kiosk>" "${ZP_QT_WINDOWS_PREFIX}" "${kiosk_deploy_dir}"
  DEPENDS kiosk "${PROJECT_SOURCE_DIR}/scripts/deploy-kiosk-windows.sh" "${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh"
          assets/custom/settings.json
  COMMENT "Deploying kiosk.exe into ${kiosk_deploy_dir}"
  VERBATIM)
add_custom_target(kiosk_deploy ALL DEPENDS "${kiosk_deploy_dir}/kiosk-windows.zip")
