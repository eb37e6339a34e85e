#!/usr/bin/env bash
# Builds the show for the web with Debian's emscripten: the libraries from Debian's source packages
# (deps.sh, cached outside the clone), then the headless runner for node (giftshow-render.js) and
# the page's player (giftshow-player.html) and the gift studio (studio.html: the author's kit and
# the player in one page) into a build folder, build-web/ by default.
#   packaging/web/build.sh [BUILD_FOLDER]
# Then giftshow-pack (native build) turns any show folder into one page:
#   build/tools/pack/giftshow-pack build/show gift.html
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-web}
# shellcheck source=env.sh
source "$here/env.sh"
jobs=${GIFT_WEB_JOBS:-2}

prefix=$("$here/deps.sh" | tail -n1)
kit_prefix=$("$here/deps.sh" kit | tail -n1)
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig:$kit_prefix/lib/pkgconfig
# The configure checks are built as Release too: one linked without -O2 would make emscripten
# build a second, debug variant of its C library first (as long again as the first).
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_TRY_COMPILE_CONFIGURATION=Release \
  -DCMAKE_PREFIX_PATH="$prefix;$kit_prefix" -DCMAKE_FIND_ROOT_PATH="$prefix;$kit_prefix" -DGIFT_WEB_KIT=ON \
  ${CMAKE_C_COMPILER_LAUNCHER:+-DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >&2
cmake --build "$out" -j"$jobs" >&2
# The player in one page: its code and wasm inside, deflated.
node "$here/player_page.mjs" "$out/packaging/web/giftshow-player.html" "$out/giftshow-player.html"
# The studio: its page with the kit and the player inside.
node "$here/studio_page.mjs" "$here/studio.html" "$out/packaging/web/giftshow-kit.js" "$out/giftshow-player.html" \
  "$out/studio.html"
echo "web build in $out: giftshow-player.html, studio.html, tools/render/giftshow-render.js," \
  "packaging/web/giftshow-kit.js" >&2
