#!/bin/bash
# compare_targets.sh: builds tools/trig/trig_bits for Linux (g++), Windows (MinGW-w64, run under
# Wine through packaging/windows/wine-run.sh) and the web (emscripten in the web build's environment,
# run under node), and checks that the three give the same bits for PortableSin and PortableCos on
# its million arguments; where a block differs, it lists the first arguments that differ. Needs
# g++-mingw-w64-x86-64-posix, wine and emscripten (with nodejs): a target whose tools are missing is
# reported and left out. Exit 0 when every target built agrees with Linux.
#   tools/trig/compare_targets.sh [WORK_FOLDER]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-${TMPDIR:-/tmp}/trig-targets}
mkdir -p "$work"
sources=("$root/tools/trig/trig_bits.cpp" "$root/platform/trig/SineCosine.cpp"
         "$root/platform/trig/TrigReduction.cpp")
flags=(-std=c++20 -O2 -ffp-contract=off -fno-fast-math -I"$root")

declare -A run
status=0
g++ "${flags[@]}" "${sources[@]}" -o "$work/trig_bits" || { echo "linux: build failed"; exit 1; }
run[linux]="$work/trig_bits"
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
  if x86_64-w64-mingw32-g++-posix "${flags[@]}" -static "${sources[@]}" -o "$work/trig_bits.exe"; then
    run[windows]="$root/packaging/windows/wine-run.sh $work/trig_bits.exe"
  else
    echo "windows: build failed"; status=1
  fi
else
  echo "windows: left out (needs x86_64-w64-mingw32-g++-posix and wine)"
fi
if command -v emcc >/dev/null && command -v node >/dev/null; then
  # The web build's environment: emscripten's cache, node's options.
  # shellcheck source=../../packaging/web/env.sh
  source "$root/packaging/web/env.sh"
  if emcc "${flags[@]}" "${sources[@]}" -o "$work/trig_bits.js"; then
    run[web]="node $work/trig_bits.js"
  else
    echo "web: build failed"; status=1
  fi
else
  echo "web: left out (needs emcc and node)"
fi

for target in linux windows web; do
  [[ -n ${run[$target]:-} ]] || continue
  ${run[$target]} | tr -d '\r' > "$work/$target.txt"
  if [[ ! -s $work/$target.txt ]]; then echo "$target: no output"; status=1; fi
done
for target in windows web; do
  [[ -s $work/$target.txt ]] || continue
  if cmp -s "$work/linux.txt" "$work/$target.txt"; then
    echo "$target: same bits as linux ($(wc -l < "$work/linux.txt") blocks of 10,000 arguments, sin and cos)"
  else
    status=1
    block=$(diff "$work/linux.txt" "$work/$target.txt" | awk '/^</ {print $3; exit}')
    echo "$target: differs from linux, first in block $block (argument, linux sin, cos / $target sin, cos):"
    diff <(${run[linux]} "$block") <(${run[$target]} "$block" | tr -d '\r') | head -20
  fi
done
exit $status
