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
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  # The first start makes the prefix; programs started at the same time wait for it.
  flock "$WINEPREFIX/.init.lock" bash -c \
    '[[ -f "$WINEPREFIX/system.reg" ]] || { "$0" wineboot --init >/dev/null 2>&1; wineserver -w; }' "$wine"
fi
exec "$wine" "$@"
