#!/usr/bin/env bash
# Runs a Windows program under Wine without a display or sound card, quietly, in a Wine prefix of its
# own: the folder after --prefix (the toolchain passes one inside the build folder), else $WINEPREFIX,
# else ~/.wine.
#   wine-run.sh [--prefix DIR] PROGRAM.exe ARGS...
set -euo pipefail
if [[ "${1:-}" == --prefix ]]; then export WINEPREFIX="$2"; shift 2; fi
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installers on the first start.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=wine
command -v wine >/dev/null || wine=/usr/lib/wine/wine64
# The first start makes the prefix; programs started at the same time wait for it. Wine writes its
# registry before it has filled the prefix, and once in a while (seen in a run of .ci/run) its first
# start ends with the system folder still empty: every program then fails with "could not load
# kernel32.dll". So the prefix counts as made only once its system files are there (the marker
# below), and a start that left them out is wiped and made again.
ready="$WINEPREFIX/.giftshow-prefix-ready"
if [[ ! -f "$ready" ]]; then
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX/.init.lock"
  flock 9
  for attempt in 1 2 3; do
    [[ -f "$ready" ]] && break
    "$wine" wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
    if [[ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]]; then
      touch "$ready"
      break
    fi
    echo "wine-run.sh: Wine's start $attempt left $WINEPREFIX without its system files" >&2
    find "$WINEPREFIX" -mindepth 1 -maxdepth 1 ! -name .init.lock -exec rm -rf {} +
  done
  exec 9>&-  # Wine's server outlives this script: it must not hold the lock
  [[ -f "$ready" ]] || { echo "wine-run.sh: Wine could not make its prefix $WINEPREFIX" >&2; exit 1; }
fi
# Wine's server quits three seconds after its last program; a program that starts just as it
# quits fails at once ("wine client error:0: recvmsg: Connection reset by peer", seen under load).
# Tests start programs back to back, so the server stays a minute after the last one instead. This
# fails, and does nothing, when a server is already running.
wineserver -p60 >/dev/null 2>&1 || true
exec "$wine" "$@"
