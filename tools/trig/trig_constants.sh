#!/bin/bash
# trig_constants.sh: writes platform/trig/TrigConstants.h, the constants of the show's sine and
# cosine, from trig_constants.sollya (polynomial fits, the table, pieces of pi, the bits of 2/pi).
# Needs sollya (Debian package `sollya`). Run it after changing the .sollya file, then the tests.
# With --check it writes nothing and fails when the header differs from what the script gives.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
out=$here/../../platform/trig/TrigConstants.h
tmp=$(mktemp)
trap 'rm -f "$tmp" "$tmp.err"' EXIT
sollya "$here/trig_constants.sollya" > "$tmp" 2> "$tmp.err"
# sollya reports mistakes as warnings and carries on: any message, or an "error" value, is a failure.
if [[ -s $tmp.err ]] || grep -q -i "error\b[^ ]" "$tmp"; then
  cat "$tmp.err" >&2; echo "trig_constants.sh: sollya failed; $out left as it was" >&2; exit 1
fi
if [[ ${1:-} == --check ]]; then
  diff -u "$out" "$tmp" >&2 || { echo "trig_constants.sh: $out is not what the script gives" >&2; exit 1; }
  exit 0
fi
mv "$tmp" "$out"
echo "wrote $(readlink -f "$out")"
