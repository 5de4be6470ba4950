# Copies the shipped default data files into the build tree's data folder, but only
# those that are not there yet: the program writes its settings and tables into the
# same folder, and a rebuild must never overwrite what the user saved.
file(GLOB_RECURSE defaults RELATIVE "${SRC}" "${SRC}/*")
foreach(rel ${defaults})
  if(NOT EXISTS "${DST}/${rel}")
    get_filename_component(dir "${DST}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SRC}/${rel}" "${DST}/${rel}")
  endif()
endforeach()
