#!/usr/bin/env bash
# Prints the names of the failed tests that Wine never started, one a line, from the log ctest keeps
# of its last run (Testing/Temporary/LastTest.log): those that printed nothing, or nothing but Wine's
# own start-up errors ("wine: could not load kernel32.dll, status c0000135", "wine client error:0:
# recvmsg: Connection reset by peer", "0024:err:module:...").
# Every test program prints Google Test's banner before anything else, and the script tests print
# CMake's messages, so a test that printed anything else ran.
#   unstarted-failures.sh LastTest.log
# With --only-startup FILE instead: succeeds when FILE (a program's messages) holds nothing but those.
set -euo pipefail
startup='^(wine: |wine client error:|[0-9a-f]+:(err|fixme|warn):)'
if [[ $1 == --only-startup ]]; then
  ! grep -q -v -E -e "$startup" -e '^[[:space:]]*$' "$2"
  exit
fi
awk -v startup="$startup" '
  inside && /^<end of output>$/ { inside = 0; next }
  inside { if (NF && $0 !~ startup) ran = 1; next }
  /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; ran = 0; next }
  /^Output:$/ { inside = 1; getline; next }  # the line of dashes under it
  /^Test Failed\.$/ && !ran { print name }
' "$1"
