# Runs AUTOMOC's moc through cmake/moc_cache.py, a cache of moc's output kept
# outside the checkout (~/.cache/zephrin-moc), as ccache keeps the compiler's:
# moc reads the Qt headers for every target of a fresh build folder, about a
# second and a half per test program. ZP_MOC_CACHE=OFF runs moc as it is.
option(ZP_MOC_CACHE "Run moc through a cache of its output" ON)

# Called where Qt is found: notes the moc that AUTOMOC would run.
function(zp_remember_moc)
  if(TARGET Qt6::moc)
    get_target_property(moc Qt6::moc LOCATION)
    set_property(GLOBAL PROPERTY ZP_MOC_EXECUTABLE "${moc}")
  endif()
endfunction()

function(zp_targets_in directory variable)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    zp_targets_in("${subdirectory}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${variable} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target exists: gives each AUTOMOC target the cached moc.
function(zp_use_moc_cache)
  get_property(moc GLOBAL PROPERTY ZP_MOC_EXECUTABLE)
  find_program(ZP_PYTHON3 python3)
  if(NOT ZP_MOC_CACHE OR NOT moc OR NOT ZP_PYTHON3)
    return()
  endif()
  set(wrapper "${CMAKE_BINARY_DIR}/moc-cache/moc")
  set(content
    "#!/bin/sh\nexec '${ZP_PYTHON3}' '${PROJECT_SOURCE_DIR}/cmake/moc_cache.py' '${PROJECT_SOURCE_DIR}' '${CMAKE_BINARY_DIR}' '${moc}' \"$@\"\n")
  set(written "")
  if(EXISTS "${wrapper}")
    file(READ "${wrapper}" written)
  endif()
  # Written only when it changes: AUTOMOC runs moc again for everything once
  # its moc is newer than moc's output.
  if(NOT written STREQUAL content)
    file(WRITE "${wrapper}" "${content}")
  endif()
  file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  zp_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${wrapper}")
    endif()
  endforeach()
endfunction()
