# The layer rule: a headless folder includes only itself and the folders below it.
# Window code (every ui/ folder, controls/, views/, styleeditor/) sits on top with the
# shell and may include anything. Runs at configure time over src/, and as a script:
#   cmake -DVORBEL_SRC=<src folder> -P cmake/check_layers.cmake
# which fails (exit code 1) naming every include that breaks the rule.

# Bottom-up; each folder's list is what it may include besides itself.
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

function(vorbel_check_layers src_dir out_violations)
  set(bad)
  file(GLOB_RECURSE sources RELATIVE "${src_dir}" "${src_dir}/*.h" "${src_dir}/*.cpp")
  foreach(rel ${sources})
    string(REPLACE "/" ";" parts "${rel}")
    list(GET parts 0 folder)
    list(FIND VORBEL_LAYER_ORDER "${folder}" known)
    if(known EQUAL -1 OR rel MATCHES "(^|/)ui/")
      continue()   # window code
    endif()
    set(allowed ${folder} ${VORBEL_LAYER_${folder}})
    file(STRINGS "${src_dir}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
      list(FIND allowed "${target}" ok)
      if(ok EQUAL -1 OR line MATCHES "\"[^\"]*/ui/")   # headless code never includes window code
        list(APPEND bad "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${out_violations} "${bad}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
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
