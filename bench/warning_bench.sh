#!/bin/sh
# The lightning warning's costs and scores, natively: the history over a
# month of logs (1,000,000 lines, its share of corvane-report's time, on one
# core), and the evaluation against the proximity alert on the tuning seeds
# (1 to 60 were tuned on) and on seeds never used in tuning (7001 to 7008).
# Prints the figures and the tables, a line a season and the bounds missed.
#   bench/warning_bench.sh        (WARNING_RUNS=5 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${WARNING_RUNS:-5}
. bench/report_setup.sh
native_bench warning warning-eval
month_of_logs
time_month_reports "$runs"

echo "== the evaluation: tuning seeds 1 2 3, 11 12 13, 21 22 23, 31 32 33, 80 days each"
"$root/build/native/warning-eval" --days 80 1 2 3 11 12 13 21 22 23 31 32 33
echo "== seeds never used in tuning: 7001 to 7008, 80 days each"
"$root/build/native/warning-eval" --days 80 7001 7002 7003 7004 7005 7006 7007 7008
echo "== the test's season: seeds 201 202 203, 60 days each (not tuned on)"
"$root/build/native/warning-eval" --days 60 201 202 203
