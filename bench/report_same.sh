#!/bin/sh
# Whether corvane-report still decides and reports what another revision's
# does (main by default), after work on its speed: the page (but for its
# "Written" clock) and the JSON of a month, of ten days of the year, of spans,
# the miles and other warning settings, byte for byte, and tracking-bench's
# table. Prints each output that differs; exits 1 if any does.
#   bench/report_same.sh [REV]     (YEAR=1: the whole year's JSON too)
set -eu
cd "$(dirname "$0")/.."
rev=${1:-main}
root=$PWD
work="$root/build/bench/same"
mkdir -p "$work"

cmake --preset native >/dev/null
cmake --build --preset native -j 6 --target corvane-report make-logs tracking-bench >/dev/null
rm -rf "$work/src" && mkdir -p "$work/src"
git archive "$rev" | tar -x -m -C "$work/src" # -m: new times, so that the build takes every file of rev
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/build" -j 6 --target corvane-report tracking-bench >/dev/null

cd "$work"
if [ ! -d year ]; then
    rm -rf month year ten miles && mkdir month year ten miles
    "$root/build/native/make-logs" month 30 1000000 7 >/dev/null
    "$root/build/native/make-logs" year 358 12000000 11 >/dev/null
    cp $(ls year/*.csv | sed -n 150,159p) ten/
    # A log in miles among two in km.
    cp month/L20260728.csv month/L20260729.csv miles/
    cp month/L20260730.csv miles/L20260730M.csv
fi

differ=0
# compare NAME ARGS...: both builds' output, the page's clock left out.
compare() {
    name=$1
    shift
    for side in theirs ours; do
        bin="$work/build/corvane-report"
        [ "$side" = ours ] && bin="$root/build/native/corvane-report"
        case " $* " in
        *" --json "*) "$bin" "$@" >"$name.$side" ;;
        *) "$bin" --out "$name.$side.html" "$@" >/dev/null && sed 's/Written [0-9-]* [0-9:]*//' "$name.$side.html" >"$name.$side" ;;
        esac
    done
    if cmp -s "$name.theirs" "$name.ours"; then echo "same: $name"; else echo "DIFFERS: $name" && differ=1; fi
}

compare ten ten
compare ten-json --json ten
compare month month
compare month-json --json month
compare last-2h --last 2h month
compare last-2h-json --json --last 2h month
compare miles-last-6h --last 6h --miles miles
compare miles-last-6h-json --json --last 6h miles
compare from-to --from "2026-07-10 06:00" --to "2026-07-12 18:00" month
compare from-to-json --json --from "2026-07-10 06:00" --to "2026-07-12 18:00" month
compare now --now "2026-07-20 12:30" month
compare now-json --json --now "2026-07-20 12:30" month
compare distances-json --json --warning-distance 20 --caution-distance 45 --lead-time 45m --clear-time 20m ten
compare distances-miles --miles --warning-distance 4 --caution-distance 12 miles
[ "${YEAR:-0}" = 1 ] && compare year-json --json year

"$work/build/tracking-bench" 1 50 >tracking.theirs
"$root/build/native/tracking-bench" 1 50 >tracking.ours
if cmp -s tracking.theirs tracking.ours; then echo "same: tracking-bench 1 50"; else echo "DIFFERS: tracking-bench 1 50" && differ=1; fi
exit $differ
