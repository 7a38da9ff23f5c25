#!/bin/sh
# Runs each fuzzer of the "fuzz" preset a bounded number of times from its
# seed corpus, in a scratch directory; any finding fails the run.
#   tests/fuzz/run.sh [GATE_TEXT_RUNS [SETTINGS_RUNS [CSV_LINE_RUNS]]]
# (the settings fuzzer writes and replaces a file for every input: it is slow)
set -eu
source=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$source/../.." && pwd)/build/fuzz/tests/fuzz
gate_text_runs=${1:-1000000}
settings_runs=${2:-20000}
csv_line_runs=${3:-1000000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for fuzzer in gate_text settings csv_line; do
    eval runs=\$${fuzzer}_runs
    mkdir -p "$scratch/$fuzzer/corpus"
    (cd "$scratch/$fuzzer" && "$build/${fuzzer}_fuzz" -runs="$runs" -max_len=256 \
        corpus "$source/seeds/$fuzzer" >log 2>&1) || {
        echo "fuzz: $fuzzer found a fault:" >&2; tail -40 "$scratch/$fuzzer/log" >&2; exit 1; }
    echo "fuzz: $fuzzer ran $runs inputs without a finding ($(tail -1 "$scratch/$fuzzer/log"))"
done
