#!/bin/sh
# Benchmarks under Wine, in one run: the idle cost of corvane.exe against a
# floor program, the latency from a gate write to its CSV line and where the
# time goes, the platform's own timer stalls, what a row costs the list
# control, and the native microbenchmark.
# Prints the figures.
#   bench/run.sh            (IDLE_SECONDS=60 LATENCY_RECORDS=1000 by default)
# BENCH_PROGRAM=corvane-first-look measures, in place of corvane.exe, the
# reading that takes a record at its first look (bench/first_look).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
idle_seconds=${IDLE_SECONDS:-60}
records=${LATENCY_RECORDS:-1000}
program=${BENCH_PROGRAM:-corvane}
export CORVANE_WINEPREFIX="${CORVANE_WINEPREFIX:-$root/build/wineprefix-bench}"
export WINEPREFIX="$CORVANE_WINEPREFIX"
if [ "${BENCH_DISPLAY_READY:-}" != 1 ]; then
    tools/install-deps.sh
    jobs=$(nproc 2>/dev/null || echo 2)
    for preset in windows windows-trace native; do cmake --preset "$preset" >/dev/null; done
    cmake --build --preset windows -j "$jobs" --target corvane corvane-first-look corvane-floor gate-feed latency-feed timer-gaps list-cost window-driver
    cmake --build --preset windows-trace -j "$jobs" --target corvane corvane-first-look
    cmake --build --preset native -j "$jobs" --target csv-watch sleep-gaps poll_bench
    wineserver -k 2>/dev/null || true
    BENCH_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

win="$root/build/windows"
wine_run="$root/tools/wine-run.sh"
work="$root/build/bench/run"
rm -rf "$work" && mkdir -p "$work"
driver() { "$wine_run" "$win/tests/window-driver.exe" "$@" | tr -d '\r'; }
"$wine_run" cmd /c exit >/dev/null 2>&1 # the prefix and its server are up

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
our_wineserver() {
    for pid in $(pgrep -u "$(id -u)" wineserver); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid" && return
    done
}
hz=$(getconf CLK_TCK)

# CPU seconds of one program and of the Wine server over IDLE_SECONDS, with
# one unchanged record in the gate.
idle_cpu() {
    program=$1 dir="$work/idle-$(basename "$1" .exe)"
    mkdir -p "$dir" && cd "$dir"
    "$wine_run" "$win/gate-feed.exe" send --hold $((idle_seconds + 30)) "7,2026,6,5,25689,905,25,0,0,0,0,0,0,1,0" >feed.log &
    feed=$!
    "$wine_run" "$program" &
    pid=$!
    sleep 5
    server=$(our_wineserver)
    p0=$(ticks "$pid") s0=$(ticks "$server")
    sleep "$idle_seconds"
    p1=$(ticks "$pid") s1=$(ticks "$server")
    kill "$pid" "$feed" 2>/dev/null || true
    wait "$pid" "$feed" 2>/dev/null || true
    echo "$(( p1 - p0 )) $(( s1 - s0 ))"
}

echo "== idle: ${idle_seconds} s polling an unchanged gate"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
set -- $(idle_cpu "$win/$program.exe")
corvane_cpu=$1 corvane_server=$2
set -- $(idle_cpu "$win/corvane-floor.exe")
floor_cpu=$1 floor_server=$2
awk -v p="$program" -v c="$corvane_cpu" -v f="$floor_cpu" -v cs="$corvane_server" -v fs="$floor_server" -v hz="$hz" -v s="$idle_seconds" 'BEGIN {
    printf "%-12s %.2f s CPU (%.2f%%), wineserver %.2f s\n", p, c / hz, 100 * c / hz / s, cs / hz
    printf "floor        %.2f s CPU (%.2f%%), wineserver %.2f s\n", f / hz, 100 * f / hz / s, fs / hz
    printf "ratio        %.3f (process), %.3f (process and wineserver)\n", c / f, (c + cs) / (f + fs)
}'

# One latency run: WINDOW is "shown" or "minimized" (the list kept, not drawn).
latency() {
    window=$1
    echo "== latency: $program, ${records} records 47 ms apart, gate write to CSV line, window $window"
    dir="$work/latency-$window" && mkdir -p "$dir" && cd "$dir"
    "$wine_run" "$root/build/windows-trace/$program.exe" &
    corvane=$!
    driver wait >/dev/null
    [ "$window" != minimized ] || driver minimize
    "$root/build/native/csv-watch" "$dir" "$records" arrivals.txt >/dev/null &
    watch=$!
    "$wine_run" "$win/latency-feed.exe" "$records" 47 times.txt
    wait "$watch" || true
    driver close >/dev/null
    wait "$corvane" || true
    # distance write arrival cycle scan list csv, one line per record
    export LC_ALL=C # join wants the order sort gives
    tr -d '\r' <times.txt | sort -k1,1 >w.txt
    sort -k1,1 arrivals.txt >a.txt
    tail -n +2 corvane-trace.csv | tr ',' ' ' | tr -d '\r' | sort -k1,1 >t.txt
    join w.txt a.txt | join - t.txt >joined.txt
    echo "records logged     $(wc -l <arrivals.txt) of $records"
    printf 'write to CSV line  '; awk '{ print ($3 - $2) / 1000 }' joined.txt | percentiles
    printf '  wait for tick    '; awk '{ print ($4 - $2) / 1000 }' joined.txt | percentiles
    printf '  scan and decode  '; awk '{ print $5 / 1000 }' joined.txt | percentiles
    printf '  list control     '; awk '{ print $6 / 1000 }' joined.txt | percentiles
    printf '  CSV append       '; awk '{ print $7 / 1000 }' joined.txt | percentiles
}
percentiles() { sort -n | awk '{ v[NR] = $1 } END { m = v[int((NR + 1) / 2)]; p = v[int(NR * 0.99 + 0.999)]; printf "median %8.3f ms  p99 %8.3f ms  (n %d)\n", m, p, NR }'; }
latency shown
latency minimized
echo "timer period 15 ms"

echo "== stalls: gaps over 30 ms between 15 ms timer messages in ${idle_seconds} s"
echo "a bare Win32 window under Wine:"
"$wine_run" "$win/timer-gaps.exe" "$idle_seconds" | tr -d '\r'
echo "a native 15 ms sleep loop:"
"$root/build/native/sleep-gaps" "$idle_seconds"

echo "== the list control: a new top row in a full list, and its paint, each way"
"$wine_run" "$win/list-cost.exe" 100 | tr -d '\r'

echo "== native microbenchmark"
"$root/build/native/poll_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 | grep -E "_(median|stddev)"
wineserver -k 2>/dev/null || true
