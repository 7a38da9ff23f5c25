#!/bin/sh
# The lightning warning's costs and scores, natively: the history over a
# month of logs (1,000,000 lines, its share of corvane-report's time, on one
# core), and the evaluation against the proximity alert on the tuning seeds
# (1 to 60 were tuned on) and on seeds never used in tuning. Prints the
# figures and the tables.
#   bench/warning_bench.sh        (WARNING_RUNS=5 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${WARNING_RUNS:-5}
. bench/report_setup.sh
native_bench warning warning-eval
month_of_logs
time_month_reports "$runs"

echo "== the evaluation: tuning seeds 1 2 3, 80 days each, and 41 42, 60 days each"
"$root/build/native/warning-eval" --days 80 1 2 3
"$root/build/native/warning-eval" --days 60 41 42
echo "== seeds never used in tuning: 9001 to 9006, 80 days each"
"$root/build/native/warning-eval" --days 80 9001 9002 9003 9004 9005 9006
echo "== seeds not tuned on, looked at before: 101 102 103, 80 days each"
"$root/build/native/warning-eval" --days 80 101 102 103
echo "== the test's season: seeds 201 202 203, 60 days each"
"$root/build/native/warning-eval" --days 60 201 202 203
