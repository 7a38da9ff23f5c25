#!/bin/sh
# The report tells the truth about now, on a clock the test sets: a watch of
# old logs is all clear and sounds nothing; a one-off of them says it is a
# replay; a past span's warning is as of its end, its times dated; a watched
# --last runs to now; the countdown comes when due; the alarm log's nearest
# is its reason's; a bare --to is --from's day; the page names only the logs
# of the span, dates its rates and says how it read a log whose name gives
# no unit; --json under --watch is written anew at each update.
#   now_cli.sh CORVANE_REPORT WORK_DIR
set -eu
report=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
watchers=""
trap 'for w in $watchers; do kill "$w" 2>/dev/null || true; done' EXIT
fail() { echo "now_cli: $*" >&2; exit 1; }
# at DATE HH MM SS BEARING KM: a -CG line of a Corvane log
at() { printf '%s,%02d,%02d,%02d," -CG",%s,%s\r\n' "$(echo "$1" | tr - ,)" "$2" "$3" "$4" "$5" "$6"; }
banner() { grep -o 'id="warning"[^<]*' "$1" 2>/dev/null || true; }
json() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }
# waits up to 20 s for a file to hold a text
wait_for() {
    i=0
    while ! grep -qF -- "$2" "$1" 2>/dev/null; do
        i=$((i + 1)); [ $i -le 100 ] || fail "$1 never showed \"$2\": $(banner "$1")"
        sleep 0.2
    done
}
# waits until a watcher (its stdout in $1) has written its report $2 times
wait_writes() {
    i=0
    while [ "$(cat "$1" 2>/dev/null | grep -c wrote)" -lt "$2" ]; do
        i=$((i + 1)); [ $i -le 100 ] || fail "the watch of $1 never wrote $2 times: $(cat "${1%.out}.err")"
        sleep 0.2
    done
}

# 1. A watch started on logs two days old: all clear since the storm's end, with its date, no alarm.
mkdir old && { at 2026-06-03 19 40 0 180.0 25; at 2026-06-03 20 0 0 180.0 5; } >old/L20260603.csv
CORVANE_REPORT_CLOCK="2026-06-05 08:00:00 x120" "$report" --watch 0.2 --out old.html --alarm-log old-alarms.csv \
    --alarm-command 'echo "$CORVANE_STATE" >>old-alarms.txt' old >old.out 2>old.err &
watchers="$watchers $!"
wait_writes old.out 2
grep -q 'data-state="clear"' old.html || fail "a watch of old logs is not all clear: $(banner old.html)"
grep -qF "All clear since 2026-06-03 20:30:" old.html || fail "the all clear has no date: $(banner old.html)"
[ ! -e old-alarms.csv ] && [ ! -e old-alarms.txt ] || fail "a watch of old logs sounded: $(cat old-alarms.* 2>&1)"
# ... a one-off report of them is a replay of their newest strike, and says so with the date.
CORVANE_REPORT_CLOCK="2026-06-05 08:00:00" "$report" --out replay.html old >/dev/null
grep -q 'data-state="warning"' replay.html || fail "the replay is not of the newest strike: $(banner replay.html)"
grep -qF "A replay: the warning and the figures as they stood at 2026-06-03 20:00" replay.html ||
    fail "the replay does not say so: $(grep -o 'class="replay"[^<]*' replay.html)"
CORVANE_REPORT_CLOCK="2026-06-03 20:00:30" "$report" --out live.html old >/dev/null
grep -q 'id="replay"' live.html && fail "a report of now says it is a replay"

# 2, 7, 8. A past span of a month's folder: the warning as of its end, its times dated; a bare --to
# of --from's day; only the span's logs named.
mkdir month
{ at 2026-06-04 21 0 0 90.0 40; } >month/L20260604.csv
{ at 2026-06-05 15 30 0 200.0 25; at 2026-06-05 16 0 0 200.0 7; } >month/L20260605.csv
{ at 2026-06-30 23 42 0 180.0 24; } >month/L20260630.csv
export CORVANE_REPORT_CLOCK="2026-07-01 09:00:00"
for to in "2026-06-05 18:00" "18:00"; do
    "$report" --json --from "2026-06-05 15:00" --to "$to" month >span.json || fail "the span to $to failed"
    [ "$(json span.json "d['to']")" = 2026-06-05T18:00:00 ] || fail "--to $to is not 5 June's 18:00: $(json span.json "d['to']")"
    [ "$(json span.json "d['warning']['at']")" = 2026-06-05T18:00:00 ] ||
        fail "the warning is not as of the span's end: $(json span.json "d['warning']")"
    [ "$(json span.json "d['warning']['text']")" = "All clear since 2026-06-05 16:30: you may go out." ] ||
        fail "the span's banner: $(json span.json "d['warning']['text']")"
done
"$report" --from "2026-06-05 15:00" --to 18:00 --out span.html month >/dev/null
grep -qF "All clear since 2026-06-05 16:30:" span.html || fail "the page's banner: $(banner span.html)"
grep -qF "From month/L20260605.csv." span.html ||
    fail "the page names logs it did not use: $(grep -o 'From [^.]*\.[^.]*\.' span.html)"
# Rates over days carry their dates.
"$report" --out month.html month >/dev/null
grep -qF "(2026-06-04 21:00&#8211;2026-06-30 23:42)" month.html ||
    fail "the month's rate has no dates: $(grep -o 'per minute</th><td>[^<]*' month.html)"
"$report" --now "2026-06-05 16:05" --out then.html month >/dev/null
grep -qF "Lightning 7 km SSW at 2026-06-05 16:00" then.html || fail "--now's banner has no date: $(banner then.html)"
unset CORVANE_REPORT_CLOCK

# 3, 15. --last 2h --watch ends now: the JSON, written anew at each update, runs to the clock.
mkdir late && { at 2026-06-05 4 0 0 90.0 25; at 2026-06-05 4 30 0 90.0 25; } >late/L20260605.csv
"$report" --json --watch 0.2 --last 2h late 2>err.txt && fail "--json --watch without --out was taken"
grep -qF -- "--json with --watch writes the JSON file anew" err.txt || fail "no message: $(cat err.txt)"
CORVANE_REPORT_CLOCK="2026-06-05 07:30:00" "$report" --json --watch 0.2 --last 6h --out late.json late \
    >late.out 2>late.err &
watchers="$watchers $!"
wait_writes late.out 1
python3 - late.json <<'PY' || fail "the watched --last does not run to now"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["to"].startswith("2026-06-05T07:3"), d["to"]
assert d["now"].startswith("2026-06-05T07:3"), d["now"]
assert d["from"].startswith("2026-06-05T01:3"), d["from"]
assert d["bins"][-1]["start"] >= "2026-06-05T07:00", d["bins"][-1]
assert d["warning"]["state"] == "clear", d["warning"]
PY
at 2026-06-05 7 29 0 90.0 20 >>late/L20260605.csv
wait_for late.json '"discharges":3'
CORVANE_REPORT_CLOCK="2026-06-05 07:30:00" "$report" --watch 0.2 --last 2h --out late.html late >late2.out 2>late2.err &
watchers="$watchers $!"
wait_writes late2.out 1
grep -qF "2026-06-05 05:30:01 to 2026-06-05 07:30:" late.html ||
    fail "the watched page's span does not end now: $(grep -o 'class="sub">[^(]*' late.html)"

# 4. The countdown comes when due (12:20:30, ten minutes after the strike), not at the next minute.
mkdir due && at 2026-06-05 12 10 30 225.0 7 >due/L20260605.csv
CORVANE_REPORT_CLOCK="2026-06-05 12:19:40 x20" "$report" --watch 0.2 --out due.html --alarm-log due.csv due \
    >due.out 2>due.err &
watchers="$watchers $!"
wait_for due.csv ",countdown,warning,"
since=$(grep ",countdown,warning," due.csv | cut -d, -f4)
case "$since" in 2026-06-05T12:20:[34]?) ;; *) fail "the countdown came at $since, not when due" ;; esac

# 6. The alarm log's nearest is the strike its reason names, rounded alike.
mkdir near && { at 2026-06-05 12 0 0 180.0 1; at 2026-06-05 12 5 0 180.0 6; } >near/L20260605.csv
CORVANE_REPORT_CLOCK="2026-06-05 12:06:00" "$report" --watch 0.2 --out near.html --alarm-log near.csv near \
    >near.out 2>near.err &
watchers="$watchers $!"
wait_for near.csv ",warning,clear,"
python3 - near.csv <<'PY' || fail "the alarm log's nearest is not its reason's: $(cat near.csv)"
import csv, sys
row = list(csv.DictReader(open(sys.argv[1])))[0]
assert row["nearest_km"] + " km" in row["reason"], row
PY

# 9. A log whose name says nothing of its unit is read in km, and the page says so.
cp due/L20260605.csv storm-copy.csv
"$report" --out copy.html storm-copy.csv >/dev/null
grep -qF 'Read in kilometres, as their names do not say: storm-copy.csv' copy.html ||
    fail "the page does not say how storm-copy.csv was read"
"$report" --out named.html due/L20260605.csv >/dev/null
grep -q 'id="unit-note"' named.html && fail "a log named L<date>.csv is said to have no unit"
echo "now_cli: all passed"
