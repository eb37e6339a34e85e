#!/usr/bin/env bash
# Builds the libraries the web player links (zlib, libpng, libjpeg-turbo, libopenmpt) for
# WebAssembly from Debian's own source packages, into a prefix outside the clone keyed by the
# source versions, the compiler and this script. A second run finds the prefix and builds nothing.
# Prints the prefix on its last line.
#   packaging/web/deps.sh          the player's libraries
#   packaging/web/deps.sh kit      the author's kit's too (FreeType, libexif), in a prefix of their
#                                  own beside the player's, which they link with
#
# Each library is built at the version the native build links where the mirror still has it, so
# the page plays the music exactly as the desktop program does.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
source "$here/env.sh"
jobs=${GIFT_WEB_JOBS:-2}

# Source packages, the native package that tells the preferred version, and the libraries built.
set_name=${1:-player}
case $set_name in
  player)
    sources=(zlib:zlib1g-dev libpng1.6:libpng-dev libjpeg-turbo:libjpeg62-turbo-dev libopenmpt:libopenmpt-dev)
    libs=(zlib libpng libjpeg libopenmpt)
    prefix_name=web-deps ;;
  kit)
    # The kit's libraries build against the player's (zlib): that prefix first.
    base=$("$0" | tail -n1)
    sources=(freetype:libfreetype-dev libexif:libexif-dev)
    libs=(freetype libexif)
    prefix_name=web-kit-deps ;;
  *) echo "web deps: unknown set $set_name (player or kit)" >&2; exit 2 ;;
esac

log() { echo "web deps: $*" >&2; }

# Changes to the system go through sudo unless we are root.
as_root() { if [[ $(id -u) == 0 ]]; then "$@"; else sudo "$@"; fi; }

# Adds a deb-src entry for each deb entry apt is configured with (deb822 files such as Debian's
# debian.sources or Ubuntu's ubuntu.sources, and one-line sources.list entries), once.
ensure_deb_src() {
  # (grep -c reads to the end: an early exit would fail apt-cache's write under pipefail)
  if apt-cache showsrc zlib 2>/dev/null | grep -c '^Version:' >/dev/null; then return; fi
  local f out
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e $f && $(basename "$f") != giftshow-src* ]] || continue
    out=/etc/apt/sources.list.d/giftshow-src-$(basename "$f")
    [[ -e $out ]] && continue
    log "adding deb-src entries ($out)"
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ {gsub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f" |
      as_root tee "$out" >/dev/null
  done
  if [[ -f /etc/apt/sources.list && ! -e /etc/apt/sources.list.d/giftshow-src.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/giftshow-src.list >/dev/null
  fi
  as_root apt-get update >&2
}

# Versions of a source package the mirror lists, newest first.
listed_versions() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package: /{ok=($2==p)} ok&&/^Version: /{print $2}' |
    sort -u | sort -r -V
}

# The version to build: the native library's own where it is installed and listed, else the newest.
preferred_version() {
  local src=$1 native=$2 v
  v=$(dpkg-query -W -f='${source:Version}' "$native" 2>/dev/null || true)
  if [[ -n $v ]] && listed_versions "$src" | grep -qxF "$v"; then echo "$v"; return; fi
  listed_versions "$src" | head -n1
}

# Unpacks SRC into DIR at VERSION, falling back to the other listed versions when a download fails
# (security updates are sometimes missing from the mirror). Prints the version unpacked.
fetch_source() {
  local src=$1 want=$2 dir=$3 v
  for v in "$want" $(listed_versions "$src" | grep -vxF "$want"); do
    rm -rf "$dir" && mkdir -p "$dir"
    if (cd "$dir" && apt-get source -qq "$src=$v" >&2); then
      echo "$v"
      return
    fi
    log "$src $v could not be fetched, trying an older version"
  done
  log "no version of $src could be fetched"
  return 1
}

ensure_deb_src
command -v emcc >/dev/null || { log "emcc is missing (apt-get install emscripten)"; exit 1; }
command -v dpkg-source >/dev/null || { log "dpkg-source is missing (apt-get install dpkg-dev)"; exit 1; }

declare -A version
for entry in "${sources[@]}"; do
  src=${entry%%:*}
  version[$src]=$(preferred_version "$src" "${entry#*:}")
  [[ -n ${version[$src]} ]] || { log "the mirror lists no source of $src"; exit 1; }
done

# The prefix is keyed by the compiler and the source versions; each library inside it is marked
# with the hash of the commands that built it, so a changed recipe rebuilds only its library.
key_of() {
  {
    emcc --version | sed -n 1p
    for entry in "${sources[@]}"; do echo "${entry%%:*}=${version[${entry%%:*}]}"; done
    [[ -z ${base:-} ]] || echo "base=$base"
  } | sha256sum | cut -c1-16
}
recipe_of() { declare -f "build_$1" | sha256sum | cut -c1-16; }
built() { [[ -f $prefix/.built-$1 && $(cat "$prefix/.built-$1") == "$(recipe_of "$1")" ]]; }
all_built() {
  local lib
  for lib in "${libs[@]}"; do built "$lib" || return 1; done
}
key=$(key_of)
prefix=$GIFT_WEB_CACHE/$prefix_name-$key  # a link to the built prefix when a fallback version was used
wanted=$prefix
common_cflags="-O2 -ffp-contract=off"

build_zlib() {
  cd "$(tree zlib)" && CFLAGS="$common_cflags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$jobs" libz.a && emmake make install
}
build_libpng() {
  cd "$(tree libpng1.6)" && emcmake cmake -S . -B web-build "${cmake_common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY= &&
    cmake --build web-build -j"$jobs" --target png_static && cmake --install web-build
}
# CMake cannot measure types in emscripten's output: the sizes are given (wasm32). Only the
# library and its headers are installed (the install step wants the tools too).
build_libjpeg() {
  cd "$(tree libjpeg-turbo)" && emcmake cmake -S . -B web-build "${cmake_common[@]}" -DWITH_SIMD=0 \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
    -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 &&
    cmake --build web-build -j"$jobs" --target jpeg-static &&
    mkdir -p "$prefix/lib" "$prefix/include" && cp web-build/libjpeg.a "$prefix/lib/" &&
    cp jpeglib.h jerror.h jmorecfg.h web-build/jconfig.h "$prefix/include/"
}
# The tarball's config.sub predates emscripten; libpng's knows it.
build_libopenmpt() {
  local mpt
  mpt=$(tree libopenmpt)
  cp -a "$(tree libpng1.6)/config.sub" "$mpt/build-aux/config.sub" 2>/dev/null ||
    cp -a "$(tree libpng1.6)/config.sub" "$mpt/config.sub"
  cd "$mpt" && EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" CFLAGS="$common_cflags" CXXFLAGS="$common_cflags" \
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static \
    --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile --without-pulseaudio \
    --without-portaudio --without-portaudiocpp --without-sndfile --without-flac &&
    emmake make -j"$jobs" && emmake make install
}

# FreeType for the glyphs and credits: outline fonts, and gzip-compressed ones through the
# player's zlib as natively; none of the other optional libraries. Its rasterizer flattens curves
# one way where SSE2 is (every x86-64) and another elsewhere: with SSE2's intrinsics (emscripten
# turns them into WebAssembly's SIMD, exactly) it draws the very pixels of the native build.
build_freetype() {
  local flags="$common_cflags -msimd128 -msse2"
  cd "$(tree freetype)" && emcmake cmake -S . -B web-build "${cmake_common[@]}" -DCMAKE_C_FLAGS="$flags" -DFT_REQUIRE_ZLIB=TRUE \
    -DZLIB_ROOT="$base" -DZLIB_LIBRARY="$base/lib/libz.a" -DZLIB_INCLUDE_DIR="$base/include" \
    -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE &&
    cmake --build web-build -j"$jobs" && cmake --install web-build
}
# The tarball is a snapshot without its configure script: the library's C files are compiled
# straight, with the two settings configure would find for this platform.
build_libexif() {
  cd "$(tree libexif)" && mkdir -p web-build/libexif "$prefix/lib/pkgconfig" "$prefix/include/libexif" &&
    printf '#define GETTEXT_PACKAGE "libexif-12"\n#define HAVE_LOCALTIME_R 1\n' >web-build/config.h &&
    printf '#include <stdint.h>\n' >web-build/libexif/_stdint.h &&
    for c in libexif/*.c libexif/*/*.c; do
      emcc $common_cflags -Iweb-build -I. -c "$c" -o "web-build/$(echo "$c" | tr / _).o" || return 1
    done &&
    emar rcs "$prefix/lib/libexif.a" web-build/*.o &&
    cp libexif/exif-*.h web-build/libexif/_stdint.h "$prefix/include/libexif/" &&
    sed -e "s|@prefix@|$prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${prefix}/lib|" \
      -e "s|@includedir@|\${prefix}/include|; s|@VERSION@|${version[libexif]%%-*}|" \
      libexif.pc.in >"$prefix/lib/pkgconfig/libexif.pc"
}

if all_built; then
  log "cached in $prefix"
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/giftshow-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
for entry in "${sources[@]}"; do
  src=${entry%%:*}
  version[$src]=$(fetch_source "$src" "${version[$src]}" "$work/$src")
done
# The key again: a fallback version makes a different prefix.
key=$(key_of)
prefix=$GIFT_WEB_CACHE/$prefix_name-$key
mkdir -p "$prefix"
tree() { find "$work/$1" -mindepth 1 -maxdepth 1 -type d | head -n1; }
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$common_cflags"
              -DCMAKE_CXX_FLAGS="$common_cflags")

# Sets cpu to the CPU seconds (user and system) of every finished child process so far. `times`
# runs in this shell: in a command substitution it would count the subshell's children only.
cpu_now() {
  times >"$work/.times"
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; ++i) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] } } END { printf "%d", t }' "$work/.times")
}

# The first program linked builds emscripten's system libraries into EM_CACHE when they are
# missing (C and C++, most of this script's time on a fresh machine): a small one first, so the
# log tells their time apart from the libraries'.
start=$SECONDS
cpu_now
cpu_start=$cpu
printf '#include <cstdio>\nint main() { std::puts("ok"); }\n' >"$work/hello.cpp"
em++ -O2 "$work/hello.cpp" -o "$work/hello.js" >"$work/system.log" 2>&1 ||
  { tail -n 60 "$work/system.log" >&2; log "emscripten's system libraries failed"; exit 1; }
cpu_now
log "emscripten's system libraries ready after $((SECONDS - start)) s, $((cpu - cpu_start)) s of CPU"

# In order: libpng needs zlib, and a rebuilt library rebuilds those after it.
stale=false
for lib in "${libs[@]}"; do
  if ! $stale && built "$lib"; then continue; fi
  stale=true
  rm -f "$prefix/.built-$lib"
  log "$lib"
  start=$SECONDS
  cpu_now
  cpu_start=$cpu
  (build_"$lib") >"$work/$lib.log" 2>&1 || { tail -n 60 "$work/$lib.log" >&2; log "$lib failed"; exit 1; }
  recipe_of "$lib" >"$prefix/.built-$lib"
  cpu_now
  took="$lib took $((SECONDS - start)) s, $((cpu - cpu_start)) s of CPU"
  log "$took"
  echo "$took" >>"$prefix/times.txt"
done

for entry in "${sources[@]}"; do echo "${entry%%:*} ${version[${entry%%:*}]}"; done >"$prefix/versions.txt"
[[ $wanted == "$prefix" ]] || ln -sfn "$prefix" "$wanted"
log "built into $prefix"
echo "$prefix"
