#!/bin/sh
# Converts one SVG of assets/art into a PNG at the SVG's own pixel size.
# Usage: svg2png.sh RSVG_CONVERT INPUT.svg OUTPUT.png
# On any failure prints "art: cannot convert <file>: <reason>" and exits non-zero,
# leaving no (partial) output behind, so the build stops and names the file.
set -u

rsvg=$1
in=$2
out=$3

fail() {
  echo "art: cannot convert $in: $1" >&2
  rm -f "$out.tmp"
  exit 1
}

[ -r "$in" ] || fail "file not found or not readable"

# The root <svg> element must state its size in plain pixels (200 px per world
# unit; interface art at 2x the 540x960 reference canvas).
head=$(tr '\n\r\t' '   ' < "$in" | grep -o '<svg[[:space:]][^>]*>' | head -n 1)
[ -n "$head" ] || fail "no <svg> root element"
w=$(printf '%s' "$head" | sed -n 's/.*[[:space:]]width="\([^"]*\)".*/\1/p')
h=$(printf '%s' "$head" | sed -n 's/.*[[:space:]]height="\([^"]*\)".*/\1/p')
case "$w" in ''|*[!0-9]*) fail "root <svg> needs width in whole pixels (found \"$w\")" ;; esac
case "$h" in ''|*[!0-9]*) fail "root <svg> needs height in whole pixels (found \"$h\")" ;; esac

mkdir -p "$(dirname "$out")" || fail "cannot create folder for $out"

if ! err=$("$rsvg" --format=png --width="$w" --height="$h" --output="$out.tmp" "$in" 2>&1); then
  reason=$(printf '%s' "$err" | tr '\n' ' ' | sed 's/[[:space:]]*$//')
  fail "${reason:-rsvg-convert failed}"
fi
[ -s "$out.tmp" ] || fail "rsvg-convert produced no image"
mv -f "$out.tmp" "$out" || fail "cannot write $out"
