#!/bin/sh
# corvane-report from the command line: what it writes, how it refuses bad
# input (exit 2, a message naming the file and line, the old report whole),
# and --watch following a log that grows, is half-written, then completes.
#   cli.sh CORVANE_REPORT WORK_DIR
set -eu
report=$1 work=$2
rm -rf "$work" && mkdir -p "$work/logs" "$work/empty-dir" && cd "$work"
watcher=""
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true' EXIT
fail() { echo "report_cli: $*" >&2; exit 1; }
line() { printf '2026,06,05,12,%02d,%02d," -CG",%s,%s\r\n' $(($1 / 60)) $(($1 % 60)) "$2" "$3"; }

for i in $(seq 0 59); do line $((i * 30)) 90.0 25; done >logs/L20260605.csv
for i in $(seq 0 9); do line $((i * 60)) 180.0 10; done | tr -d '\r' >logs/L20260605M.csv

# A report, and its figures as JSON: the mile log counts in kilometres.
"$report" --out good.html logs >out.txt || fail "a good report failed"
grep -q "wrote good.html" out.txt || fail "it does not say what it wrote"
xmllint --noout good.html || fail "the report is not well-formed"
"$report" --json logs >figures.json || fail "--json failed"
python3 - figures.json <<'PY' || fail "the JSON is not what was logged"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["counts"]["-CG"] == 70, d["counts"]
assert d["closest"]["distance_km"] == 16.1, d["closest"]
PY
cp good.html kept.html

# Bad input: exit 2, the message, and the old report untouched.
expect_refusal() {
    message=$1
    shift
    status=0
    "$report" --out good.html "$@" 2>err.txt >/dev/null || status=$?
    [ "$status" -eq 2 ] || fail "exit $status, not 2, for: $*"
    grep -qF "$message" err.txt || fail "for $*: expected \"$message\", got: $(cat err.txt)"
    cmp -s good.html kept.html || fail "a refused run changed the old report: $*"
    [ ! -e good.html.tmp ] || fail "a temporary report was left: $*"
}
printf 'not a log\r\n' >bad.csv
printf '' >L20260606.csv
line 0 1.0 2 >L20260607.csv
expect_refusal "cannot open missing.csv" missing.csv
expect_refusal "empty-dir: no Corvane logs (L*.csv)" empty-dir
expect_refusal "bad.csv:1: not a line of a Corvane log" bad.csv
expect_refusal "L20260606.csv: the log is empty" L20260606.csv
expect_refusal "no strikes from 2026-06-05 13:00:00" --from "2026-06-05 13:00" logs
expect_refusal "unknown option --fast" --fast logs
if [ "$(id -u)" -ne 0 ]; then
    cp L20260607.csv unreadable.csv && chmod 000 unreadable.csv
    expect_refusal "cannot open unreadable.csv" unreadable.csv
fi

# A report that cannot be written: exit 1, nothing left behind.
status=0
"$report" --out no-such-dir/r.html logs 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit $status, not 1, for an unwritable report"
[ -z "$(ls no-such-dir 2>/dev/null)" ] || fail "something was written into a missing directory"

"$report" --help | grep -q "usage: corvane-report" || fail "--help"
"$report" --version | grep -q "corvane-report [0-9]" || fail "--version"

# --watch: a new line shows within two seconds; a half-written one is
# waited out, the old report staying whole.
cp logs/L20260605.csv live.csv
"$report" --watch 0.5 --json-free --out live.html live.csv 2>/dev/null && fail "an unknown option was taken"
"$report" --watch 0.5 --out live.html live.csv >watch.out 2>watch.err &
watcher=$!
wait_for() {
    i=0
    while ! grep -q "$1" live.html 2>/dev/null; do
        i=$((i + 1))
        [ $i -le 40 ] || fail "the watched report never showed $1: $(cat watch.err)"
        sleep 0.05
    done
}
wait_for "<td>60</td>"
line 1800 90.0 25 >>live.csv
wait_for "<td>61</td>"
printf '2026,06,05,12,31,00,"' >>live.csv
i=0; while ! grep -q "live.csv:62: the last line has no line end" watch.err; do
    i=$((i + 1)); [ $i -le 40 ] || fail "a half-written line was not noticed"; sleep 0.05
done
grep -q "<td>61</td>" live.html || fail "the report did not stay whole while a line was half-written"
xmllint --noout live.html || fail "the watched report is not well-formed"
printf ' -CG",90.0,25\r\n' >>live.csv
wait_for "<td>62</td>"
grep -q 'http-equiv="refresh"' live.html || fail "the watched page does not reload itself"
echo "report_cli: passed"
