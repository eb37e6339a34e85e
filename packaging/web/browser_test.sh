#!/usr/bin/env bash
# Runs browser_test.mjs with puppeteer-core from the npm registry (installed once into a cache
# folder outside the clone; it drives Debian's chromium and downloads no browser).
#   packaging/web/browser_test.sh gift.html screenshot.png [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=puppeteer.sh
source "$here/puppeteer.sh"
command -v chromium >/dev/null || { echo "browser_test: chromium is missing (apt-get install chromium)" >&2; exit 1; }
# The test script is run from the cache folder so that node finds the package there.
cp "$here/browser_test.mjs" "$cache/browser_test.mjs"
exec node "$cache/browser_test.mjs" "$(realpath "$1")" "$(realpath -m "$2")" "${3:-}"
