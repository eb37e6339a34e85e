#!/usr/bin/env bash
# Cross-builds the show for 64-bit Windows with MinGW-w64 and packs giftshow-windows-x64.zip.
#
#   packaging/windows/build.sh [--test] [--install-only|--deps-only] [--build-dir DIR] [--native-build DIR]
#
# The libraries the program links (SDL2, libopenmpt, libpng, zlib, libjpeg-turbo, FreeType) and
# GoogleTest come from Debian's own source packages, built here as static Windows libraries. They are
# kept in ~/.cache/giftshow/windows-deps-<hash> (or $GIFT_WINDOWS_DEPS_CACHE), keyed by the source
# versions, the compiler and the recipe below, so a second run builds only the program. Each library
# is built with only what the show uses (SDL2 without joysticks, haptics, sensors or OpenGL; no
# programs or tests of the libraries). --install-only installs the packages and the deb-src entries,
# --deps-only also builds the libraries; both stop there (CI runs the steps beside other work).
# --test runs the whole test suite under Wine (headless) after the build, then plays the whole default
# show headless on Windows (under Wine) and on Linux and requires the same trace, music and frames.
# The default show's files come from a native Linux build: build-windows/native, or the existing
# build folder given with --native-build (CI passes its own).
# On Debian 12 it installs what is missing (through sudo when not run as root).
# The braces make bash read the whole script before running it, so editing it meanwhile is safe.
{
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$repo/build-windows"
run_tests=0
deps_only=0
install_only=0
native=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --test) run_tests=1 ;;
    --install-only) install_only=1 ;;
    --deps-only) deps_only=1 ;;
    --build-dir) build="$(realpath -m "$2")"; shift ;;
    --native-build) native="$(realpath -m "$2")"; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done
jobs="${GIFT_JOBS:-$(nproc)}"
# The libraries build at low priority, so the machine stays usable meanwhile; CI, which runs other
# work of its own beside them, sets GIFT_NICE=0.
niceness="${GIFT_NICE:-10}"
host=x86_64-w64-mingw32

log() { printf '== %s\n' "$*" >&2; }
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "needs root for: $*" >&2; exit 1
  fi
}

# --- Packages --------------------------------------------------------------------------------------
packages=(
  build-essential cmake ninja-build pkg-config ca-certificates dpkg-dev xz-utils zip
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  nasm wine wine64
  # The native build writes the default show and the reference trace.
  libsdl2-dev libopenmpt-dev libpng-dev zlib1g-dev libjpeg-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libexif-dev libcli11-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs deb-src entries; they mirror the deb entries already configured.
have_deb_src() {
  grep -rqsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_deb_src; then
  log "adding deb-src entries mirroring the deb entries"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$f" ]] || continue
    # deb822: copy each stanza that has Types: deb, with Types: deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ {gsub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f" \
      | as_root tee "/etc/apt/sources.list.d/giftshow-src-$(basename "$f")" > /dev/null
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
      | as_root tee /etc/apt/sources.list.d/giftshow-src.list > /dev/null
  fi
  missing+=(apt-update)
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  log "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  pkgs=()
  for p in "${missing[@]}"; do [[ "$p" == apt-update ]] || pkgs+=("$p"); done
  if [[ ${#pkgs[@]} -gt 0 ]]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${pkgs[@]}"
  fi
fi
if [[ $install_only -eq 1 ]]; then exit 0; fi

# --- Dependency sources and the cache key ----------------------------------------------------------
# Each library is taken at the source version of the Linux development package apt would install,
# so Windows and Linux builds use the same library code.
declare -A source_of version_of
for dev in libsdl2-dev libopenmpt-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libfreetype-dev libgtest-dev \
           libexif-dev libcli11-dev; do
  info="$(apt-cache show --no-all-versions "$dev")"
  src="$(sed -n 's/^Source: *//p' <<<"$info" | head -1)"
  ver="$(sed -n 's/^Version: *//p' <<<"$info" | head -1)"
  if [[ "$src" =~ ^([^ ]+)\ \((.+)\)$ ]]; then src="${BASH_REMATCH[1]}"; ver="${BASH_REMATCH[2]}"; fi
  src="${src:-$dev}"
  # A security update may be installable before its source reaches the mirror: fall back to the
  # newest source version the mirror lists.
  if ! apt-cache showsrc "$src" | grep -qx "Version: $ver"; then
    ver="$(apt-cache showsrc "$src" | sed -n 's/^Version: *//p' | sort -V | tail -1)"
  fi
  source_of[$dev]="$src"; version_of[$src]="$ver"
done

recipe=5   # bump when the way a library is configured below changes
compiler="$($host-g++-posix --version | head -1)"
key="$( { for s in $(printf '%s\n' "${!version_of[@]}" | sort); do echo "$s=${version_of[$s]}"; done
          echo "$compiler"; echo "recipe=$recipe"; } | sha256sum | cut -c1-16)"
deps="${GIFT_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/giftshow}/windows-deps-$key"
prefix="$deps/prefix"
mkdir -p "$deps/src" "$prefix"
log "dependencies in $deps"
for s in $(printf '%s\n' "${!version_of[@]}" | sort); do echo "$s=${version_of[$s]}"; done > "$deps/versions.txt"

fetch() { # package -> prints the unpacked source folder
  local pkg="$1" dir
  dir="$(ls -d "$deps/src/$pkg"-*/ 2>/dev/null | head -1)"
  if [[ -z "$dir" ]]; then
    # The wanted version first; when the mirror lacks it (a security update whose source is not
    # there), the newest other version the mirror lists.
    local ver
    for ver in "${version_of[$pkg]}" $(apt-cache showsrc "$pkg" | sed -n 's/^Version: *//p' | sort -Vru | grep -vxF "${version_of[$pkg]}"); do
      if (cd "$deps/src" && apt-get source -q "$pkg=$ver" >&2); then
        echo "$pkg=$ver" >> "$deps/fetched.txt"
        break
      fi
      log "$pkg $ver not on the mirror"
    done
    dir="$(ls -d "$deps/src/$pkg"-*/ 2>/dev/null | head -1)"
  fi
  [[ -n "$dir" ]] || { echo "no source for $pkg" >&2; exit 1; }
  echo "${dir%/}"
}

cross_cmake=(
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake"
  -DGIFT_WINDOWS_DEPS="$prefix"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
)
# The libraries: Ninja (its configure checks cost about a third less than with Makefiles) and
# Debian's own optimisation level, -O2.
lib_cmake=("${cross_cmake[@]}" -G Ninja -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
           -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG")

# Sets cpu to the CPU seconds (user and system) of every finished child process so far. `times`
# runs in this shell: in a command substitution it would count the subshell's children only.
cpu_now() {
  times >"$deps/.times"
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; ++i) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] } } END { printf "%d", t }' "$deps/.times")
}

build_dep() { # name, then the steps as a function, then the step's own revision (bump it when the
              # step changes: that library is rebuilt, the others are kept)
  local name="$1" step="$2" stamp="$deps/$1${3:+-r$3}.done"
  if [[ -f "$stamp" ]]; then return; fi
  log "building $name ${version_of[$name]} for $host"
  local t0=$SECONDS cpu c0
  cpu_now; c0=$cpu
  "$step"
  touch "$stamp"
  cpu_now
  local took="$name took $((SECONDS - t0)) s, $((cpu - c0)) s of CPU"
  log "$took"
  echo "$took" >> "$deps/times.txt"
}

step_zlib() {
  local src; src="$(fetch zlib)"
  rm -rf "$deps/b-zlib"; mkdir -p "$deps/b-zlib"
  local f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    nice -n "$niceness" $host-gcc-posix -O2 -c "$src/$f.c" -o "$deps/b-zlib/$f.o"
  done
  $host-gcc-ar-posix rcs "$deps/b-zlib/libz.a" "$deps/b-zlib"/*.o
  install -D -m644 "$deps/b-zlib/libz.a" "$prefix/lib/libz.a"
  install -D -m644 "$src/zlib.h" "$prefix/include/zlib.h"
  install -D -m644 "$src/zconf.h" "$prefix/include/zconf.h"
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'prefix=%s\nName: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$prefix" "${version_of[zlib]}" > "$prefix/lib/pkgconfig/zlib.pc"
}

cmake_dep() { # source folder, build name, [--target TARGET: build only that, install nothing], cmake options...
  local src="$1" name="$2" target=(); shift 2
  if [[ "${1:-}" == --target ]]; then target=(--target "$2"); shift 2; fi
  rm -rf "$deps/b-$name"
  nice -n "$niceness" cmake -S "$src" -B "$deps/b-$name" "${lib_cmake[@]}" "$@" >&2
  nice -n "$niceness" cmake --build "$deps/b-$name" -j"$jobs" "${target[@]}" >&2
  [[ ${#target[@]} -gt 0 ]] || cmake --install "$deps/b-$name" >&2
}

step_libpng1.6() {
  cmake_dep "$(fetch libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
}

# Only the library: its programs and tests are a third of the build. Its install step wants them
# all, so the library, its headers and its pkg-config file are copied by hand.
step_libjpeg-turbo() {
  local src; src="$(fetch libjpeg-turbo)"
  cmake_dep "$src" libjpeg-turbo --target jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
  local b="$deps/b-libjpeg-turbo"
  install -D -m644 "$b/libjpeg.a" "$prefix/lib/libjpeg.a"
  mkdir -p "$prefix/include"
  install -m644 "$src/jpeglib.h" "$src/jerror.h" "$src/jmorecfg.h" "$b/jconfig.h" "$prefix/include/"
  install -D -m644 "$b/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/libjpeg.pc"
}

# FreeType uses the zlib above: its own bundled copy would define zlib's symbols a second time.
step_freetype() {
  cmake_dep "$(fetch freetype)" freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# SDL2 with what the show opens: video (window, Direct3D renderer, message boxes), audio, events,
# keyboard, timers and threads. No joysticks, haptics, HID devices, sensors, power, locale, URLs,
# file system paths, OpenGL, OpenGL ES or Vulkan; their functions are SDL's stubs that report
# "not supported". SDL would otherwise compile through ccache when it finds it.
step_libsdl2() {
  cmake_dep "$(fetch libsdl2)" libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_STATIC_PIC=OFF -DSDL_CCACHE=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_XINPUT=OFF \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF
}

step_googletest() {
  cmake_dep "$(fetch googletest)" googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=OFF
}

# CLI11 is headers only, installed with its CMake package so the Windows build finds it in the prefix
# (the Linux copy would bring /usr/include along).
step_cli11() {
  cmake_dep "$(fetch cli11)" cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
}

# libexif's source package has no generated configure script: its C files are compiled directly,
# with the two headers configure would write.
step_libexif() {
  local src; src="$(fetch libexif)"
  local b="$deps/b-libexif"
  rm -rf "$b"; mkdir -p "$b/inc/libexif"
  printf '#define GETTEXT_PACKAGE "libexif-12"\n#define LOCALEDIR ""\n#define HAVE_LOCALTIME_S 1\n' > "$b/config.h"
  echo '#include <stdint.h>' > "$b/inc/libexif/_stdint.h"
  local f
  for f in "$src"/libexif/*.c "$src"/libexif/*/*.c; do
    nice -n "$niceness" $host-gcc-posix -O2 -I"$b" -I"$b/inc" -I"$src" -c "$f" \
      -o "$b/$(basename "$(dirname "$f")")-$(basename "$f" .c).o"
  done
  $host-gcc-ar-posix rcs "$b/libexif.a" "$b"/*.o
  install -D -m644 "$b/libexif.a" "$prefix/lib/libexif.a"
  mkdir -p "$prefix/include/libexif"
  install -m644 "$src"/libexif/*.h "$b/inc/libexif/_stdint.h" "$prefix/include/libexif/"
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'prefix=%s\nName: libexif\nDescription: EXIF data\nVersion: %s\nLibs: -L${prefix}/lib -lexif\nCflags: -I${prefix}/include\n' \
    "$prefix" "${version_of[libexif]}" > "$prefix/lib/pkgconfig/libexif.pc"
}

# The largest library by far: built at -O1 without debug information (mixing a few channels at
# 44.1 kHz needs little speed), which roughly halves its build time.
# Every source file starts with the library's common header (stdafx.h, with windows.h and its base
# templates), over half of each compile: it is compiled once, with the very flags of the files,
# and GCC takes the compiled form from the first include folder, the build folder (a compile
# 4.5 s before, 2.5 s after). Where it does not fit, GCC reads the header itself: the same code.
step_libopenmpt() {
  local src; src="$(fetch libopenmpt)"
  rm -rf "$deps/b-libopenmpt"; mkdir -p "$deps/b-libopenmpt"
  (cd "$deps/b-libopenmpt" &&
   nice -n "$niceness" "$src/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static \
     --disable-dependency-tracking --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
     --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
     --without-pulseaudio --without-portaudio --without-portaudiocpp --without-sndfile --without-flac \
     CXX="$host-g++-posix" CC="$host-gcc-posix" CXXFLAGS="-O1 -g0" CFLAGS="-O1 -g0" >&2 &&
   local flags &&
   flags="$(make -n V=1 | sed -n '/--mode=compile .*soundlib\/Sndfile\.cpp/{s/.*--mode=compile [^ ]* //; s/ -c -o .*//; p}')" &&
   flags="${flags%%$'\n'*}" && [[ -n "$flags" ]] &&
   eval "nice -n $niceness $host-g++-posix $flags -x c++-header $src/common/stdafx.h -o stdafx.h.gch" >&2 &&
   nice -n "$niceness" make -j"$jobs" >&2 && make install >&2)
}

build_dep zlib step_zlib 2
build_dep libpng1.6 step_libpng1.6
build_dep libjpeg-turbo step_libjpeg-turbo
build_dep freetype step_freetype 2
build_dep libsdl2 step_libsdl2
build_dep googletest step_googletest
build_dep libexif step_libexif
build_dep cli11 step_cli11
build_dep libopenmpt step_libopenmpt
rm -rf "$deps"/b-*
if [[ $deps_only -eq 1 ]]; then
  log "libraries ready in $prefix"
  exit 0
fi

# --- The program -----------------------------------------------------------------------------------
# The native build makes the default show and the Linux trace the Windows one is checked against.
if [[ -z "$native" ]]; then
  native="$build/native"
  log "native build of the default show"
  cmake -S "$repo" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIFT_BENCH=OFF >&2
fi
cmake --build "$native" -j"$jobs" --target giftshow-content giftshow-render >&2

log "cross build"
# Wine makes its prefix on the first start (tens of seconds): started now, that overlaps the
# configure step (the build runs the content tool under Wine; the tests are listed later).
"$here/wine-run.sh" --prefix "$build/x64/wineprefix" cmd /c exit >/dev/null 2>&1 &
wine_ready=$!
# With line tables only (-g1): the zip's programs are stripped anyway, and Wine's backtraces need no
# more; full debug information makes the compiles some 40 % slower. The code is the same.
cmake -S "$repo" -B "$build/x64" -G "Unix Makefiles" "${cross_cmake[@]/-DCMAKE_BUILD_TYPE=Release/-DCMAKE_BUILD_TYPE=RelWithDebInfo}" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX="$build/x64/install" -DGIFT_BENCH=OFF >&2
# The build runs the content tool under Wine, which now and then fails to start a program: a failed
# build is run once more (a compile error fails again at once, and shows in both outputs).
if ! cmake --build "$build/x64" -j"$jobs" >&2; then
  log "the cross build failed; once more"
  cmake --build "$build/x64" -j"$jobs" >&2
fi
wait "$wine_ready" || log "Wine's first start failed (the tests will show why)"

log "packing giftshow-windows-x64.zip"
stage="$build/giftshow"
rm -rf "$stage"; mkdir -p "$stage"
cp "$build/x64/show/giftshow.exe" "$build/x64/tools/render/giftshow-render.exe" "$stage/"
$host-strip "$stage"/*.exe
# The show's own files only: the native build keeps its program and CMake's files in that folder too.
show_files() { # folder -> the pictures, the modules and the text in it
  find "$1" -maxdepth 1 -type f \( -name '*.scr' -o -name '*.xm' -o -name text \)
}
show_files "$native/show" | xargs -d '\n' cp -t "$stage/"
sed 's/$/\r/' "$here/README.txt" > "$stage/README.txt"
rm -f "$build/giftshow-windows-x64.zip"
(cd "$build" && zip -q -r -9 giftshow-windows-x64.zip giftshow)
log "wrote $build/giftshow-windows-x64.zip ($(stat -c %s "$build/giftshow-windows-x64.zip") bytes)"

if [[ $run_tests -eq 1 ]]; then
  log "tests under Wine"
  # ctest lists each test program's tests (under Wine) when it first reads them. A listing Wine
  # failed to start leaves no list behind and is tried once more; a second failure fails.
  if ! ctest --test-dir "$build/x64" -N > "$build/x64/test-list.log" 2>&1; then
    log "listing the tests failed; once more. The first try said:"
    grep -v '^ *Test *#' "$build/x64/test-list.log" | tail -n 30 >&2
    ctest --test-dir "$build/x64" -N 2>&1 | { grep -v '^ *Test *#' || true; } >&2
  fi
  # Now and then Wine fails to start a program at all: CI once saw a test fail in 0.01 s having
  # printed nothing, where every test program prints Google Test's banner first. Tests that failed
  # so (nothing printed but Wine's own errors), and only when every failure is one, are run once
  # more; a test that ran and failed fails.
  if ! ctest --test-dir "$build/x64" --output-on-failure -j"$jobs"; then
    results="$build/x64/Testing/Temporary"
    unstarted="$("$here/unstarted-failures.sh" "$results/LastTest.log")"
    failed="$(grep -c . "$results/LastTestsFailed.log" || true)"
    if [[ -z "$unstarted" || "$(wc -l <<< "$unstarted")" -ne "$failed" ]]; then exit 1; fi
    log "Wine never started these tests (they printed nothing of their own); running them again:"
    sed 's/^/   /' <<< "$unstarted" >&2
    ctest --test-dir "$build/x64" --output-on-failure --rerun-failed
  fi

  # The whole default show, headless, seed 1, on both systems: the trace, the music and eleven
  # frames across both scenes must be the same bytes. Each run works in a copy of the show.
  log "the default show: Windows (Wine) against Linux"
  args=(--seed 1 --trace --wav music.wav)
  outputs=(trace.txt messages.txt music.wav)
  for f in 250 6396 7096 7107 12000 20000 30000 36266 40000 46000 54170; do
    args+=(--png "$f:frame$f.png"); outputs+=("frame$f.png")
  done
  rm -rf "$build/compare-windows" "$build/compare-linux"
  cp -r "$stage" "$build/compare-windows"
  mkdir -p "$build/compare-linux"
  show_files "$native/show" | xargs -d '\n' cp -t "$build/compare-linux/"
  windows_show() {
    (cd "$build/compare-windows" && "$here/wine-run.sh" --prefix "$build/x64/wineprefix" giftshow-render.exe "${args[@]}" \
       > trace.txt 2> messages.txt)
  }
  # A run Wine never started (no trace, nothing said but Wine's own start-up errors, as with the
  # tests above) is run once more.
  windows_show_once_more() {
    windows_show && return
    local status=$?
    if [[ -s "$build/compare-windows/trace.txt" ]] ||
       ! "$here/unstarted-failures.sh" --only-startup "$build/compare-windows/messages.txt"; then
      return "$status"
    fi
    log "Wine never started the show (it said only: $(head -c 300 "$build/compare-windows/messages.txt")); once more"
    windows_show
  }
  # The two runs side by side: each takes one core.
  windows_show_once_more &
  windows_run=$!
  (cd "$build/compare-linux" && "$native/tools/render/giftshow-render" "${args[@]}" > trace.txt 2> messages.txt)
  wait "$windows_run"
  # Standard error is a text stream on Windows: its lines end in CR LF there.
  sed -i 's/\r$//' "$build/compare-windows/messages.txt"
  for f in "${outputs[@]}"; do
    if ! cmp "$build/compare-linux/$f" "$build/compare-windows/$f"; then
      [[ $f == *.txt ]] && diff "$build/compare-linux/$f" "$build/compare-windows/$f" | head -20 >&2
      echo "the Windows run differs from the Linux run in $f" >&2
      exit 1
    fi
  done
  log "identical: trace ($(wc -l < "$build/compare-linux/trace.txt") lines, $(tail -1 "$build/compare-linux/trace.txt")), music ($(stat -c %s "$build/compare-linux/music.wav") bytes), 11 frames"
  rm -rf "$build/compare-windows" "$build/compare-linux"
fi
exit 0
}
