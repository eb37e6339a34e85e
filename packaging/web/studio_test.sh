#!/usr/bin/env bash
# Runs studio_test.mjs in headless chromium with puppeteer-core (installed as browser_test.sh
# installs it), on photos made by the build's test-photos.
#   packaging/web/studio_test.sh studio.html TEST_PHOTOS [screenshot.png]
# GIFT_STUDIO_PHOTOS=21 GIFT_STUDIO_SIZE="4000 3000" measures fitting 21 camera-size photos instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=puppeteer.sh
source "$here/puppeteer.sh"
command -v chromium >/dev/null || { echo "studio_test: chromium is missing (apt-get install chromium)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/giftshow-studio-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/photos"
# shellcheck disable=SC2086
"$2" "$work/photos" "${GIFT_STUDIO_PHOTOS:-6}" ${GIFT_STUDIO_SIZE:-1200 900}
cp "$here/studio_test.mjs" "$cache/studio_test.mjs"
node "$cache/studio_test.mjs" "$(realpath "$1")" "$work/photos" "$work/out" ${3:+"$(realpath -m "$3")"}
