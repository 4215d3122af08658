# The fileset details and information pages. Included from kiosk_ui.cmake
# after the kiosk_ui target exists.

# Pure rules of the pages: Qt Core only.
target_sources(kiosk_core PRIVATE
  src/screens/desktop_fileset_details/fileset_description.cpp
  src/screens/desktop_fileset_details/fileset_status_badges.cpp
  src/screens/desktop_information/information_tables.cpp
)

target_include_directories(kiosk_ui PRIVATE src/screens/desktop_fileset_details src/screens/desktop_information)
target_sources(kiosk_ui PRIVATE
  src/screens/screen_services.h
  src/screens/screen_services.cpp
  src/screens/desktop_fileset_details/desktop_fileset_details_screen_state.h
  src/screens/desktop_fileset_details/desktop_fileset_details_screen_state.cpp
  src/screens/desktop_information/desktop_information_screen_state.h
  src/screens/desktop_information/desktop_information_screen_state.cpp
  src/screens/desktop_information/verify_button_state.h
  src/screens/desktop_information/verify_button_state.cpp
  src/screens/desktop_information/collect_logs_button_state.h
  src/screens/desktop_information/collect_logs_button_state.cpp
)

set(screens_qml_files
  src/screens/desktop_fileset_details/DesktopFilesetDetailsScreen.qml
  src/screens/desktop_fileset_details/DetailsTopBar.qml
  src/screens/desktop_fileset_details/FilesetDetails.qml
  src/screens/desktop_fileset_details/StatusBadge.qml
  src/screens/desktop_fileset_details/OutlinedActionButton.qml
  src/screens/desktop_information/DesktopInformationScreen.qml
  src/screens/desktop_information/DesktopInformationTable.qml
  src/screens/desktop_information/DesktopCompanyInformation.qml
  src/screens/desktop_information/DesktopFooter.qml
  src/screens/desktop_information/VerifyButton.qml
  src/screens/desktop_information/CollectLogsButton.qml
  src/screens/desktop_information/BackButton.qml
)
foreach(qml ${screens_qml_files})
  get_filename_component(qml_name ${qml} NAME)
  set_source_files_properties(${qml} PROPERTIES QT_RESOURCE_ALIAS ${qml_name})
endforeach()
qt_target_qml_sources(kiosk_ui QML_FILES ${screens_qml_files})
