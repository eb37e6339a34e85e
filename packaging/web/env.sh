# The environment every step of the web build runs in (sourced by the scripts beside it).
# Debian's emscripten ships a frozen, nearly empty cache of system libraries: ours lives in a
# writable folder outside the clone and is built by the first link.
GIFT_WEB_CACHE=${GIFT_WEB_CACHE:-$HOME/.cache/giftshow}
export EM_CACHE=${EM_CACHE:-$GIFT_WEB_CACHE/emscripten-cache-$(emcc -dumpversion 2>/dev/null || echo unknown)}
export EM_FROZEN_CACHE=
# emscripten's JavaScript tools find acorn among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The 3.1.6 loader trips on Node's built-in fetch (configure checks run test programs in node too).
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
mkdir -p "$EM_CACHE"
