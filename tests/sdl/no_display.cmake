# Runs the desktop program where no display can be reached (no X11 or Wayland display, no video
# driver asked for by name) in an empty folder: it must report the display failure on standard
# error, open nothing else and end with exit code 0 at once, not play the show unseen.
# Called by CTest with -DSHOW=<program> -DFOLDER=<scratch folder>.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          SDL_AUDIODRIVER=dummy "${SHOW}"
  WORKING_DIRECTORY "${FOLDER}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 30)
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "exit: ${result}\nstderr: ${err}")
endif()
if(NOT err MATCHES "Error: Can't open DirectX 7 Or later")
  message(FATAL_ERROR "no display message on standard error: ${err}")
endif()
if(err MATCHES "Gift for Tamarisk")
  message(FATAL_ERROR "the opening message came after a failed start: ${err}")
endif()
file(GLOB left "${FOLDER}/*")
if(left)
  message(FATAL_ERROR "files were opened or made after the failed start: ${left}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
