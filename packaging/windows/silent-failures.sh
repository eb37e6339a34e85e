#!/usr/bin/env bash
# Prints the names of the tests that failed having printed nothing, one a line, from the log ctest
# keeps of its last run (Testing/Temporary/LastTest.log).
#   silent-failures.sh LastTest.log
set -euo pipefail
awk '
  inside && /^<end of output>$/ { inside = 0; next }
  inside { if (NF) printed = 1; next }
  /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; printed = 0; next }
  /^Output:$/ { inside = 1; getline; next }  # the line of dashes under it
  /^Test Failed\.$/ && !printed { print name }
' "$1"
