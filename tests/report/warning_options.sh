#!/bin/sh
# The warning of a report written once, as its options and the clock set it:
# distances in miles, the moment it is as of when the detector's clock runs
# ahead of this computer's, and the JSON's times of a warning in force.
#   warning_options.sh CORVANE_REPORT WORK_DIR
set -eu
report=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "warning_options: $*" >&2; exit 1; }
# line SECONDS-AFTER-12:00 BEARING KM
line() { printf '2026,06,05,12,%02d,%02d," -CG",%s,%s\r\n' $(($1 / 60)) $(($1 % 60)) "$2" "$3"; }
field() { python3 -c "import json,sys; d=json.load(open(sys.argv[1]))['warning']; print(eval(sys.argv[2]))" "$@"; }
banner() { grep -o 'id="warning" data-state="[a-z]*"' "$1" | sed 's/.*data-state="//; s/"$//'; }

# A warning distance in miles is that many miles (30 mi = 48.28 km): a strike
# just inside warns, one just outside cautions.
for case in "48 warning" "49 caution"; do
    set -- $case
    line 0 90.0 "$1" >"L20260605-$1.csv"
    "$report" --miles --warning-distance 30 --caution-distance 60 --now "2026-06-05 12:05" --out "miles-$1.html" \
        "L20260605-$1.csv" >/dev/null || fail "--miles --warning-distance 30 failed"
    [ "$(banner "miles-$1.html")" = "$2" ] || fail "a strike $1 km off with the warning at 30 mi: $(banner "miles-$1.html"), not $2"
done

# A detector clock ahead of this computer's: the report is as of the newest
# strike, not of this computer's time before it.
ahead=$(date -d '+10 min' '+%Y %m %d %H %M %S')
set -- $ahead
printf '%s,%s,%s,%s,%s,%s," -CG",90.0,7\r\n' "$@" >"L$1$2$3.csv"
"$report" --json "L$1$2$3.csv" >ahead.json || fail "a log ahead of the clock failed"
[ "$(field ahead.json "d['at']")" = "$1-$2-$3T$4:$5:$6" ] || fail "not as of the newest strike: $(field ahead.json "d['at']")"
[ "$(field ahead.json "d['state']")" = warning ] || fail "a strike 7 km off does not warn: $(field ahead.json "d['state']")"

# In its countdown the warning has been in force since its first strike,
# not since the countdown began; the history of a span begun within it starts
# with the warning in force then.
{ line 0 90.0 25; line 600 225.0 7; line 1200 0.0 90; } >L20260605.csv
"$report" --json --now "2026-06-05 12:25" L20260605.csv >countdown.json || fail "--now failed"
[ "$(field countdown.json "d['state']")" = countdown ] || fail "not counting down at 12:25: $(field countdown.json "d['state']")"
[ "$(field countdown.json "d['since']")" = 2026-06-05T12:20:00 ] || fail "the countdown is not since 12:20"
[ "$(field countdown.json "d['in_force_since']")" = 2026-06-05T12:10:00 ] ||
    fail "in force since $(field countdown.json "d['in_force_since']"), not since the strike at 12:10"
"$report" --json --from "2026-06-05 12:15" --now "2026-06-05 12:25" L20260605.csv >span.json || fail "--from failed"
python3 - span.json <<'PY' || fail "the span's history: $(field span.json "d['history']")"
import json, sys
history = json.load(open(sys.argv[1]))["warning"]["history"]
assert history[0]["state"] == "warning", history
assert history[0]["start"] <= "2026-06-05T12:15:00" < history[0]["end"], history[0]
PY
echo "warning_options: all passed"
