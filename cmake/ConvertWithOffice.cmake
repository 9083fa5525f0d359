# Converts one document with the installed office, as a build step:
#   cmake -DSOFFICE=... -DSRC=... -DDST=... -DFILTER=... -DWORK=... -P ConvertWithOffice.cmake
# The office runs with a profile of its own under WORK (never the user's) and
# ends when the conversion is done. It sees only ASCII file names, whatever
# the build's locale; the result is copied to DST afterwards.
foreach(var SOFFICE SRC DST FILTER WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ConvertWithOffice: ${var} is not set")
  endif()
endforeach()

get_filename_component(src_ext "${SRC}" LAST_EXT)
get_filename_component(dst_ext "${DST}" LAST_EXT)
string(SUBSTRING "${dst_ext}" 1 -1 format)
file(REMOVE_RECURSE "${WORK}/out")
file(MAKE_DIRECTORY "${WORK}/out")
file(COPY_FILE "${SRC}" "${WORK}/source${src_ext}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
          "${SOFFICE}" --headless --invisible --norestore --nologo --nolockcheck
          "-env:UserInstallation=file://${WORK}/profile"
          --convert-to "${format}:${FILTER}" --outdir "${WORK}/out" "${WORK}/source${src_ext}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 180)
if(NOT EXISTS "${WORK}/out/source${dst_ext}")
  message(FATAL_ERROR "The office did not convert ${SRC} (${result}): ${output}")
endif()
# Nothing else need have made the destination's folder yet (the order of
# build steps is the generator's).
get_filename_component(dst_dir "${DST}" DIRECTORY)
file(MAKE_DIRECTORY "${dst_dir}")
file(COPY_FILE "${WORK}/out/source${dst_ext}" "${DST}")
