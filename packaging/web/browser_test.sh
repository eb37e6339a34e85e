#!/usr/bin/env bash
# Runs browser_test.mjs with puppeteer-core from the npm registry (installed once into a cache
# folder outside the clone; it drives Debian's chromium and downloads no browser).
#   packaging/web/browser_test.sh gift.html screenshot.png [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${GIFT_WEB_CACHE:-$HOME/.cache/giftshow}/web-test
version=24.43.1
if [[ ! -f $cache/node_modules/puppeteer-core/package.json ]] ||
   ! grep -q "\"version\": \"$version\"" "$cache/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$cache"
  (cd "$cache" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent "puppeteer-core@$version") >&2
fi
command -v chromium >/dev/null || { echo "browser_test: chromium is missing (apt-get install chromium)" >&2; exit 1; }
# The test script is run from the cache folder so that node finds the package there.
cp "$here/browser_test.mjs" "$cache/browser_test.mjs"
exec node "$cache/browser_test.mjs" "$(realpath "$1")" "$(realpath -m "$2")" "${3:-}"
