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
    grep -qF -e "$message" err.txt || fail "for $*: expected \"$message\", got: $(cat err.txt)"
    cmp -s good.html kept.html || fail "a refused run changed the old report: $*"
    [ ! -e good.html.tmp ] || fail "a temporary report was left: $*"
}
printf 'not a log\r\n' >bad.csv
printf '' >L20260606.csv
line 0 1.0 2 >L20260607.csv
expect_refusal "cannot open missing.csv" missing.csv
expect_refusal "empty-dir: no Corvane logs (L*.csv)" empty-dir
expect_refusal "bad.csv:1: not a line of a Corvane log" bad.csv
expect_refusal "no strikes in the logs" L20260606.csv
expect_refusal "no strikes from 2026-06-05 13:00:00" --from "2026-06-05 13:00" logs
expect_refusal "unknown option --fast" --fast logs
expect_refusal "the span is backwards: it starts at 2026-06-05 16:00:00, after its end at 2026-06-05 15:00:00" \
    --from 16:00 --to 15:00 logs
expect_refusal "--json always gives kilometres" --json --miles logs
if [ "$(id -u)" -ne 0 ]; then
    cp L20260607.csv unreadable.csv && chmod 000 unreadable.csv
    expect_refusal "cannot open unreadable.csv" unreadable.csv
fi

# A report that cannot be written: exit 1, nothing left behind.
status=0
"$report" --out no-such-dir/r.html logs 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit $status, not 1, for an unwritable report"
"$report" --out no-such-dir/r.html logs 2>err.txt || true
grep -qF "cannot write no-such-dir/r.html: No such file or directory" err.txt || fail "the write failure: $(cat err.txt)"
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
sleep 1.2
grep -q "<td>61</td>" live.html || fail "the report did not stay whole while a line was half-written"
[ ! -s watch.err ] || fail "a half-written line was taken for a bad one: $(cat watch.err)"
xmllint --noout live.html || fail "the watched report is not well-formed"
printf ' -CG",90.0,25\r\n' >>live.csv
wait_for "<td>62</td>"
grep -q 'http-equiv="refresh"' live.html || fail "the watched page does not reload itself"

# A bad line does not stop the live page: it is named, and the lines after it show.
printf '2026,06,05,99,00,00," -CG",90.0,25\r\n' >>live.csv
line 1900 90.0 25 >>live.csv
wait_for "<td>63</td>"
grep -q "1 line of the logs was left out" live.html || fail "the live page does not say a line was left out"
grep -qF 'live.csv:63: a strike that cannot be true (a time more than a day outside the log' watch.err ||
    fail "the bad line is not named on standard error: $(cat watch.err)"

# A report that could not be written is written at the next look, with no
# change to the logs: the failure does not count the logs as seen.
rm live.html && mkdir live.html
line 1920 90.0 25 >>live.csv
i=0; while ! grep -q "cannot write live.html" watch.err; do
    i=$((i + 1)); [ $i -le 40 ] || fail "the failed write was not said: $(cat watch.err)"; sleep 0.05
done
rmdir live.html
wait_for "<td>64</td>"
grep -q "cannot write live.html" watch.err || fail "the failed write was not said: $(cat watch.err)"
kill "$watcher"; watcher=""

# Never over a log: named as the output, a log in any case, an input under
# another name, or through a symbolic link; the log stays byte-identical.
mkdir s1 && sed 's/^2026,06,05/2026,07,14/' logs/L20260605.csv >s1/L20260714.csv
sed 's/^2026,06,05/2026,07,13/' logs/L20260605.csv >s1/L20260713.csv
cp s1/L20260714.csv s1/notes.txt && ln -s L20260713.csv s1/link.html
for f in L20260713.csv L20260714.csv notes.txt; do cp "s1/$f" "$f.kept"; done
refuse_out() {
    status=0
    "$report" --out "$@" >out.txt 2>err.txt || status=$?
    [ "$status" -eq 2 ] || fail "exit $status, not 2, for --out $*"
    grep -qF "will not write the report to" err.txt || fail "for --out $*: $(cat err.txt)"
    grep -q wrote out.txt && fail "it says it wrote for --out $*"
    for f in L20260713.csv L20260714.csv notes.txt; do
        cmp -s "s1/$f" "$f.kept" || fail "--out $* changed s1/$f"
    done
}
refuse_out s1/L20260713.csv s1/L20260714.csv
refuse_out s1/L20260714.csv s1/L20260714.csv
refuse_out s1/l20260801.CSV s1
refuse_out s1/notes.txt s1/notes.txt
refuse_out ./s1/../s1/notes.txt s1/notes.txt
refuse_out s1/link.html s1/L20260714.csv
[ ! -e s1/l20260801.CSV ] || fail "a log-like name was written"

# Not over what is not a regular file: a FIFO that nothing reads is refused
# at once (never waited on), one being read gets the page and stays a FIFO.
mkfifo pipe.html
status=0; "$report" --out pipe.html logs >out.txt 2>err.txt || status=$?
[ "$status" -ne 0 ] && grep -qF "cannot write pipe.html: it is a FIFO that nothing reads" err.txt ||
    fail "a FIFO without a reader: exit $status, $(cat err.txt)"
[ -p pipe.html ] || fail "a FIFO was replaced by a file"
timeout 20 cat pipe.html >from-pipe.html &
reader=$!
i=0; while ! "$report" --out pipe.html logs >/dev/null 2>err.txt; do
    i=$((i + 1)); [ $i -le 100 ] || fail "a FIFO being read was not written: $(cat err.txt)"; sleep 0.05
done
wait "$reader" || fail "the FIFO's reader got nothing"
[ -p pipe.html ] && xmllint --noout from-pipe.html || fail "the page through a FIFO is not whole"

# A log named three ways counts once.
"$report" --json s1/L20260714.csv ./s1/L20260714.csv s1/../s1/L20260714.csv >once.json || fail "three names"
python3 - once.json <<'PY' || fail "a log named thrice is not counted once"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["counts"]["-CG"] == 60 and len(d["files"]) == 1, d
PY

# Bad and impossible lines: left out, counted, named with the line and the
# field, exit 0; --strict refuses at the first. A byte-order mark, a blank
# line and a last line without its end are no faults.
mkdir mixed
{
    printf '\357\273\277'; line 0 90.0 25
    printf '\r\n'
    printf '2026,06,05,12,01,00," -CG",90.0,-5\r\n'
    printf '2026,06,05,12,02,00," -CG",400.0,25\r\n'
    printf '2026,06,05,4294967,00,00," -CG",90.0,25\r\n'
    printf '2026,06,05,12,6x,00," -CG",90.0,25\r\n'
    line 240 91.0 24
    line 300 92.0 23 | tr -d '\r\n'
} >mixed/L20260605.csv
: >mixed/L20260604.csv
"$report" --out mixed.html mixed 2>err.txt >/dev/null || fail "bad lines stopped the report: $(cat err.txt)"
for expected in \
    'L20260605.csv:3: a strike that cannot be true (a negative distance): "2026,06,05,12,01,00," -CG",90.0,-5"' \
    'L20260605.csv:4: a strike that cannot be true (a direction outside 0 to 360)' \
    'L20260605.csv:5: a strike that cannot be true (a time more than a day outside the log' \
    'L20260605.csv:6: not a line of a Corvane log (the minute is wrong): "2026,06,05,12,6x,00,'; do
    grep -qF "$expected" err.txt || fail "not said on standard error: $expected; got $(cat err.txt)"
done
[ "$(grep -c 'left out' err.txt)" -eq 4 ] || fail "not four lines left out: $(cat err.txt)"
grep -q "4 lines of the logs were left out" mixed.html || fail "the page does not count the lines left out"
grep -qF 'L20260605.csv:6: not a line of a Corvane log (the minute is wrong): &quot;2026,06,05,12,6x' mixed.html ||
    fail "the page does not name the bad line"
"$report" --json --out mixed.json mixed >/dev/null 2>&1 || fail "--json --out"
python3 - mixed.json <<'PY' || fail "the JSON of a log with bad lines"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["counts"]["-CG"] == 3, d["counts"]
assert d["skipped_lines"] == 4 and len(d["first_skipped"]) == 4, d
PY
status=0
"$report" --strict --out strict.html mixed 2>err.txt >/dev/null || status=$?
[ "$status" -eq 2 ] || fail "--strict took a bad line (exit $status)"
grep -qF "L20260605.csv:3: a strike that cannot be true (a negative distance)" err.txt || fail "--strict: $(cat err.txt)"

# --out - and --out=FILE.
"$report" --out - logs >stdout.html 2>/dev/null || fail "--out -"
grep -q "<h1>Storm report</h1>" stdout.html && [ ! -e ./- ] || fail "--out - is not standard output"
"$report" --out=eq.html logs >/dev/null && [ -s eq.html ] || fail "--out=FILE"
"$report" --help | grep -q "Exit codes: 0" || fail "--help does not give the exit codes"
echo "report_cli: passed"
