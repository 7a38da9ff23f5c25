#!/bin/sh
# The streaming tracker's figures, natively: tracking against seeded storms
# with ground truth on seeds never used in tuning (1000 to 1099), and its cost
# over a month of logs (1,000,000 lines): the report's run and peak memory,
# the tracker alone, and the tracker with a snapshot at every minute.
#   bench/tracker_bench.sh        (REPORT_RUNS=5 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${REPORT_RUNS:-5}
. bench/report_setup.sh
native_bench tracker tracking-bench
rm -rf month && mkdir month

echo "== tracking, seeds 1000 to 1099"
"$root/build/native/tracking-bench" 1000 100

"$root/build/native/make-logs" month 30 1000000 7
echo "== a month: $(cat month/*.csv | wc -l) lines in $(ls month | wc -l) logs"
for run in $(seq 1 "$runs"); do
    /usr/bin/time -f "wall %e s, user %U s, peak %M KiB" -o time.txt \
        taskset -c 0 "$root/build/native/corvane-report" --timings --out month.html month >/dev/null 2>timings.txt
    echo "report run $run: $(cat time.txt); $(sed -n 's/^corvane-report: //p' timings.txt | tr '\n' ' ')"
done
for run in $(seq 1 "$runs"); do
    echo "tracker run $run: $(taskset -c 0 "$root/build/native/tracking-bench" --stream month)"
done
