#!/usr/bin/env bash
# The headless runner built for the web, run by node, must play a show exactly as the native one:
# the same trace byte for byte, the same music samples and the same frames.
#   packaging/web/check_trace.sh NATIVE_RENDER WEB_RENDER_JS SHOW_FOLDER [FRAMES]
# FRAMES defaults to the whole show (at most 60,000).
set -euo pipefail
native=$(realpath "$1")
web=$(realpath "$2")
show=$(realpath "$3")
frames=${4:-60000}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
source "$here/env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/giftshow-web-trace.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Frames across the greeting's phases and the farewell, where the show runs that long.
pngs=()
for f in 1 700 1500 3000 6000 12000 24000 36000 40000 48000 54000; do
  ((f <= frames)) && pngs+=(--png "$f:$work/RUN-$f.png")
done

# Sets children to the CPU seconds (user and system) of this shell's finished children. `times`
# runs in this shell: in a command substitution it would count the subshell's children only.
children_cpu() {
  times >"$work/times"
  children=$(awk 'NR == 2 { for (i = 1; i <= 2; ++i) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] } } END { printf "%.1f", t }' \
    "$work/times")
}
declare -A cpu
run() {  # run NAME COMMAND...
  local name=$1
  shift
  local args=(--seed 1 --fps 100 --frames "$frames" --trace --wav "$work/$name.wav" "${pngs[@]//RUN/$name}")
  local start=$SECONDS before
  children_cpu
  before=$children
  (cd "$show" && "$@" "${args[@]}" >"$work/$name.trace" 2>"$work/$name.err") ||
    { echo "check_trace: the $name runner failed:" >&2; tail -n 20 "$work/$name.err" >&2; exit 1; }
  children_cpu
  cpu[$name]=$(awk -v a="$before" -v b="$children" 'BEGIN { printf "%.1f", b - a }')
  echo "check_trace: $name run took $((SECONDS - start)) s, ${cpu[$name]} s of CPU" >&2
}
run native "$native"
run web node "$web"
# What WebAssembly costs over native code for the same show (frames, music and PNGs alike).
echo "check_trace: the web runner took $(awk -v w="${cpu[web]}" -v n="${cpu[native]}" \
  'BEGIN { printf "%.2f", (n > 0 ? w / n : 0) }') times the native run's CPU" >&2

status=0
if ! cmp -s "$work/native.trace" "$work/web.trace"; then
  echo "check_trace: the traces differ:" >&2
  diff "$work/native.trace" "$work/web.trace" | head -n 20 >&2
  status=1
fi
cmp -s "$work/native.err" "$work/web.err" || { echo "check_trace: the messages differ" >&2; status=1; }
cmp -s "$work/native.wav" "$work/web.wav" || { echo "check_trace: the music differs" >&2; status=1; }
for png in "$work"/native-*.png; do
  other=${png/native-/web-}
  cmp -s "$png" "$other" || { echo "check_trace: frame $(basename "$png" .png) differs" >&2; status=1; }
done
lines=$(wc -l <"$work/native.trace")
wavbytes=$(stat -c %s "$work/native.wav")
if ((status == 0)); then
  echo "check_trace: identical: trace of $lines lines ($(tail -n1 "$work/native.trace")), $((${#pngs[@]} / 2)) frames as PNG," \
       "$wavbytes bytes of music"
fi
exit $status
