#!/usr/bin/env bash
# The web kit makes the very folder giftshow-make makes: from the same photos (some turned by
# their EXIF orientation, a PNG with a see-through border), message, credits and title, every
# file byte for byte.
#   packaging/web/check_kit.sh GIFTSHOW_MAKE GIFTSHOW_KIT_JS TEST_PHOTOS
set -euo pipefail
native=$(realpath "$1")
kit=$(realpath "$2")
photos_tool=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
source "$here/env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/giftshow-web-kit.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/photos"
"$photos_tool" "$work/in/photos" 6 1000 750
printf 'Happy birthday, Grandma!\nWe love you 1000+ times. Big *hugs* from Anna & Tom.\n' >"$work/in/message.txt"
printf 'With love\nFamily:\nAnna\nTom\nLily and Max\nSee you soon!\n' >"$work/in/credits.txt"
args=(--photos PHOTOS --message IN/message.txt --credits IN/credits.txt --title "Gift for Grandma" --card PHOTOS/photo2.jpg)

start=$SECONDS
native_args=("${args[@]//PHOTOS/$work/in/photos}")
"$native" "$work/native" "${native_args[@]//IN/$work/in}" >"$work/native.out" 2>&1 ||
  { cat "$work/native.out" >&2; echo "check_kit: giftshow-make failed" >&2; exit 1; }
echo "check_kit: giftshow-make took $((SECONDS - start)) s" >&2
start=$SECONDS
web_args=("${args[@]//PHOTOS//in/photos}")
node "$here/kit_node.mjs" "$kit" "$work/in" "$work/web" make /show "${web_args[@]//IN//in}" >"$work/web.out" 2>&1 ||
  { cat "$work/web.out" >&2; echo "check_kit: the web kit failed" >&2; exit 1; }
echo "check_kit: the web kit took $((SECONDS - start)) s" >&2

if ! diff -r "$work/native" "$work/web" >"$work/diff" 2>&1; then
  echo "check_kit: the folders differ:" >&2
  head -n 20 "$work/diff" >&2
  exit 1
fi
# Both said the same, but for where the files were.
sed -e "s|$work/in/photos|PHOTOS|g; s|$work/in|IN|g; s|$work/native|SHOW|g" "$work/native.out" >"$work/native.said"
sed -e "s|/in/photos|PHOTOS|g; s|/in|IN|g; s|/show|SHOW|g" "$work/web.out" >"$work/web.said"
if ! diff "$work/native.said" "$work/web.said" >&2; then
  echo "check_kit: giftshow-make and the web kit said different things" >&2
  exit 1
fi
echo "check_kit: identical: $(find "$work/native" -type f | wc -l) files, $(du -sb "$work/native" | cut -f1) bytes"
