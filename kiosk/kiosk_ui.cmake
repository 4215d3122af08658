# The kiosk's user interface (kiosk_ui: themes, widgets, screens, navigation,
# localisation, assets), the host services of the platform (host_linux.cmake,
# host_windows.cmake) and the kiosk program. Included from kiosk/CMakeLists.txt.

# Branding settings and the application-usage, package and notification
# service interfaces are Qt Core only: they live in kiosk_core.
target_sources(kiosk_core PRIVATE
  src/models/hex_color.cpp
  src/models/ui_settings_model.cpp
  src/services/app_usage_service.cpp
  src/services/application_package_info_service.cpp
  src/services/system_colour_scheme.h
  src/kiosk_arguments.cpp
  src/start_up_guard.cpp
  src/verify_mode.cpp
)
target_compile_definitions(kiosk_core PUBLIC KIOSK_VERSION="${PROJECT_VERSION}")

# Assets from npm (pinned by package-lock.json) and our own images.
set(ZP_NODE_MODULES "${PROJECT_SOURCE_DIR}/node_modules")
if(NOT EXISTS "${ZP_NODE_MODULES}/@carbon/icons/svg/32" OR NOT EXISTS "${ZP_NODE_MODULES}/@ibm/plex-sans/fonts")
  message(FATAL_ERROR "Icons and font are missing: run scripts/install-deps.sh (npm ci)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/assets.cmake)

if(WIN32)
  find_package(Qt6 6.4 QUIET COMPONENTS Gui Qml Quick QuickControls2 Svg Widgets)
  # The translation tools are the build machine's.
  find_package(Qt6LinguistTools 6.4 REQUIRED PATHS "${QT_HOST_PATH_CMAKE_DIR}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT TARGET Qt6::Quick OR NOT TARGET Qt6::QuickControls2)
    # Without Qt Quick for Windows the program is its start-up and verify mode.
    message(STATUS "No Qt Quick for Windows: kiosk.exe is built without its window")
    include(${CMAKE_CURRENT_LIST_DIR}/host_windows.cmake)
    return()
  endif()
else()
  find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Qml Quick QuickControls2 Svg Widgets LinguistTools)
endif()

qt_add_library(kiosk_ui STATIC)
target_include_directories(kiosk_ui PUBLIC src gen_l10n)
# The generated QML type registrations include the headers by file name.
target_include_directories(kiosk_ui PRIVATE src/themes src/utils src/navigation src/screens src/screens/desktop_home
  src/screens/desktop_home/catalogue src/screens/desktop_home/dialogs src/screens/desktop_home/restart
  src/screens/desktop_home/notifications src/screens/desktop_home/invitations)
target_link_libraries(kiosk_ui PUBLIC kiosk_core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Svg Qt6::Widgets)
target_sources(kiosk_ui PRIVATE
  src/kiosk_ui.cpp
  gen_l10n/kiosk_texts.cpp
  gen_l10n/locale_resolution.cpp
  gen_l10n/translate.cpp
  src/screens/desktop_home/desktop_home_screen_state.cpp
  src/screens/desktop_home/desktop_home_session.cpp
  src/screens/desktop_home/restart/desktop_reboot_controller.cpp
  src/screens/desktop_home/restart/desktop_reboot_modal_state.cpp
  src/screens/desktop_home/restart/restart_reminder.cpp
  src/screens/desktop_home/notifications/notification_dialog_handle.cpp
  src/screens/desktop_home/notifications/notification_dialog_presenter.cpp
  src/screens/desktop_home/notifications/notification_dialogs.h
  src/screens/desktop_home/restart/running_applications_list_model.cpp
  src/screens/desktop_home/notifications/user_notifications_controller.cpp
  src/screens/desktop_home/invitations/invitation_check.cpp
  src/screens/desktop_home/invitations/vpp_invitations_controller.cpp
  src/screens/desktop_home/invitations/vpp_invites.cpp
  src/themes/custom_colors.cpp
  src/themes/desktop_system_tray.cpp
  src/themes/desktop_window_manager.cpp
  src/kiosk_app.cpp
  src/themes/kiosk_app_state.cpp
  src/themes/kiosk_theme.cpp
  src/themes/palette_colour_scheme.cpp
  src/themes/display_preferences.cpp
  src/models/kiosk_preferences.cpp
  src/themes/qt_tray_icon_backend.cpp
  src/themes/tray_icon_backend.h
  src/themes/window_options.cpp
  src/themes/window_resize.cpp
  src/navigation/navigation.cpp
  src/navigation/navigation_async.cpp
  src/widgets/icon_image_provider.cpp
  src/widgets/logo_image_provider.cpp
  src/widgets/logo_source.cpp
  src/widgets/raster_image_format.cpp
  src/widgets/received_icon.cpp
  src/widgets/received_icon_provider.cpp
)

set(kiosk_qml_files
  src/themes/KioskApp.qml
  src/widgets/CaptionBar.qml
  src/widgets/CaptionButton.qml
  src/widgets/WindowBorders.qml
  src/widgets/Logo.qml
  src/widgets/NoConnectionMessage.qml
  src/navigation/NavigatorView.qml
  src/navigation/RoutePicture.qml
  src/screens/desktop_home/DesktopHomeScreen.qml
  src/screens/desktop_home/restart/DesktopRebootModal.qml
  src/screens/desktop_home/restart/RunningApplicationsList.qml
  src/screens/desktop_home/notifications/NotificationDialog.qml
  src/screens/desktop_home/invitations/VppUserDialogButton.qml
  src/screens/desktop_home/invitations/DesktopVppUserDialog.qml
)
foreach(qml ${kiosk_qml_files})
  get_filename_component(qml_name ${qml} NAME)
  set_source_files_properties(${qml} PROPERTIES QT_RESOURCE_ALIAS ${qml_name})
endforeach()

zp_use_stable_qmlcachegen(kiosk_ui)
qt_add_qml_module(kiosk_ui
  URI Kiosk
  VERSION 1.0
  NO_PLUGIN
  OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Kiosk"
  QML_FILES ${kiosk_qml_files}
  SOURCES
    src/screens/desktop_home/desktop_home_screen_state.h
    src/screens/desktop_home/desktop_home_session.h
    src/screens/desktop_home/restart/desktop_reboot_controller.h
    src/screens/desktop_home/restart/desktop_reboot_modal_state.h
    src/screens/desktop_home/notifications/notification_dialog_handle.h
    src/screens/desktop_home/restart/running_applications_list_model.h
    src/screens/desktop_home/invitations/vpp_invites.h
    src/screens/desktop_home/catalogue/fileset_list_model.h
    src/screens/desktop_home/catalogue/category_list_model.h
    src/screens/desktop_home/dialogs/locked_device_modal_state.h
    src/widgets/multi_scrollbar_state.h
    src/utils/snack_bar_queue.h
    src/navigation/dialog_handle.h
    src/screens/check_connection.h
    src/themes/custom_colors.h
    src/themes/desktop_window_manager.h
    src/themes/kiosk_app_state.h
    src/themes/kiosk_theme.h
    src/navigation/navigation.h
)

include(${CMAKE_CURRENT_LIST_DIR}/catalogue.cmake)

qt_add_resources(kiosk_ui kiosk_assets PREFIX "/" FILES ${ZP_ASSET_FILES})

qt_add_translations(kiosk_ui
  TS_FILES gen_l10n/kiosk_de.ts gen_l10n/kiosk_fr.ts
  RESOURCE_PREFIX /i18n
  LUPDATE_OPTIONS -no-obsolete)

# The details and information pages.
include(${CMAKE_CURRENT_LIST_DIR}/screens.cmake)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/host_windows.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/host_linux.cmake)
endif()
