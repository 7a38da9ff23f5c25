#!/bin/sh
# corvane-report's costs, natively: a month of logs (1,000,000 lines) read,
# analysed and written on one core, with peak memory and the report's size,
# the split between stages, how soon --watch picks up a new line, and its
# CPU while nothing changes. Prints the figures.
#   bench/report_bench.sh        (REPORT_RUNS=5 IDLE_SECONDS=60 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${REPORT_RUNS:-5}
idle_seconds=${IDLE_SECONDS:-60}
. bench/report_setup.sh
native_bench report
report="$root/build/native/corvane-report"
month_of_logs
time_month_reports "$runs"
echo "report: $(wc -c <month.html) bytes"
xmllint --noout month.html && echo "report: well-formed"

# A browser opening the page, where Debian's Chromium is installed: the
# month's report against an empty page, headless, to a screenshot.
if command -v chromium >/dev/null 2>&1; then
    echo "<html><body>x</body></html>" >blank.html
    for page in blank.html month.html blank.html month.html; do
        rm -rf profile
        /usr/bin/time -f "browser: $page loaded, drawn and saved in %e s" -o time.txt chromium --headless \
            --disable-gpu --disable-quic --no-first-run --disable-background-networking --disable-component-update \
            --disable-sync $( [ "$(id -u)" -eq 0 ] && echo --no-sandbox ) --user-data-dir="$work/profile" \
            --window-size=1440,1000 --screenshot="$work/$page.png" "file://$work/$page" >/dev/null 2>&1
        cat time.txt
    done
fi

echo "== --watch"
newest=$(ls month | tail -1)
cp "month/$newest" live.csv
# Lines of the newest log's own day, late in it.
day=$(echo "$newest" | sed 's/^L\([0-9]\{4\}\)\([0-9]\{2\}\)\([0-9]\{2\}\).*/\1,\2,\3/')
"$report" --watch 1 --out live.html live.csv >watch.out 2>&1 &
watcher=$!
trap 'kill $watcher 2>/dev/null || true' EXIT
while [ ! -s live.html ]; do sleep 0.1; done
sleep 2
python3 - "$watcher" "$idle_seconds" "$day" <<'PY'
import os, sys, time
pid, seconds, day = sys.argv[1], float(sys.argv[2]), sys.argv[3]
tick = os.sysconf("SC_CLK_TCK")
def cpu():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick
# Idle: nothing changes.
before = cpu(); time.sleep(seconds); idle = cpu() - before
print(f"idle: {idle:.2f} s CPU in {seconds:.0f} s ({idle / seconds * 100:.3f} %)")
# Latency: a line appended, the report replaced.
waits = []
for i in range(10):
    last = os.stat("live.html").st_mtime_ns
    time.sleep(0.3 + i * 0.07)
    with open("live.csv", "a") as log:
        log.write(f"{day},17,59,{i:02d},\" -CG\",90.0,25\n")
    start = time.monotonic()
    while os.stat("live.html").st_mtime_ns == last:
        time.sleep(0.005)
    waits.append(time.monotonic() - start)
waits.sort()
print(f"new line to new report: median {waits[len(waits) // 2]:.2f} s, longest {waits[-1]:.2f} s (10 lines)")
PY
