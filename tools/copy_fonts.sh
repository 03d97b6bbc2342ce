#!/bin/sh
# Copies the menu font into the data folder: quindle/arial.ttf is Liberation
# Sans Regular, taken unchanged from Debian's fonts-liberation2 package, and
# quindle/LICENSE-arial.txt is its copyright notice and SIL Open Font License
# 1.1 text, taken from the same package's copyright file.
#
# Run from anywhere:  sh tools/copy_fonts.sh
# Needs the Debian package fonts-liberation2 (apt-get install fonts-liberation2).
#
# The game asks for bold itself (TTF_SetFontStyle), so only the regular face
# is shipped; the file name is the one the game opens.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
src=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
doc=/usr/share/doc/fonts-liberation2/copyright
out="$here/quindle"

if [ ! -f "$src" ] || [ ! -f "$doc" ]; then
    echo "copy_fonts.sh: $src not found; apt-get install fonts-liberation2" >&2
    exit 1
fi

version=$(dpkg-query -W -f='${Version}' fonts-liberation2 2>/dev/null || echo unknown)

mkdir -p "$out"
cp "$src" "$out/arial.ttf"

{
    echo "quindle/arial.ttf is Liberation Sans Regular (LiberationSans-Regular.ttf),"
    echo "font version ${version%%-*}, unmodified, as shipped by the Debian package"
    echo "fonts-liberation2 $version."
    echo
    echo "Copyright:"
    # The copyright lines and the licence text of the font files: the
    # paragraph of the "Files: *" stanza, with Debian's one-space indent and
    # its " ." blank-line markers undone. The file is plain ASCII, so the
    # licence's two dashes were turned into '?' there; they are put back.
    awk '
        /^Files: \*/        { infont = 1; next }
        /^Files:/           { infont = 0 }
        !infont             { next }
        /^Copyright:/       { next }
        /^License: /        { print ""; next }
        /^ \.$/             { print ""; next }
        /^ /                { sub(/^ /, ""); print }
    ' "$doc" | sed 's/ ? in part or in whole ?$/ -- in part or in whole --/'
} > "$out/LICENSE-arial.txt"

echo "wrote $out/arial.ttf and $out/LICENSE-arial.txt"
