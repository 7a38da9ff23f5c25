#!/bin/sh
# The lightning warning from the command line: --now and the history, the
# JSON's state as the banner's, the banner, rings and bands in Chromium,
# --watch moving the countdown with no new line and giving the all clear,
# the alarm command once per change (one that fails or hangs holding
# nothing up), and a log named with shell and HTML metacharacters reaching
# neither a shell nor the page as code.
#   warning_cli.sh CORVANE_REPORT WORK_DIR
set -eu
report=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
watchers=""
trap 'for w in $watchers; do kill "$w" 2>/dev/null || true; done' EXIT
fail() { echo "warning_cli: $*" >&2; exit 1; }
# line SECONDS-AFTER-12:00 BEARING KM
line() { printf '2026,06,05,12,%02d,%02d," -CG",%s,%s\r\n' $(($1 / 60)) $(($1 % 60)) "$2" "$3"; }
field() { python3 -c "import json,sys; d=json.load(open(sys.argv[1]))['warning']; print(eval(sys.argv[2]))" "$@"; }
# waits up to 20 s for the page to hold a text
wait_for() {
    i=0
    while ! grep -qF "$2" "$1" 2>/dev/null; do
        i=$((i + 1)); [ $i -le 100 ] || fail "$1 never showed \"$2\": $(grep -o 'id="warning"[^<]*' "$1" 2>/dev/null)"
        sleep 0.2
    done
}

{ line 0 90.0 25; line 600 225.0 7; } >L20260605.csv
# Read on the logs' day: the banners' times need no date.
export CORVANE_REPORT_CLOCK="2026-06-05 13:00:00"

# --now: a countdown after the near strike, the all clear 30 minutes on; the JSON's state is the banner's.
"$report" --json --now "2026-06-05 12:20" L20260605.csv >at1220.json || fail "--now failed"
[ "$(field at1220.json "d['state']")" = countdown ] || fail "not counting down at 12:20: $(cat at1220.json)"
[ "$(field at1220.json "d['all_clear_at']")" = 2026-06-05T12:40:00 ] || fail "the all clear is not at 12:40"
"$report" --now "2026-06-05 12:20" --out at1220.html L20260605.csv >/dev/null || fail "--now page failed"
xmllint --noout at1220.html || fail "the page is not well-formed"
python3 - at1220.html at1220.json <<'PY' || fail "the banner is not the JSON's state"
import html, json, re, sys
page, w = open(sys.argv[1]).read(), json.load(open(sys.argv[2]))["warning"]
m = re.search(r'<p class="banner" id="warning" data-state="([a-z]+)" style="background:(#[0-9a-f]{6})">([^<]*)</p>', page)
assert m, "no banner"
assert page.index(m.group(0)) < page.index("<h1>"), "the banner is not at the top"
assert m.group(1) == w["state"], (m.group(1), w["state"])
assert w["reason"]["text"].split(" ", 1)[1] in w["text"], (w["reason"], w["text"])  # "7 km SW at 12:10"
assert html.unescape(m.group(3)) == w["text"], (m.group(3), w["text"])
assert w["text"] == "Stay indoors until 12:40, in 20 min, if nothing strikes within 10 km. Last lightning 7 km SW at 12:10.", w["text"]
PY
"$report" --json --now "2026-06-05 12:45" L20260605.csv >at1245.json
[ "$(field at1245.json "d['text']")" = "All clear since 12:40: you may go out." ] || fail "no all clear at 12:45: $(field at1245.json "d['text']")"
[ "$(field at1245.json "d['title']")" = "All clear - Corvane" ] || fail "the title at 12:45: $(field at1245.json "d['title']")"
[ "$(field at1245.json "[p['state'] for p in d['history']]")" = "['caution', 'warning', 'countdown', 'clear']" ] ||
    fail "history: $(field at1245.json "d['history']")"
# In miles, the settings in miles.
"$report" --miles --warning-distance 3 --now "2026-06-05 12:20" --out miles.html L20260605.csv >/dev/null
grep -q 'data-state="caution"' miles.html || fail "7 km is beyond 3 miles: $(grep -o 'id="warning"[^<]*' miles.html)"
grep -qF "Caution: a storm 4 mi SW; watch for the next update." miles.html || fail "not in miles: $(grep -o 'id="warning"[^<]*' miles.html)"
"$report" --warning-distance 40 --caution-distance 30 L20260605.csv 2>err.txt && fail "a caution distance inside the warning one was taken"
grep -q "cannot be less" err.txt || fail "no message for the distances: $(cat err.txt)"
"$report" --alarm-log a.csv L20260605.csv 2>err.txt && fail "--alarm-log without --watch was taken"

# The banner as Chromium draws it: the countdown's colour at the page's top.
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "chromium is not installed (tools/install-deps.sh installs it)"
mkdir -p profile
sandbox=""
[ "$(id -u)" -ne 0 ] || sandbox="--no-sandbox" # Chromium will not start as root without it
"$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$PWD/profile" $sandbox --window-size=1000,700 \
    --screenshot="$PWD/at1220.png" "file://$PWD/at1220.html" 2>>chromium.log || fail "chromium failed: $(tail -3 chromium.log)"
[ "$(convert at1220.png -format '%[pixel:p{40,24}]' info:)" = "srgb(138,60,207)" ] ||
    fail "the banner's top is not the countdown's colour in Chromium: $(convert at1220.png -format '%[pixel:p{40,24}]' info:)"

# The rings and the bands as Chromium draws them: a caution, a warning and its countdown on the axis.
at() { printf '2026,06,06,%02d,%02d,00," -CG",20.0,%s\r\n' "$1" "$2" "$3"; }
{
    at 11 0 50
    for m in 0 1 2 3 4 5 6 7 8 9; do at 12 $m 25; at 12 $((m + 20)) 25; at 12 $((m + 40)) 8; at 13 $m 8; done
    at 14 0 50
} >L20260606.csv
"$report" --now "2026-06-06 14:00" --out bands.html L20260606.csv >/dev/null || fail "the bands' page failed"
python3 "$here/warning_figures.py" layout at1220.html bands.html figures.html || fail "no rings or bands to lay out"
"$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$PWD/profile" $sandbox --window-size=720,900 \
    --screenshot="$PWD/figures.png" "file://$PWD/figures.html" 2>>chromium.log || fail "chromium failed: $(tail -3 chromium.log)"
python3 "$here/warning_figures.py" check at1220.html bands.html figures.png || fail "the rings or bands are not drawn in Chromium"

# --watch with the clock from --now, thirty times as fast, and no new line: the countdown moves, the all clear comes.
CORVANE_REPORT_CLOCK=x30 "$report" --watch 0.2 --now "2026-06-05 12:38:50" --out live.html L20260605.csv >watch.out 2>watch.err &
watchers="$watchers $!"
wait_for live.html "Stay indoors until 12:40, in 2 min,"
wait_for live.html "Stay indoors until 12:40, in 1 min,"
i=0; while ! grep -qF "All clear since 12:40: you may go out." live.html; do
    i=$((i + 1)); [ $i -le 100 ] || fail "the all clear never came: $(cat watch.err)"
    sleep 0.2
done
grep -q 'data-state="clear"' live.html || fail "the banner's state is not clear"

# The watchers below run on a clock set just after the first strike.
export CORVANE_REPORT_CLOCK="2026-06-05 12:00:30"
CORVANE_REPORT_CLOCK="2026-06-05 12:00" "$report" --out bad.html L20260605.csv 2>err.txt &&
    fail "a report ran on a clock it cannot read"
grep -q "CORVANE_REPORT_CLOCK wants" err.txt || fail "no message for a bad clock: $(cat err.txt)"

# The alarm command: once per change, with the values; the alarm log a line per change.
mkdir alarm && line 0 90.0 25 >alarm/L20260605.csv
"$report" --watch 0.2 --out alarm.html --alarm-log alarms.csv \
    --alarm-command 'echo "$CORVANE_STATE,$CORVANE_PREVIOUS_STATE,$CORVANE_NEAREST_KM,$CORVANE_ALL_CLEAR_AT" >>alarms.txt' \
    alarm >/dev/null 2>alarm.err &
watchers="$watchers $!"
wait_for alarms.txt "caution,clear,25,"
line 600 225.0 7 >>alarm/L20260605.csv
wait_for alarms.txt "warning,caution,7,2026-06-05T12:40:00"
line 660 225.0 8 >>alarm/L20260605.csv # a report anew, the state the same
wait_for alarm.html "Lightning 8 km SW at 12:11"
sleep 1
[ "$(wc -l <alarms.txt)" -eq 2 ] || fail "the alarm ran $(wc -l <alarms.txt) times for 2 changes: $(cat alarms.txt)"
[ "$(wc -l <alarms.csv)" -eq 3 ] || fail "the alarm log: $(cat alarms.csv)"
head -1 alarms.csv | grep -q "^time,state,previous_state," || fail "the alarm log has no header"

# A failing command is said on stderr; a hanging one holds nothing up.
for command in 'exit 3' 'sleep 60'; do
    rm -rf held && mkdir held && line 0 90.0 25 >held/L20260605.csv
    "$report" --watch 0.2 --out held.html --alarm-command "$command" held >/dev/null 2>held.err &
    watchers="$watchers $!"
    wait_for held.html 'data-state="caution"'
    line 600 225.0 7 >>held/L20260605.csv
    wait_for held.html 'data-state="warning"'
    if [ "$command" = 'exit 3' ]; then
        i=0; while ! grep -q "the alarm command failed (exit code 3)" held.err; do
            i=$((i + 1)); [ $i -le 50 ] || fail "a failing alarm command was not said: $(cat held.err)"
            sleep 0.2
        done
    fi
done

# A log named with shell and HTML metacharacters reaches neither a shell nor the page as code.
mkdir -p odd
name='L$(touch pwned);`touch pwned2`&<b>x<script>'"'"'".csv'
line 0 90.0 25 >"odd/$name"
"$report" --watch 0.2 --out odd.html --alarm-command 'env >env.txt' "odd/$name" >/dev/null 2>odd.err &
watchers="$watchers $!"
wait_for odd.html 'data-state="caution"'
wait_for env.txt "CORVANE_STATE=caution"
[ ! -e pwned ] && [ ! -e pwned2 ] || fail "a log's name reached a shell"
grep -qF 'x<script>' odd.html || grep -q '<b>' odd.html && fail "a log's name reached the page as code"
grep -qF '&lt;b&gt;x&lt;script&gt;' odd.html || fail "the log's name is not on the page, escaped"
grep -qF 'touch' env.txt && fail "a log's name reached the command's environment"
echo "warning_cli: all passed"
