# cmake -DSRC=... -DDST=... -P CopyIfAbsent.cmake
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
