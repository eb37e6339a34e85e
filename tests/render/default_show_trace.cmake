# Plays the whole default show headless (at most 60,000 frames; it lasts about 54,000) and checks
# the order of its events in the trace:
#   cmake -DRENDER=<giftshow-render> -DSHOW=<show folder> -P default_show_trace.cmake
# EMULATOR: what runs a cross-built program here, its words joined by "|" (empty for native builds).
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${RENDER} --seed 7 --trace --frames 60000
                WORKING_DIRECTORY ${SHOW}
                OUTPUT_VARIABLE trace ERROR_VARIABLE messages RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "giftshow-render exited with ${rc}: ${messages}")
endif()

# The events in the order the show must bring them, each after the one before.
set(events
  "scene=greeting sceneframe=0 pos=0 row=0 start"
  "pos=9 row=0 roseFreed 0->1"
  "pos=9 row=0 pulseOn 0->1"
  "pos=9 row=63 pulseOn 1->0"
  "pos=9 row=63 swingAwayOn 0->1"
  "pos=10 row=0 burstsOn 0->1"
  "pos=10 row=0 scrollerOn 0->1"
  "slideOutOn 0->1"
  "swingAwayOn 1->0"
  "wipeOn 0->1"
  "wipeMode 0->2"
  "backgroundPicture 260->261"
  "backgroundPicture 279->280"
  "sceneState 0->1"
  "sceneState 1->2"
  "scene=greeting [^\n]* end result=true"
  "scene=farewell sceneframe=0 pos=0 row=0 start"
  "scene=farewell sceneframe=17004 [^\n]* fadingIn 1->0"
  "scene=farewell sceneframe=17904 [^\n]* sceneState 1->0"
  "scene=farewell sceneframe=17904 [^\n]* end result=true")
set(rest "${trace}")
foreach(event IN LISTS events)
  string(REGEX MATCH "[^\n]*${event}[^\n]*\n" line "${rest}")
  if(line STREQUAL "")
    message(FATAL_ERROR "missing, or out of order: ${event}")
  endif()
  string(FIND "${rest}" "${line}" at)
  string(LENGTH "${line}" length)
  math(EXPR from "${at} + ${length}")
  string(SUBSTRING "${rest}" ${from} -1 rest)
endforeach()

# Twenty slide-aways, the drift of 641 frames, the fade of 509 frames counting the "&" frame.
string(REGEX MATCHALL "wipeMode 2->1" slides "${trace}")
list(LENGTH slides count)
if(NOT count EQUAL 20)
  message(FATAL_ERROR "expected 20 slide-aways, saw ${count}")
endif()
string(REGEX MATCH "frame=([0-9]+) [^\n]*slideOutOn 0->1" _ "${trace}")
set(driftStart ${CMAKE_MATCH_1})
string(REGEX MATCH "frame=([0-9]+) [^\n]*swingAwayOn 1->0" _ "${trace}")
math(EXPR drift "${CMAKE_MATCH_1} - ${driftStart}")
string(REGEX MATCH "frame=([0-9]+) [^\n]*sceneState 0->1" _ "${trace}")
set(fadeStart ${CMAKE_MATCH_1})
string(REGEX MATCH "frame=([0-9]+) [^\n]*sceneState 1->2" _ "${trace}")
math(EXPR fade "${CMAKE_MATCH_1} - ${fadeStart}")
if(NOT drift EQUAL 641 OR NOT fade EQUAL 508)
  message(FATAL_ERROR "drift of ${drift} frames (641 expected), fade end ${fade} frames after its start (508 expected)")
endif()
if(NOT messages MATCHES "Gift for Tamarisk" OR NOT messages MATCHES "The End")
  message(FATAL_ERROR "the opening or the closing message is missing: ${messages}")
endif()
message(STATUS "default show: drift ${drift}, fade ${fade}, 20 slide-aways, farewell 17904 frames")
