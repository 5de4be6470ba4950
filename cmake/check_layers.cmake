# The layer rule: a folder includes only itself and the folders below it. The sources
# lie in two halves, both ordered bottom-up: the headless core under src/core/ and, above
# all of it, the window code under src/gui/. Runs at configure time over src/, and as a
# script:
#   cmake -DVORBEL_SRC=<src folder> -P cmake/check_layers.cmake
# which fails (exit code 1) naming every include that breaks the rule.

# The headless core (src/core/<folder>); each folder's list is what it may include besides itself.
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
set(VORBEL_LAYER_grid         platform base model Sequencer32 midi styles song compose fileio legacy document)   # the grids of the tracks and event list windows
set(VORBEL_LAYER_measures     platform base model Sequencer32 midi styles song compose fileio legacy document grid)   # the chord sheet, its printing and the chord voicings
set(VORBEL_LAYER_styleeditor  platform base model Sequencer32 midi styles song compose fileio legacy document grid measures)   # the style editor's pages and tree
set(VORBEL_LAYER_pianoroll    platform base model Sequencer32 midi styles song compose fileio legacy document grid measures styleeditor)   # the piano roll, also the style editor's riff page
set(VORBEL_LAYER_mixingboard  platform base model Sequencer32 midi styles song compose fileio legacy document grid measures styleeditor pianoroll)   # the style editor's mixing board
set(VORBEL_LAYER_stylebuilder platform base model Sequencer32 midi styles song compose fileio legacy document grid measures styleeditor pianoroll mixingboard)   # the Style Builder and MIDI To Style
set(VORBEL_LAYER_app          platform base model Sequencer32 midi styles song compose fileio legacy document grid measures styleeditor pianoroll mixingboard stylebuilder)   # the shell's start-up steps
set(VORBEL_LAYER_ORDER platform base model Sequencer32 midi styles song compose fileio legacy document grid measures styleeditor pianoroll mixingboard stylebuilder app)

# The window code (src/gui/<folder>, wxWidgets): each folder includes itself, the window
# folders listed before it and the headless core; the controls know no song, no
# document and no shell. Where a window folder serves the area of a core folder it has
# that folder's name.
set(VORBEL_WINDOW_ORDER
  base              # foundation: command ids, artwork, help, engine messages, song window base, shell services
  controls          # the program's own controls, dialogs and the dialog builder
  styles
  document
  midi
  compose
  grid
  tracks
  eventlist
  measures
  pianoroll
  mixingboard
  styleeditor       # the style editor and the Style Builder it opens
  app)              # the composition root: application, frame, menus, document templates
set(VORBEL_WINDOW_CORE_controls platform base model Sequencer32 midi styles)
set(VORBEL_WINDOW_CORE_DEFAULT ${VORBEL_LAYER_ORDER})

# The half ("core" or "gui") and the folder of a path below src/, e.g. "gui/tracks/x.h"
# -> gui;tracks. A path outside both halves gives an empty half.
function(vorbel_path_folder path out_half out_folder)
  set(half "")
  set(folder "")
  if(path MATCHES "^(core|gui)/([^/]+)/")
    set(half "${CMAKE_MATCH_1}")
    set(folder "${CMAKE_MATCH_2}")
  endif()
  set(${out_half} "${half}" PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

function(vorbel_check_layers src_dir out_violations)
  set(bad)
  file(GLOB_RECURSE sources RELATIVE "${src_dir}" "${src_dir}/*.h" "${src_dir}/*.cpp")
  foreach(rel ${sources})
    vorbel_path_folder("${rel}" half folder)
    if(half STREQUAL "core")
      list(FIND VORBEL_LAYER_ORDER "${folder}" own)
      if(own EQUAL -1)
        list(APPEND bad "${rel}: a core folder outside the order")
        continue()
      endif()
      if(rel MATCHES "(^|/)ui/")
        list(APPEND bad "${rel}: window code in the core")
        continue()
      endif()
      set(allowed ${folder} ${VORBEL_LAYER_${folder}})
    elseif(half STREQUAL "gui")
      list(FIND VORBEL_WINDOW_ORDER "${folder}" own)
      if(own EQUAL -1)
        list(APPEND bad "${rel}: window code in no folder of the window order")
        continue()
      endif()
      if(DEFINED VORBEL_WINDOW_CORE_${folder})
        set(allowed ${VORBEL_WINDOW_CORE_${folder}})
      else()
        set(allowed ${VORBEL_WINDOW_CORE_DEFAULT})
      endif()
    else()
      list(APPEND bad "${rel}: neither in core/ nor in gui/")
      continue()
    endif()
    if(half STREQUAL "core")   # the toolkit is window code, whatever folder holds it
      file(STRINGS "${src_dir}/${rel}" toolkit REGEX "^[ \t]*#[ \t]*include[ \t]*<wx/")
      foreach(line ${toolkit})
        list(APPEND bad "${rel}: ${line}: window code in the core")
      endforeach()
    endif()
    file(STRINGS "${src_dir}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
      vorbel_path_folder("${path}" target_half target)
      set(ok FALSE)
      if(target_half STREQUAL "core")
        list(FIND allowed "${target}" found)
        if(NOT found EQUAL -1 OR (half STREQUAL "core" AND target STREQUAL folder))
          set(ok TRUE)
        endif()
      elseif(target_half STREQUAL "gui" AND half STREQUAL "gui")   # the core never includes window code
        list(FIND VORBEL_WINDOW_ORDER "${target}" index)
        if(NOT index EQUAL -1 AND NOT index GREATER own)
          set(ok TRUE)
        endif()
      endif()
      if(NOT ok)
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
