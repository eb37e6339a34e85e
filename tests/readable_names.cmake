# Every test program's list of tests: a parameter without a printer of its own shows up as a dump
# of its bytes ("GetParam() = 32-byte object <E3-09 ...>"), pointers included, so the test names
# CTest reports would differ from build to build. Called with PROGRAMS: the test programs, joined
# by "|", and EMULATOR: what runs a cross-built program here, its words joined by "|" (empty for
# native builds).
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" programs "${PROGRAMS}")
if(NOT programs)
  message(FATAL_ERROR "no test programs given")
endif()
set(bad "")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${emulator} "${program}" --gtest_list_tests
                  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${program} --gtest_list_tests: ${result}\n${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]*[0-9]+-byte object[^\n]*" dumps "${listing}")
  foreach(line IN LISTS dumps)
    string(APPEND bad "${program}: ${line}\n")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "parameters printed as raw bytes:\n${bad}")
endif()
