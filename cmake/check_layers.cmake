# The layer rule: a folder includes only itself and the folders below it. Two orders,
# both bottom-up: the headless core, and above all of it the window code. Runs at
# configure time over src/, and as a script:
#   cmake -DVORBEL_SRC=<src folder> -P cmake/check_layers.cmake
# which fails (exit code 1) naming every include that breaks the rule.

# The headless core; each folder's list is what it may include besides itself.
set(VORBEL_LAYER_platform)
set(VORBEL_LAYER_base        platform)
set(VORBEL_LAYER_model       platform base Sequencer32)   # the engine's boundary records
set(VORBEL_LAYER_Sequencer32 platform model)              # the event record only
set(VORBEL_LAYER_midi        platform base model Sequencer32)
set(VORBEL_LAYER_styles      platform base model)
set(VORBEL_LAYER_song        platform base model Sequencer32 midi styles)
set(VORBEL_LAYER_compose     platform base model Sequencer32 midi styles song)
set(VORBEL_LAYER_fileio      platform base model Sequencer32 midi styles song compose)
set(VORBEL_LAYER_legacy      platform base model Sequencer32 midi styles song compose fileio)
set(VORBEL_LAYER_document    platform base model Sequencer32 midi styles song compose fileio legacy)
set(VORBEL_LAYER_app         platform base model Sequencer32 midi styles song compose fileio legacy document)
set(VORBEL_LAYER_ORDER platform base model Sequencer32 midi styles song compose fileio legacy document app)

# The window code (wxWidgets): each folder includes itself and the window folders
# listed before it, and the headless core; the controls know no song, no document and
# no shell. A window folder missing here is refused.
set(VORBEL_WINDOW_ORDER
  ui                # foundation: command ids, artwork, help, engine messages, song window base, shell services
  controls          # the program's own controls, dialogs and the dialog builder
  styles/ui
  document/ui
  midi/ui
  compose/ui
  views/grid
  views/tracks
  views/eventlist
  views/measures
  views/pianoroll
  styleeditor
  app/ui)           # the composition root: application, frame, menus, document templates
set(VORBEL_WINDOW_CORE_controls platform base model Sequencer32 midi styles)
set(VORBEL_WINDOW_CORE_DEFAULT ${VORBEL_LAYER_ORDER})

# The window folder that holds a path (longest match), or "" when it is headless;
# "?" for window code outside every listed folder.
function(vorbel_window_folder path out)
  set(found "")
  foreach(folder ${VORBEL_WINDOW_ORDER})
    string(LENGTH "${folder}" n)
    string(LENGTH "${found}" m)
    if(path MATCHES "^${folder}/" AND n GREATER m)
      set(found "${folder}")
    endif()
  endforeach()
  if(found STREQUAL "" AND path MATCHES "(^|/)ui/|^(controls|views|styleeditor)/")
    set(found "?")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(vorbel_check_layers src_dir out_violations)
  set(bad)
  file(GLOB_RECURSE sources RELATIVE "${src_dir}" "${src_dir}/*.h" "${src_dir}/*.cpp")
  foreach(rel ${sources})
    string(REPLACE "/" ";" parts "${rel}")
    list(GET parts 0 folder)
    vorbel_window_folder("${rel}" window)
    if(window STREQUAL "?")
      list(APPEND bad "${rel}: window code in no folder of the window order")
      continue()
    endif()
    file(STRINGS "${src_dir}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    if(window STREQUAL "")
      list(FIND VORBEL_LAYER_ORDER "${folder}" known)
      if(known EQUAL -1)
        continue()
      endif()
      set(allowed ${folder} ${VORBEL_LAYER_${folder}})
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
        list(FIND allowed "${target}" ok)
        if(ok EQUAL -1 OR line MATCHES "\"[^\"]*/ui/")   # headless code never includes window code
          list(APPEND bad "${rel}: ${line}")
        endif()
      endforeach()
      continue()
    endif()
    list(FIND VORBEL_WINDOW_ORDER "${window}" own)
    if(DEFINED VORBEL_WINDOW_CORE_${window})
      set(core ${VORBEL_WINDOW_CORE_${window}})
    else()
      set(core ${VORBEL_WINDOW_CORE_DEFAULT})
    endif()
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
      vorbel_window_folder("${path}" target_window)
      if(target_window STREQUAL "")
        string(REGEX REPLACE "/.*" "" target "${path}")
        list(FIND core "${target}" ok)
      elseif(target_window STREQUAL "?")
        set(ok -1)
      else()
        list(FIND VORBEL_WINDOW_ORDER "${target_window}" index)
        if(index GREATER own)
          set(ok -1)
        else()
          set(ok ${index})
        endif()
      endif()
      if(ok EQUAL -1)
        list(APPEND bad "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${out_violations} "${bad}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT VORBEL_SRC)
    message(FATAL_ERROR "usage: cmake -DVORBEL_SRC=<src folder> -P check_layers.cmake")
  endif()
  get_filename_component(src_dir "${VORBEL_SRC}" ABSOLUTE)
  vorbel_check_layers("${src_dir}" violations)
  if(violations)
    string(REPLACE ";" "\n  " text "${violations}")
    message(FATAL_ERROR "Includes against the layer order:\n  ${text}")
  endif()
endif()
