#!/bin/sh
# The page as a phone and a desktop show it: Debian's Chromium, headless, at
# 400 and 1400 px wide, in a warning, its countdown and the all clear. The
# page's scroll width must be the viewport's (no horizontal scroll), no text
# at 400 px is under 10 px as drawn (a picture's text at its scale), and the
# tab's title says the state; the screenshots stay in WORK_DIR to be looked
# at. A watched page sounds and notifies once a warning begins, and one whose
# expiry has passed says that it is no longer updated.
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
# Two days of a storm far off, from 06:00 to 06:00: dated time labels, one
# at each end of the charts.
python3 - <<'PY'
import math
for day in (1, 2, 3):
    with open("L2026060%d.csv" % day, "w", newline="") as log:
        for i in range(0, 24 * 3600, 120):
            if (day, i) < (1, 6 * 3600) or (day, i) > (3, 6 * 3600):
                continue
            h, m, s = i // 3600, i // 60 % 60, i % 60
            log.write('2026,06,%02d,%02d,%02d,%02d," -CG",%.1f,%.0f\r\n' % (day, h, m, s, i * 7 % 360, 120 + i % 40))
PY
mkdir -p days && mv L2026060[123].csv days/
# The countdown from the storm stopped at 15:40 while still near; moving on,
# it is seen gone before the hold ends, so the page waits the clear time.
mkdir -p stopped && awk -F, '($4 * 60 + $5) < 15 * 60 + 40' L20260605.csv >stopped/L20260605.csv
for state in warning:15:30:L20260605.csv countdown:15:50:stopped/L20260605.csv clear:17:00:L20260605.csv; do
    at=${state#*:} wait=
    [ "${state%%:*}" = countdown ] && wait=--full-clear
    "$report" $wait --now "2026-06-05 ${at%:*}" --out "${state%%:*}.html" "${state##*:}" >/dev/null ||
        fail "the report at ${at%:*} failed"
done
"$report" --now "2026-06-03 06:00" --out days.html days >/dev/null || fail "the report of two days failed"

chrome() {
    sandbox=""
    [ "$(id -u)" -ne 0 ] || sandbox="--no-sandbox" # Chromium will not start as root without it
    "$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/profile" $sandbox "$@" 2>>chromium.log
}
# Chromium's own window is 500 px at least: the page goes into a frame of
# the width asked for, and the probe reads the frame into its own title:
# the widths, the fewest time labels a chart shows and how many of them
# overlap another or stick out of their chart, the smallest text drawn
# (where), and the page's title.
probe_script='var w=this.contentWindow,d=this.contentDocument,e=d.documentElement,c=d.querySelector("table.stack td"),least=99,where="";
var fewest=99,overlaps=0;d.querySelectorAll("svg.chart").forEach(function(svg){var s=svg.getBoundingClientRect(),boxes=[];
  svg.querySelectorAll("text.time").forEach(function(t){if(t.getClientRects().length===0)return;var b=t.getBoundingClientRect();
    if(b.left<s.left-0.5||b.right>s.right+0.5)overlaps++;
    boxes.forEach(function(o){if(b.left<o.right&&o.left<b.right)overlaps++});boxes.push(b)});
  fewest=Math.min(fewest,boxes.length)});
d.querySelectorAll("body *").forEach(function(n){
  var own=false;n.childNodes.forEach(function(t){own=own||(t.nodeType===3&&t.textContent.trim()!=="")});
  if(!own||n.getClientRects().length===0)return;
  var px=parseFloat(w.getComputedStyle(n).fontSize);
  if(n instanceof w.SVGElement){var m=n.getScreenCTM();px*=Math.hypot(m.a,m.b)}
  if(px<least){least=px;where=n.tagName+"/"+n.textContent.trim().slice(0,16).replace(/[^A-Za-z0-9:. -]/g,"_")}});
document.title="widths "+e.scrollWidth+" "+e.clientWidth+" "+w.innerWidth+" "+(c?c.offsetWidth:0)+" "+fewest+" "+overlaps+" least "+least.toFixed(1)+" "+where+" | "+d.title'
for state in warning countdown clear days; do
    case $state in
    warning) title="WARNING 8 km - Corvane" ;;
    countdown) title="STAY IN 20 min - Corvane" ;;
    clear | days) title="All clear - Corvane" ;;
    esac
    for width in 400 1400; do
        cat >"probe-$state-$width.html" <<HTML
<!DOCTYPE html><html><head><title>probe</title><style>body{margin:0}iframe{border:0;display:block}</style></head>
<body><iframe id="page" src="$state.html" width="$width" height="3000" onload='$probe_script'></iframe></body></html>
HTML
        chrome --allow-file-access-from-files --window-size="$((width + 100)),3000" --dump-dom \
            "file://$work/probe-$state-$width.html" >"dom-$state-$width.html"
        read_back=$(sed -n 's/.*<title>widths \([^<]*\)<\/title>.*/\1/p' "dom-$state-$width.html")
        [ -n "$read_back" ] || fail "nothing read of the $state page at $width px: $(tail -5 chromium.log)"
        set -- ${read_back%% | *}
        [ "$3" -eq "$width" ] || fail "the viewport is $3 px, not $width"
        [ "$1" -eq "$2" ] || fail "at $width px the $state page is $1 px wide in $2: it scrolls sideways"
        # A cell's sentence reads across the page, not a word a line in a narrow column (the two days' strikes, far
        # and scattered, make no cell).
        [ "$width" -gt 400 ] || [ "$state" = days ] || [ "$4" -ge 300 ] || fail "at $width px a cell's sentence is $4 px wide"
        [ "$width" -gt 400 ] || python3 -c "import sys; sys.exit(float(sys.argv[1]) < 10)" "$8" ||
            fail "at $width px the $state page has text of $8 px: $9"
        # Fewer time labels where the text is larger, never two over each other.
        [ "$5" -ge 2 ] || fail "at $width px a chart of the $state page has $5 time labels"
        [ "$6" -eq 0 ] || fail "at $width px the $state page's charts have $6 time labels over another or their edge"
        [ "${read_back#* | }" = "$title" ] || fail "the $state page's title is \"${read_back#* | }\", not \"$title\""
        chrome --allow-file-access-from-files --window-size="$width,3000" --hide-scrollbars \
            --screenshot="$work/$state-$width.png" "file://$work/probe-$state-$width.html" >/dev/null
        [ -s "$state-$width.png" ] || fail "no screenshot of the $state page at $width px"
    done
done

# A watched page, its sound allowed (as one click allows it): a warning that
# begins sounds and notifies, once; its countdown, and the warning again
# from it, do not; a warning after a caution does.
"$report" --watch 1 --out alerting.html L20260605.csv >/dev/null 2>&1 &
watcher=$!
i=0; while [ ! -s alerting.html ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
kill "$watcher"
grep -q "window.corvaneAlert=" alerting.html || fail "a watched page has no alert"
cat >probe-alert.html <<'HTML'
<!DOCTYPE html><html><head><title>probe</title></head><body><iframe src="alerting.html" width="800" height="600"
onload='var w=this.contentWindow,shown=[],done=[];
w.Notification=function(title){shown.push(title)};w.Notification.permission="granted";
[["clear","All clear - Corvane"],["warning","WARNING 6 km - Corvane"],["warning","WARNING 5 km - Corvane"],["countdown","STAY IN 20 min - Corvane"],
 ["warning","WARNING 7 km - Corvane"],["caution","Caution 22 km - Corvane"],["warning","WARNING 9 km - Corvane"]].forEach(function(s){
  w.corvaneAlert(s[0],s[1],"text");done.push(s[0]+"="+w.document.documentElement.getAttribute("data-alerted").replace(" ","+")+"/"+w.document.title.split(" ")[0])});
document.title="alerts "+done.join(",")+" shown "+shown.join(",")'></iframe></body></html>
HTML
chrome --allow-file-access-from-files --autoplay-policy=no-user-gesture-required --window-size=900,700 --dump-dom \
    "file://$work/probe-alert.html" >dom-alert.html
alerts=$(sed -n 's/.*<title>alerts \([^<]*\)<\/title>.*/\1/p' dom-alert.html)
[ "$alerts" = "clear=/All,warning=sound+notification/WARNING,warning=/WARNING,countdown=/STAY,warning=/WARNING,caution=/Caution,warning=sound+notification/WARNING shown WARNING 6 km - Corvane,WARNING 9 km - Corvane" ] ||
    fail "the page's alerts: $alerts"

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
