#!/bin/sh
# The page as a phone and a desktop show it: Debian's Chromium, headless, at
# 400 and 1400 px wide; the page's scroll width must be the viewport's (no
# horizontal scroll), and the screenshots stay in WORK_DIR to be looked at.
# A watched page whose expiry has passed says that it is no longer updated.
#   page_widths.sh CORVANE_REPORT WORK_DIR
set -eu
report=$1 work=$2
rm -rf "$work" && mkdir -p "$work/profile" && cd "$work"
fail() { echo "page_widths: $*" >&2; exit 1; }
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "chromium is not installed (tools/install-deps.sh installs it)"

# Three hours of a storm moving past, with long log names.
python3 - <<'PY'
import math
with open("L20260605.csv", "w", newline="") as log:
    for i in range(0, 3 * 3600, 9):
        cell = i % 2
        east = -40 + i / 3600 * 30 + (i * 7919 % 13) / 4 + cell * 25
        north = 30 - i / 3600 * 20 + (i * 104729 % 11) / 4 - cell * 50
        bearing = math.degrees(math.atan2(east, north)) % 360
        km = math.hypot(east, north)
        h, m, s = 14 + i // 3600, i // 60 % 60, i % 60
        kind = [" -CG", " +CG", " -IC", " +IC"][i * 31 % 4]
        log.write('2026,06,05,%02d,%02d,%02d,"%s",%.1f,%.0f\r\n' % (h, m, s, kind, bearing, km))
PY
"$report" --out page.html L20260605.csv >/dev/null || fail "the report failed"

chrome() {
    sandbox=""
    [ "$(id -u)" -ne 0 ] || sandbox="--no-sandbox" # Chromium will not start as root without it
    "$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/profile" $sandbox "$@" 2>>chromium.log
}
# Chromium's own window is 500 px at least: the page goes into a frame of
# the width asked for, and the probe reads the frame's widths into the title.
for width in 400 1400; do
    cat >"probe-$width.html" <<HTML
<!DOCTYPE html><html><head><title>probe</title><style>body{margin:0}iframe{border:0;display:block}</style></head>
<body><iframe id="page" src="page.html" width="$width" height="3000"
onload="var d=this.contentDocument.documentElement,c=d.querySelector('table.stack td');document.title='widths '+d.scrollWidth+' '+d.clientWidth+' '+this.contentWindow.innerWidth+' '+(c?c.offsetWidth:0)"></iframe></body></html>
HTML
    chrome --allow-file-access-from-files --window-size="$((width + 100)),3000" --dump-dom "file://$work/probe-$width.html" >"dom-$width.html"
    widths=$(sed -n 's/.*<title>widths \([0-9]*\) \([0-9]*\) \([0-9]*\) \([0-9]*\)<\/title>.*/\1 \2 \3 \4/p' "dom-$width.html")
    [ -n "$widths" ] || fail "no widths read at $width px: $(tail -5 chromium.log)"
    set -- $widths
    [ "$3" -eq "$width" ] || fail "the viewport is $3 px, not $width"
    [ "$1" -eq "$2" ] || fail "at $width px the page is $1 px wide in $2: it scrolls sideways"
    # A cell's sentence reads across the page, not a word a line in a narrow column.
    [ "$width" -gt 400 ] || [ "$4" -ge 300 ] || fail "at $width px a cell's sentence is $4 px wide"
    chrome --allow-file-access-from-files --window-size="$width,3000" --hide-scrollbars \
        --screenshot="$work/report-$width.png" "file://$work/probe-$width.html" >/dev/null
    [ -s "report-$width.png" ] || fail "no screenshot at $width px"
done

# A watched page past its expiry stops reloading and says so.
"$report" --watch 1 --out live.html L20260605.csv >/dev/null 2>&1 &
watcher=$!
i=0; while [ ! -s live.html ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
kill "$watcher"
sed 's/var expires=[0-9]*,/var expires=1000,/' live.html >stale.html
chrome --window-size=1400,1200 --dump-dom "file://$work/stale.html" >dom-stale.html
grep -q '<html[^>]*class="stale"' dom-stale.html || fail "an expired page does not say it is no longer updated"
chrome --window-size=1400,1200 --dump-dom "file://$work/live.html" >dom-live.html
grep -q '<html[^>]*class="stale"' dom-live.html && fail "a fresh watched page says it is no longer updated"
echo "page_widths: passed"
