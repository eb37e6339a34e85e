# The README's set-up command as a newcomer runs it: its install part must work as root where sudo
# does not exist (a fresh container) and go through sudo where it does. apt-get and sudo are stand-ins
# that only write down how they were called. Also: the headless example writes its files outside
# the show folder. Called with -DREADME=<README.md> -DFOLDER=<scratch folder>.
file(READ "${README}" text)
string(REGEX MATCHALL "```sh\n[^`]*```" blocks "${text}")
list(LENGTH blocks count)
if(count LESS 2)
  message(FATAL_ERROR "the README has ${count} sh blocks, not the two set-up commands")
endif()
list(GET blocks 0 first)
string(REGEX REPLACE "```sh\n([^\n]*)\n.*" "\\1" command "${first}")
# The install part: everything before the build starts.
string(FIND "${command}" " && cmake " cut)
if(cut LESS 0)
  message(FATAL_ERROR "no build after the install in: ${command}")
endif()
string(SUBSTRING "${command}" 0 ${cut} install)

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/bin")
file(WRITE "${FOLDER}/bin/apt-get" "#!/bin/sh\necho \"apt-get $1\" >> \"${FOLDER}/calls\"\n")
file(WRITE "${FOLDER}/sudo" "#!/bin/sh\necho \"sudo $1\" >> \"${FOLDER}/calls\"\nexec \"$@\"\n")
file(CHMOD "${FOLDER}/bin/apt-get" "${FOLDER}/sudo" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(run_install path expected)
  file(REMOVE "${FOLDER}/calls")
  execute_process(COMMAND /bin/sh -c "PATH='${path}'; ${install}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "install part failed (${result}) with PATH ${path}: ${err}\n${install}")
  endif()
  file(READ "${FOLDER}/calls" calls)
  if(NOT calls STREQUAL expected)
    message(FATAL_ERROR "with PATH ${path} the calls were:\n${calls}expected:\n${expected}")
  endif()
endfunction()

# As root with no sudo anywhere; as a user with sudo beside apt-get.
run_install("${FOLDER}/bin" "apt-get update\napt-get install\n")
file(RENAME "${FOLDER}/sudo" "${FOLDER}/bin/sudo")
run_install("${FOLDER}/bin" "sudo apt-get\napt-get update\nsudo apt-get\napt-get install\n")

# giftshow-render's example: no output file written into the show folder by a bare name.
if(text MATCHES "giftshow-render[^\n]*--(png [0-9]+:|wav )[^ /\n]+( |\n)")
  message(FATAL_ERROR "the headless example writes into the show folder: ${CMAKE_MATCH_0}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
