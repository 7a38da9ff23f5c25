#!/bin/sh
# Soak: twenty thousand records through the real gate, 40 ms apart
# (SOAK_GAP_MS sets another spacing). Every
# record must be listed and logged exactly once, the list must end at 501
# rows, and memory and handles must stay flat. Prints its figures.
#   bench/soak.sh [RECORDS] [minimized]
# "minimized" runs it with the window minimized: the list is kept but not
# drawn, which takes the X server's drawing time out of the figures.
# SOAK_CHAR_US writes each record a character at a time, that many
# microseconds apart (gate-feed --char-time); SOAK_CORVANE runs another
# corvane.exe; SOAK_NAME keeps a run's files and Wine apart from another's;
# SOAK_SAMPLE_SECONDS=0 runs without the sampler (its stats then only at the end);
# SOAK_SAMPLER=process starts a window-driver process for each sample instead,
# as the first soaks did; SOAK_BUSY=N keeps N busy loops running beside it
# (N = the number of cores: every core busy).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
records=${1:-20000}
window=${2:-shown}
gap_ms=${SOAK_GAP_MS:-40}
# A prefix of its own, so that the test command's Wine does not stop it.
name=${SOAK_NAME:-soak}
export CORVANE_WINEPREFIX="${CORVANE_WINEPREFIX:-$root/build/wineprefix-bench${SOAK_NAME:+-$SOAK_NAME}}"
export WINEPREFIX="$CORVANE_WINEPREFIX"
if [ "${SOAK_DISPLAY_READY:-}" != 1 ]; then
    wineserver -k 2>/dev/null || true
    SOAK_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build="$root/build/windows"
wine_run="$root/tools/wine-run.sh"
driver() { "$wine_run" "$build/tests/window-driver.exe" "$@" | tr -d '\r'; }
corvane_exe=${SOAK_CORVANE:-$build/corvane.exe}
writing=${SOAK_CHAR_US:+--char-time $SOAK_CHAR_US}
work="$root/build/bench/$name"
rm -rf "$work" && mkdir -p "$work/out" && cd "$work"
busy_loops=""
stop_busy() { [ -z "$busy_loops" ] || kill $busy_loops 2>/dev/null || true; busy_loops=""; }
trap stop_busy EXIT
for _ in $(seq "${SOAK_BUSY:-0}"); do
    sh -c 'while :; do :; done' &
    busy_loops="$busy_loops $!"
done
echo "soak: load average at the start $(cut -d' ' -f1-3 /proc/loadavg)${SOAK_BUSY:+, with $SOAK_BUSY busy loops}"

# One day of records, a second apart, every type, distances 1 to 500 km.
awk -v n="$records" 'BEGIN {
    split(" +CG, -CG, +IC, -IC,noise", label, ",")
    for (i = 0; i < n; i++) {
        t = 3600 + i; k = label[i % 5 + 1]
        if (k == "noise") { dir = "0.0"; dist = 0 } else { dir = sprintf("%.1f", (i * 7 % 3600) / 10); dist = i % 500 + 1 }
        printf "2026,06,05,%02d,%02d,%02d,\"%s\",%s,%d\r\n", int(t / 3600), int(t / 60) % 60, t % 60, k, dir, dist
    }
}' >input.csv

# Every Wine process starts before the first record: a process start marks
# the Wine server's registry changed, and the server's save of it, up to 30
# seconds later, stalls every Wine program for a tenth of a second.
settle=${SOAK_SETTLE_SECONDS:-45}
cd out
(cd .. && "$wine_run" "$build/gate-feed.exe" replay --wait "$settle" --speed 1000000 \
    --min-gap "$gap_ms" $writing input.csv >feed.log) &
feed=$!
"$wine_run" "$corvane_exe" &
corvane=$!
driver wait >/dev/null
[ "$window" != minimized ] || driver minimize
sample_seconds=${SOAK_SAMPLE_SECONDS:-5}
watcher=""
sampler=${SOAK_SAMPLER:-watch}
if [ "$sample_seconds" != 0 ] && [ "$sampler" = watch ]; then
    "$wine_run" "$build/tests/window-driver.exe" watch "$sample_seconds" >../stats.txt &
    watcher=$!
else
    : >../stats.txt
fi
sleep "$settle"
start=$(date +%s)

# Only Linux commands here (but for SOAK_SAMPLER=process): each Wine process
# started would disturb the run.
echo "seconds logged stats" >../samples.txt
while kill -0 "$feed" 2>/dev/null; do
    [ "$sampler" != process ] || driver stats >>../stats.txt
    echo "$(( $(date +%s) - start )) $(cat L*.csv 2>/dev/null | wc -l) $(tail -n 1 ../stats.txt | tr -d '\r')" >>../samples.txt
    sleep 5
done
wait "$feed"
load_at_end=$(cut -d' ' -f1-3 /proc/loadavg)
sleep 6
[ -n "$watcher" ] || driver stats >>../stats.txt
final=$(tail -n 1 ../stats.txt | tr -d '\r')
echo "$(( $(date +%s) - start )) $(cat L*.csv | wc -l) $final" >>../samples.txt
driver close >/dev/null
wait "$corvane" || true
[ -z "$watcher" ] || wait "$watcher" || true
wineserver -k 2>/dev/null || true
stop_busy

written="each written at once"
[ -z "${SOAK_CHAR_US:-}" ] || written="a character every $SOAK_CHAR_US us"
echo "soak: window $window, records $gap_ms ms apart, $written"
echo "soak: $records records in $(( $(date +%s) - start )) s, load average at the last record $load_at_end"
echo "soak: final $final"
echo "soak: $(sh "$root/tests/e2e/count_lines.sh" ../input.csv L20260605.csv || true)"
if cmp -s L20260605.csv ../input.csv; then
    echo "soak: the log equals what was sent, every record once"
else
    echo "soak: the log differs from what was sent: $(wc -l <L20260605.csv) of $records lines" >&2
    exit 1
fi
expected_rows=$(( records > 501 ? 501 : records ))
case "$final" in "rows $expected_rows "*) ;; *) echo "soak: the list should end at $expected_rows rows" >&2; exit 1 ;; esac
echo "soak: samples (seconds, lines logged, window stats) in $work/samples.txt"
