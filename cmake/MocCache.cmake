# Runs AUTOMOC's moc through cmake/moc_cache.py, a cache of moc's output kept
# outside the checkout (~/.cache/zephrin-moc), as ccache keeps the compiler's:
# moc reads the Qt headers for every target of a fresh build folder, about a
# second and a half per test program. ZP_MOC_CACHE=OFF runs moc as it is.
include(ToolWrapper)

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
  # The interpreter itself: a version manager's python3 is often a shell
  # script that costs more than a cache hit (0.4 s against 0.04 s).
  execute_process(COMMAND "${ZP_PYTHON3}" -c "import sys; print(sys.executable)"
    OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS "${python}")
    set(python "${ZP_PYTHON3}")
  endif()
  set(wrapper "${CMAKE_BINARY_DIR}/moc-cache/moc")
  set(content
    "#!/bin/sh\nexec '${python}' '${PROJECT_SOURCE_DIR}/cmake/moc_cache.py' '${PROJECT_SOURCE_DIR}' '${CMAKE_BINARY_DIR}' '${moc}' \"$@\"\n")
  zp_write_tool_wrapper("${wrapper}" "${content}")
  zp_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${wrapper}")
    endif()
  endforeach()
endfunction()
