#!/bin/sh
# The lightning warning's costs and scores, natively: the history over a
# month of logs (1,000,000 lines, its share of corvane-report's time, on one
# core), and the evaluation against the proximity alert on the tuning seeds
# and on seeds never used in tuning. Prints the figures and the tables.
#   bench/warning_bench.sh        (WARNING_RUNS=5 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${WARNING_RUNS:-5}
. bench/report_setup.sh
native_bench warning warning-eval
report="$root/build/native/corvane-report"
rm -rf month && mkdir month
"$root/build/native/make-logs" month 30 1000000 7
echo "== a month: $(cat month/*.csv | wc -l) lines in $(ls month | wc -l) logs"
for run in $(seq 1 "$runs"); do
    taskset -c 0 "$report" --timings --out month.html month >/dev/null 2>timings.txt
    echo "run $run: $(sed -n 's/^corvane-report: //p' timings.txt)"
done

echo "== the evaluation: tuning seeds 1 2 3, 80 days each"
"$root/build/native/warning-eval" --days 80 1 2 3
echo "== seeds never used in tuning: 101 102 103, 80 days each"
"$root/build/native/warning-eval" --days 80 101 102 103
echo "== the test's season: seeds 201 202 203, 60 days each"
"$root/build/native/warning-eval" --days 60 201 202 203
