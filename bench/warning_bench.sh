#!/bin/sh
# The lightning warning's costs and scores, natively: the history over a
# month of logs (1,000,000 lines, its share of corvane-report's time, on one
# core), and the evaluation against the proximity alert on the tuning seeds
# (1 to 3, 11 to 13, 21 to 23, 31 to 33, 41 to 49, 8101 to 8108, 8201 to
# 8208, 8301 to 8308, 8401 to 8416), with and without the early all clear,
# where the all clear's minutes go on them (warning-clear), the episodes one
# of ours and the 10 km alert warned of and the other did not
# (warning-misses), and on seeds never used in tuning (8501 to 8516).
# Prints the figures and the tables, a line a season and the bounds missed.
#   bench/warning_bench.sh        (WARNING_RUNS=5 by default)
set -eu
cd "$(dirname "$0")/.."
runs=${WARNING_RUNS:-5}
. bench/report_setup.sh
native_bench warning warning-eval warning-clear warning-misses
month_of_logs
time_month_reports "$runs"

tuning="1 2 3 11 12 13 21 22 23 31 32 33 41 42 43 44 45 46 47 48 49 $(seq -s ' ' 8101 8108) $(seq -s ' ' 8201 8208) $(seq -s ' ' 8301 8308) $(seq -s ' ' 8401 8416)"
unseen=$(seq -s ' ' 8501 8516)
echo "== the evaluation: the tuning seeds, 80 days each"
"$root/build/native/warning-eval" --days 80 $tuning
echo "== the tuning seeds with --full-clear"
"$root/build/native/warning-eval" --days 80 --full-clear $tuning
echo "== where the all clear's minutes go, on the tuning seeds"
"$root/build/native/warning-clear" --days 80 $tuning
echo "== the episodes only one of ours and the 10 km alert warned of, on the tuning seeds"
"$root/build/native/warning-misses" --days 80 $tuning
echo "== seeds never used in tuning: 8501 to 8516, 80 days each"
"$root/build/native/warning-eval" --days 80 $unseen
"$root/build/native/warning-eval" --days 80 --full-clear $unseen
