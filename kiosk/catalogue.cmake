# The catalogue: home screen, category tree, search and filters, fileset
# actions, status reporting and the shared display elements. Included from
# kiosk_ui.cmake after the kiosk_ui target exists.

# Pure logic: Qt Core only.
target_sources(kiosk_core PRIVATE
  src/utils/subscribers_utils.cpp
  src/screens/desktop_home/catalogue/search_and_filter.cpp
  src/screens/desktop_home/catalogue/fileset_filters.cpp
  src/utils/debounce.cpp
  src/screens/desktop_home/catalogue/problem_messages.cpp
  src/screens/desktop_home/catalogue/fileset_report.cpp
  src/utils/message_template.cpp
  src/navigation/deep_link.cpp
  src/utils/html_character_reference.cpp
  src/utils/html_sanitizer.cpp
  src/utils/html_text.cpp
  src/screens/desktop_home/catalogue/fileset_categories.cpp
  src/screens/desktop_home/catalogue/fileset_action_status.cpp
)

target_include_directories(kiosk_ui PRIVATE src/widgets)
target_sources(kiosk_ui PRIVATE
  src/utils/snack_bar_queue.h
  src/utils/snack_bar_queue.cpp
  src/navigation/dialog_handle.h
  src/navigation/dialog_handle.cpp
  src/screens/check_connection.h
  src/screens/check_connection.cpp
  src/screens/desktop_home/catalogue/fileset_status_reporter.cpp
  src/screens/desktop_home/catalogue/fileset_list_model.h
  src/screens/desktop_home/catalogue/fileset_list_model.cpp
  src/screens/desktop_home/catalogue/category_list_model.h
  src/screens/desktop_home/catalogue/category_list_model.cpp
  src/screens/desktop_home/catalogue/catalogue_state.h
  src/screens/desktop_home/catalogue/catalogue_state.cpp
  src/screens/desktop_home/catalogue/fileset_actions.h
  src/screens/desktop_home/catalogue/fileset_actions.cpp
  src/screens/desktop_home/dialogs/locked_device_modal_state.h
  src/screens/desktop_home/dialogs/locked_device_modal_state.cpp
  src/screens/desktop_home/dialogs/locked_device_modal.h
  src/screens/desktop_home/dialogs/locked_device_modal.cpp
  src/widgets/multi_scrollbar_state.h
  src/widgets/multi_scrollbar_state.cpp
)

set(catalogue_qml_files
  src/widgets/BorderedBox.qml
  src/widgets/ColumnGrid.qml
  src/widgets/CustomNetworkImage.qml
  src/widgets/CustomScrollbar.qml
  src/widgets/DialogTitle.qml
  src/widgets/ElevatedBox.qml
  src/widgets/FocusRing.qml
  src/widgets/FailedToLoadData.qml
  src/widgets/IconButton.qml
  src/widgets/LoadingContainer.qml
  src/widgets/MultiScrollbar.qml
  src/widgets/OverflowingText.qml
  src/widgets/ShimmerWrapper.qml
  src/widgets/TextLink.qml
  src/widgets/TooltipWrapper.qml
  src/screens/desktop_home/catalogue/CategoryLabel.qml
  src/screens/desktop_home/dialogs/ConfirmUninstallDialog.qml
  src/screens/desktop_home/dialogs/ConnectionErrorModal.qml
  src/screens/desktop_home/catalogue/DesktopCategoryAccordion.qml
  src/screens/desktop_home/DesktopHomeSidebar.qml
  src/screens/desktop_home/dialogs/DesktopLockedDeviceModalContent.qml
  src/screens/desktop_home/DesktopTopBar.qml
  src/screens/desktop_home/dialogs/DialogButton.qml
  src/screens/desktop_home/dialogs/DialogFrame.qml
  src/screens/desktop_home/catalogue/FilesetAction.qml
  src/screens/desktop_home/catalogue/FilesetActions.qml
  src/screens/desktop_home/catalogue/FilesetItem.qml
  src/screens/desktop_home/catalogue/FilesetsList.qml
  src/screens/desktop_home/catalogue/FilterDropDown.qml
  src/screens/desktop_home/HintIcon.qml
  src/screens/desktop_home/dialogs/InstallationFailedModal.qml
  src/screens/desktop_home/SearchField.qml
  src/screens/desktop_home/catalogue/SidebarEntry.qml
  src/screens/desktop_home/SnackBarHost.qml
  src/screens/desktop_home/catalogue/SplitButton.qml
  src/screens/desktop_home/dialogs/VppLicenseNeededModal.qml
)
foreach(qml ${catalogue_qml_files})
  get_filename_component(qml_name ${qml} NAME)
  # Compiled at run time: keeps rebuilds on this slow shared machine short.
  set_source_files_properties(${qml} PROPERTIES QT_RESOURCE_ALIAS ${qml_name} QT_QML_SKIP_CACHEGEN TRUE)
endforeach()
qt_target_qml_sources(kiosk_ui QML_FILES ${catalogue_qml_files})
