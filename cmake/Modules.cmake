# sidestunt_module(<folder> [DEPS <folder>...] [EXTERNAL <target>...])
#
# Makes one library target per folder (engine/math -> engine_math) from the
# .cpp files in it. Includes are written from the repository root
# ("engine/math/Vector3.h"), so the configure step checks every #include of
# the folder against the declared dependency closure: a wrong arrow fails the
# build instead of linking by accident.

set_property(GLOBAL PROPERTY SIDESTUNT_MODULES "")

function(_sidestunt_target_name out folder)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

function(sidestunt_module folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTERNAL" ${ARGN})
  _sidestunt_target_name(target "${folder}")

  # Dependency closure, for the include check.
  set(closure "${folder}")
  foreach(dep IN LISTS ARG_DEPS)
    get_property(dep_closure GLOBAL PROPERTY "SIDESTUNT_CLOSURE_${dep}")
    if(NOT DEFINED dep_closure OR dep_closure STREQUAL "")
      message(FATAL_ERROR "${folder}: dependency ${dep} must be declared before it")
    endif()
    list(APPEND closure ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY "SIDESTUNT_CLOSURE_${folder}" "${closure}")
  set_property(GLOBAL APPEND PROPERTY SIDESTUNT_MODULES "${folder}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  sidestunt_check_includes("${folder}" "${closure}" ${sources} ${headers})

  set(dep_targets "")
  foreach(dep IN LISTS ARG_DEPS)
    _sidestunt_target_name(dt "${dep}")
    list(APPEND dep_targets ${dt})
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${dep_targets} ${ARG_EXTERNAL})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${dep_targets} ${ARG_EXTERNAL})
  endif()
endfunction()

# Every quoted include that names a project folder must lie in the closure.
# Declared modules, every engine folder and every folder of the game order are
# checked (a folder declared later is caught too); other includes are external.
function(sidestunt_check_includes folder closure)
  get_property(modules GLOBAL PROPERTY SIDESTUNT_MODULES)
  get_property(game_order GLOBAL PROPERTY SIDESTUNT_GAME_ORDER)
  set(checked ${modules} engine ${game_order})
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      get_filename_component(inc_dir "${inc}" DIRECTORY)
      if(inc_dir STREQUAL "")
        continue()
      endif()
      set(allowed FALSE)
      foreach(mod IN LISTS closure)
        string(FIND "${inc_dir}/" "${mod}/" pos)
        if(pos EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        foreach(mod IN LISTS checked)
          string(FIND "${inc_dir}/" "${mod}/" pos)
          if(pos EQUAL 0)
            message(FATAL_ERROR "${file}: ${folder} may not include \"${inc}\" (not among its dependencies)")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endfunction()

# sidestunt_game_order(<folder>...)
#
# The game folders, bottom to top, chosen once (the README's layout shows the
# same line). Call it before any module, so that the engine's include check
# refuses game folders too. A game folder may depend only on folders below it;
# calls that go upward travel on events or on a small interface owned by the
# lower folder. `game` links every game folder, for the tests and tools.
function(sidestunt_game_order)
  set_property(GLOBAL PROPERTY SIDESTUNT_GAME_ORDER "${ARGN}")
  add_library(game INTERFACE)
endfunction()

# sidestunt_game_folder(<folder> [DEPS <lower game folder>...])
#
# One game folder as a module: it uses the engine modules listed in
# SIDESTUNT_GAME_ENGINE and the game folders it names, each of which must lie
# below it in the game order.
function(sidestunt_game_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_property(game_order GLOBAL PROPERTY SIDESTUNT_GAME_ORDER)
  list(FIND game_order "${folder}" own)
  if(own EQUAL -1)
    message(FATAL_ERROR "${folder} is not in the game order (${game_order})")
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    list(FIND game_order "${dep}" at)
    if(at EQUAL -1 OR NOT at LESS own)
      message(FATAL_ERROR "${folder} may not depend on ${dep}: only folders below it in the game order (${game_order})")
    endif()
  endforeach()
  sidestunt_module(${folder} DEPS ${ARG_DEPS} ${SIDESTUNT_GAME_ENGINE})
  _sidestunt_target_name(target "${folder}")
  target_link_libraries(game INTERFACE ${target})
endfunction()
