#!/bin/sh
# corvane-report over a year of daily logs (358 logs, 12,000,000 lines),
# natively on the bench's cores (BENCH_CPUS, see report_setup.sh): --last 2h once, the whole year once, how fast the
# same bytes are read without parsing, and --last 2h --watch 1 in that
# folder: CPU per update of a few new lines, and how soon a line is in the
# page. Prints the figures.
#   bench/report_year.sh        (REPORT_RUNS=5 UPDATES=15 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${REPORT_RUNS:-5}
updates=${UPDATES:-15}
. bench/report_setup.sh
native_bench year
report="$root/build/native/corvane-report"
mkdir -p logs
[ "$(ls logs | wc -l)" -eq 358 ] || { rm -rf logs && mkdir logs && "$root/build/native/make-logs" logs 358 12000000 11; }
echo "== a year: $(cat logs/*.csv | wc -l) lines, $(du -sh logs | cut -f1) in $(ls logs | wc -l) logs"
timed() { /usr/bin/time -f "wall %e s, user %U s, system %S s, peak %M KiB" -o time.txt taskset -c "$cpus" "$@" >/dev/null; cat time.txt; }

echo "== the same bytes read without parsing (warm cache)"
timed sh -c 'cat logs/*.csv >/dev/null'
echo "== --last 2h"
for run in $(seq 1 "$runs"); do timed "$report" --last 2h --out last2h.html logs; done
"$report" --timings --last 2h --out last2h.html logs 2>&1 >/dev/null | sed -n 's/^corvane-report: /where the time goes: /p' 
echo "== the whole year"
timed "$report" --timings --out year.html logs 2>timings.txt
sed -n 's/^corvane-report: //p' timings.txt

echo "== --last 2h --watch 1"
newest=$(ls logs | tail -1)
day=$(echo "$newest" | sed 's/^L\([0-9]\{4\}\)\([0-9]\{2\}\)\([0-9]\{2\}\).*/\1,\2,\3/')
rm -f live.html
taskset -c "$cpus" "$report" --timings --last 2h --watch 1 --out live.html logs >watch.out 2>&1 &
watcher=$!
trap 'kill $watcher 2>/dev/null || true' EXIT
while [ ! -s live.html ]; do sleep 0.05; done
sleep 2
python3 - "$watcher" "logs/$newest" "$day" "$updates" <<'PY'
import os, sys, time
pid, log, day, updates = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
size = os.path.getsize(log)  # the lines appended here are taken off again at the end
def cpu():  # nanoseconds on a CPU, from the scheduler
    return int(open(f"/proc/{pid}/schedstat").read().split()[0])
before = cpu(); time.sleep(10); idle = (cpu() - before) / 1e9
print(f"idle: {idle * 1000:.1f} ms CPU in 10 s (looks with nothing new, and the minute's rewrite)")
costs, waits = [], []
for i in range(updates):
    time.sleep(1.3)
    last = os.stat("live.html").st_mtime_ns
    start_cpu, start = cpu(), time.monotonic()
    with open(log, "a") as f:
        for k in range(3):
            f.write(f"{day},17,59,{(i * 3 + k) % 60:02d},\" -CG\",90.0,25\r\n")
    while os.stat("live.html").st_mtime_ns == last:
        time.sleep(0.002)
    waits.append(time.monotonic() - start)
    time.sleep(0.05)
    costs.append((cpu() - start_cpu) / 1e6)
os.truncate(log, size)
costs.sort(); waits.sort()
print(f"update of 3 new lines: CPU median {costs[len(costs) // 2]:.1f} ms, most {costs[-1]:.1f} ms ({updates} updates)")
print(f"new line to new page: median {waits[len(waits) // 2]:.2f} s, longest {waits[-1]:.2f} s")
figures = sorted(float(l.split("figures ")[1].split()[0]) * 1000 for l in open("watch.out") if "figures " in l)
rendered = sorted(float(l.split("rendered ")[1].split()[0]) * 1000 for l in open("watch.out") if "rendered " in l)
print(f"of which figures (the cells and the warning of the span) median {figures[len(figures) // 2]:.1f} ms, "
      f"rendering median {rendered[len(rendered) // 2]:.1f} ms")
PY
ps -o rss= -p "$watcher" | awk '{print "watcher memory: " $1 " KiB resident"}'
