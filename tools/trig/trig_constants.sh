#!/bin/bash
# trig_constants.sh: writes platform/TrigConstants.h, the constants of the show's sine and cosine,
# from trig_constants.sollya (polynomial fits, the table, pi/2 and 2/pi). Needs sollya (Debian
# package `sollya`). Run it after changing the .sollya file, then rerun the trig tests.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
out=$here/../../platform/TrigConstants.h
tmp=$(mktemp)
trap 'rm -f "$tmp" "$tmp.err"' EXIT
sollya "$here/trig_constants.sollya" > "$tmp" 2> "$tmp.err"
# sollya reports mistakes as warnings and carries on: any message, or an "error" value, is a failure.
if [[ -s $tmp.err ]] || grep -q -i "error\b[^ ]" "$tmp"; then
  cat "$tmp.err" >&2; echo "trig_constants.sh: sollya failed; $out left as it was" >&2; exit 1
fi
mv "$tmp" "$out"
echo "wrote $(readlink -f "$out")"
