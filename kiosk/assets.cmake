# ZP_ASSET_FILES: every picture and font file of the kiosk's resource, each
# with its resource path (alias) "assets/...". Icons of the names the screens
# use come from @carbon/icons; three names map to the closest icon of the set.

set(zp_icon_names
  application arrow--left bare-metal-server caret--down caret--right checkmark--outline chevron--down close
  data--categorical data--error download email enterprise events--alt grid information launch
  license list--boxes locked notebook notification package phone query recently-viewed reset
  rocket search--locate search table-of-contents trash-can update-now user--settings version
  warning--alt)
set(zp_icon_aliases
  "reboot--hard=restart"
  "reboot--soft=reset--alt"
  "reset2=reset--alt")

set(ZP_ASSET_FILES)
function(zp_asset source alias)
  set_source_files_properties("${source}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
  set(ZP_ASSET_FILES ${ZP_ASSET_FILES} "${source}" PARENT_SCOPE)
endfunction()

set(zp_icons "${ZP_NODE_MODULES}/@carbon/icons/svg/32")
foreach(name ${zp_icon_names})
  zp_asset("${zp_icons}/${name}.svg" "assets/icons/${name}.svg")
endforeach()
# Aliased names are copied first: one source file takes only one alias.
foreach(pair ${zp_icon_aliases})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 carbon)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/assets/icons/${name}.svg")
  configure_file("${zp_icons}/${carbon}.svg" "${copy}" COPYONLY)
  zp_asset("${copy}" "assets/icons/${name}.svg")
endforeach()

# The font ships as WOFF; the program gets the TrueType files inside, which
# every platform's font database takes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(zp_fonts "${ZP_NODE_MODULES}/@ibm/plex-sans/fonts/complete/woff")
foreach(weight Regular Light Medium SemiBold Bold Italic)
  set(ttf "${CMAKE_CURRENT_BINARY_DIR}/assets/fonts/IBMPlexSans-${weight}.ttf")
  add_custom_command(OUTPUT "${ttf}"
    COMMAND Python3::Interpreter "${CMAKE_CURRENT_LIST_DIR}/assets/woff_to_sfnt.py"
            "${zp_fonts}/IBMPlexSans-${weight}.woff" "${ttf}"
    DEPENDS "${zp_fonts}/IBMPlexSans-${weight}.woff" "${CMAKE_CURRENT_LIST_DIR}/assets/woff_to_sfnt.py"
    VERBATIM)
  zp_asset("${ttf}" "assets/fonts/IBMPlexSans-${weight}.ttf")
endforeach()

zp_asset("${ZP_NODE_MODULES}/@carbon/icons/LICENSE" "assets/licenses/carbon-icons-LICENSE.txt")
zp_asset("${zp_fonts}/license.txt" "assets/licenses/ibm-plex-sans-OFL.txt")
# The libraries built into kiosk.exe, from the Debian source packages that
# scripts/install-deps.sh unpacks.
set(zp_deps "${PROJECT_SOURCE_DIR}/build/deps")
zp_asset("${zp_deps}/simdjson/LICENSE" "assets/licenses/simdjson-LICENSE.txt")
zp_asset("${zp_deps}/rapidjson/license.txt" "assets/licenses/rapidjson-LICENSE.txt")
zp_asset("${zp_deps}/zlib/LICENSE" "assets/licenses/zlib-LICENSE.txt")

foreach(image app_icon.jpg logo.svg tray-icon-dark.ico tray-icon-light.ico tray-icon-linux-dark.png
              tray-icon-linux-light.png tray-icon-macos.png)
  zp_asset("${CMAKE_CURRENT_LIST_DIR}/assets/images/${image}" "assets/images/${image}")
endforeach()
