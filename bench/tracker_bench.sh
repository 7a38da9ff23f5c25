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

echo "== tracking, seeds 1000 to 1099"
"$root/build/native/tracking-bench" 1000 100

month_of_logs
time_month_reports "$runs"
for run in $(seq 1 "$runs"); do
    echo "tracker run $run: $(taskset -c "$cpus" "$root/build/native/tracking-bench" --stream month)"
done
