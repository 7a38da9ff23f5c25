#!/bin/sh
# The README's picture of a report: a synthetic day's logs through
# corvane-report, the page's own SVG pictures rendered by librsvg
# (rsvg-convert, as the tests render them) and set side by side.
#   tools/report_picture.sh [OUT.png]   (default docs/corvane-report.png)
set -eu
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/docs/corvane-report.png}
tools/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target corvane-report make-logs
work="$root/build/report-picture"
rm -rf "$work" && mkdir -p "$work/logs" && cd "$work"
"$root/build/native/make-logs" logs 1 12000 3 >/dev/null
"$root/build/native/corvane-report" --to 2026-07-01T15:00 --last 2h --out report.html logs >/dev/null
# The radar and the two charts, as the page holds them (not the legends' icons).
awk 'BEGIN { RS = "</svg>"; n = 0 }
     { i = index($0, "<svg xmlns"); if (i == 0) next; svg = substr($0, i)
       if (svg !~ /^<svg[^>]* class="(radar|chart)"/) next
       print svg "</svg>" > ("picture" n ".svg"); n++ }' report.html
[ -f picture0.svg ] && [ -f picture2.svg ] || { echo "report_picture: the page has no pictures" >&2; exit 1; }
for svg in picture*.svg; do rsvg-convert "$svg" -o "${svg%.svg}.png"; done
background='#08121c'
convert picture1.png -size 1x12 "xc:$background" picture2.png -background "$background" -append charts.png
convert picture0.png -size 16x1 "xc:$background" charts.png -background "$background" -gravity center +append \
    -bordercolor "$background" -border 12 -colors 128 "PNG8:$out" # a fifth of the size, nothing seen lost
echo "report_picture: $out"
