#!/bin/sh
# End-to-end runs: corvane.exe, gate-feed.exe and a window driver as separate
# Wine processes, each scenario in a fresh working directory.
#   scenario.sh NAME BUILD_DIR SOURCE_DIR
set -eu
name=$1 build=$2 source=$3
wine_run="$source/tools/wine-run.sh"
work="$build/e2e/$name"
# A mount left by a run that was killed would keep the old tree.
for point in $(awk -v w="$work/" 'index($2, w) == 1 { print $2 }' /proc/mounts 2>/dev/null); do
    umount "$point" || umount -l "$point"
done
rm -rf "$work" && mkdir -p "$work" && cd "$work"

corvane_pid=""
mounted=""
# The shell must leave a mount before it can be unmounted.
cleanup() { cd /; [ -z "$mounted" ] || umount "$mounted" || umount -l "$mounted" || true; }
trap cleanup EXIT
skip() { echo "scenario $name: skipped: $*"; exit 77; }
fail() { echo "scenario $name: $*" >&2; [ -z "$corvane_pid" ] || kill "$corvane_pid" 2>/dev/null; exit 1; }
feed() { "$wine_run" "$build/gate-feed.exe" "$@" >"$work/feed.log" || fail "gate-feed $1 failed"; }
driver() { "$wine_run" "$build/tests/window-driver.exe" "$@" || fail "window-driver $* failed"; }
fault() { "$wine_run" "$build/tests/fault-tool.exe" "$@" || fail "fault-tool $1 failed"; }
record() { echo "$1,2026,6,5,$((25689 + $1)),905,$1,0,0,0,0,0,0,1,0"; }
line() { printf '2026,06,05,07,%02d,%02d," +IC",90.5,%d\r\n' $(((25689 + $1) / 60 % 60)) $(((25689 + $1) % 60)) "$1"; }
# Staging these faults needs root: permission bits do not bind root.
need_root_mount() { [ "$(id -u)" -eq 0 ] || skip "needs root for a mount"; }
start_corvane() {
    "$wine_run" "$build/corvane.exe" &
    corvane_pid=$!
    driver wait
}
end_corvane() {
    driver "$@"
    wait "$corvane_pid" || fail "corvane.exe ended badly"
    corvane_pid=""
}
crlf() { printf '%s\r\n' "$@"; }
# Every sent line logged once, none torn; says how many were missed or torn.
all_logged() { sh "$source/tests/e2e/count_lines.sh" "$2" "$1" || fail "$1 is not every line sent, once and whole"; }
same() { cmp -s "$1" "$2" || { echo "--- expected $2"; od -c "$2" | head -20; echo "--- got $1"; od -c "$1" | head -20; fail "$1 differs"; }; }

case "$name" in
scripted)
    start_corvane
    feed send --interval 150 \
        "1,2026,6,5,25689,905,25,0,0,0,0,0,0,1,1" \
        "2,2026,6,5,3723,0,0,0,0,0,0,0,0,-9,0" \
        "3,2026,6,5,3724,1800,7,0,0,0,0,0,0,-1,0" \
        "3,2026,6,5,3725,100,8,0,0,0,0,0,0,0,0" \
        "4,2026,6,5,86399,3599,161,0,0,0,0,0,0,0,0" \
        "5,2026,6,4,60,0,1,0,0,0,0,0,0,7,0"
    driver wait-rows 4
    [ "$(driver rows | tr -d '\r')" = 4 ] || fail "the list should hold 4 rows"
    driver move 40 50 360 330
    end_corvane close
    crlf '2026,06,05,07,08,09," -IC",90.5,25' '2026,06,05,01,02,04,"noise",0.0,0' \
         '2026,06,05,23,59,59," +CG",359.9,161' >expected-05.csv
    crlf '2026,06,04,00,01,00," +IC",0.0,1' >expected-04.csv
    crlf 'RECT 40,400,50,380' 'FLAGS 1,1,0,0,0,0' >expected.ini
    same L20260605.csv expected-05.csv
    same L20260604.csv expected-04.csv
    same corvane.ini expected.ini
    ;;
escape)
    crlf 'RECT 110,430,120,440' 'FLAGS 0,1,1,7,8,9' >corvane.ini
    cp corvane.ini expected.ini
    start_corvane
    feed send "1,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0"
    driver wait-rows 1
    driver move 40 50 360 330
    end_corvane key escape
    crlf '2026,06,05,07,08,09," +CG",90.5,16' >expected.csv
    same L20260605M.csv expected.csv
    same corvane.ini expected.ini
    ;;
replay)
    cp "$source/tests/e2e/data/recorded.csv" input.csv
    mkdir out && cd out
    start_corvane
    (cd .. && feed replay --speed 1000 --min-gap 60 --listed input.csv)
    driver wait-rows "$(wc -l <../input.csv)"
    end_corvane close
    same L20260605.csv ../input.csv
    ;;
screenshot)
    start_corvane
    feed storm --rate 1200 --count 40 --seed 3 --heartbeat 1
    driver wait-rows 30
    mkdir -p "$build/artifacts"
    xwd -root -silent | convert xwd:- "$build/artifacts/corvane-window.png" || fail "no screenshot"
    end_corvane close
    [ -s "$build/artifacts/corvane-window.png" ] || fail "empty screenshot"
    driver caption-font
    echo "screenshot: $build/artifacts/corvane-window.png"
    ;;
locked_csv)
    start_corvane
    feed send --listed --interval 100 $(for i in 1 2 3; do record $i; done)
    fault hold L20260605.csv 3 held &
    holder=$!
    i=0; while [ ! -f held ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
    [ -f held ] || fail "the file was not held"
    feed send --listed --interval 100 $(for i in 4 5 6 7 8 9 10 11 12 13; do record $i; done)
    wait "$holder"
    feed send --listed --interval 100 $(for i in 14 15 16; do record $i; done)
    end_corvane close
    for i in $(seq 1 16); do line "$i"; done >expected.csv
    same L20260605.csv expected.csv
    ;;
readonly_dir)
    need_root_mount
    mkdir ro && mount --bind ro ro && mounted="$work/ro" && mount -o remount,bind,ro ro ||
        skip "cannot mount read-only here"
    cd ro
    start_corvane
    feed send --listed --interval 100 "$(record 1)" "$(record 2)"
    end_corvane close
    [ -z "$(ls -A)" ] || fail "a read-only directory gained files"
    ;;
readonly_ini)
    crlf 'RECT 110,430,120,440' 'FLAGS 0,1,1,7,8,9' >corvane.ini
    cp corvane.ini expected.ini
    if [ "$(id -u)" -eq 0 ]; then
        mount --bind corvane.ini corvane.ini && mounted="$work/corvane.ini" &&
            mount -o remount,bind,ro corvane.ini corvane.ini || skip "cannot mount read-only here"
    else
        chmod 444 corvane.ini
    fi
    start_corvane
    driver move 40 50 360 330
    end_corvane close
    same corvane.ini expected.ini
    [ ! -e corvane.ini.new ] || fail "a temporary settings file was left"
    ;;
ini_directory)
    mkdir corvane.ini
    start_corvane
    feed send "$(record 1)"
    driver wait-rows 1
    end_corvane close
    [ -d corvane.ini ] && [ -z "$(ls -A corvane.ini)" ] || fail "corvane.ini is no longer an empty directory"
    [ ! -e corvane.ini.new ] || fail "a temporary settings file was left"
    line 1 >expected.csv
    same L20260605.csv expected.csv
    ;;
full_disk)
    need_root_mount
    mkdir disk && mount -t tmpfs -o size=128k tmpfs disk && mounted="$work/disk" ||
        skip "cannot mount a tmpfs here"
    cd disk
    crlf 'RECT 110,430,120,440' 'FLAGS 0,1,1,7,8,9' >corvane.ini
    cp corvane.ini ../expected.ini
    dd if=/dev/zero of=filler bs=1k 2>/dev/null || true # until the disk is full
    start_corvane
    feed send "$(record 1)"
    driver wait-rows 1
    driver move 40 50 360 330
    end_corvane close
    same corvane.ini ../expected.ini
    [ ! -e corvane.ini.new ] || fail "a temporary settings file was left"
    ;;
slow_writer)
    # A host that formats its line into the gate a character at a time:
    # a look while it writes finds the new sequence with the record before.
    start_corvane
    # Each record once the one before is listed, so that a busy machine's
    # stall costs none; the writes still meet the tick at every phase.
    feed send --listed --interval 60 --char-time 100 $(for i in $(seq 1 80); do record $i; done)
    end_corvane close
    for i in $(seq 1 80); do line "$i"; done >sent.csv
    all_logged L20260605.csv sent.csv
    ;;
close_records)
    # Records written at once 20 ms apart, as a storm's busiest minutes bring
    # them: each is in the gate for one or two looks. They are logged however
    # long the list takes to draw its rows (past 501 rows a delete and an
    # insert each): the gate is looked at apart from the window. A machine
    # loaded past its cores can hold the looking thread for longer than a
    # record stands: one of the 600 may be missed, none torn.
    start_corvane
    feed send --interval 20 $(for i in $(seq 1 300); do record $i; done)
    feed send --interval 20 $(for i in $(seq 301 600); do record $i; done)
    for wait in $(seq 1 100); do
        [ "$(cat L20260605.csv 2>/dev/null | wc -l)" -ge 600 ] && break
        sleep 0.05
    done
    end_corvane close
    for i in $(seq 1 600); do line "$i"; done >sent.csv
    sh "$source/tests/e2e/count_lines.sh" sent.csv L20260605.csv 1 ||
        fail "L20260605.csv misses more than one line sent, or holds one torn"
    ;;
full_disk_log)
    # The day's log begun, then the disk full for a while: every line sent
    # meanwhile is in the log, once and whole, after space is freed.
    need_root_mount
    mkdir disk && mount -t tmpfs -o size=256k tmpfs disk && mounted="$work/disk" ||
        skip "cannot mount a tmpfs here"
    cd disk
    start_corvane
    feed send --listed "$(record 1)"
    dd if=/dev/zero of=filler bs=1k 2>/dev/null || true # until the disk is full
    # The log's first page has room for about 110 lines: more than that.
    # Each record once the one before is listed: what is tested is the
    # disk, not keeping up on a busy machine.
    feed send --listed --interval 50 $(for i in $(seq 2 131); do record $i; done)
    [ "$(wc -c <L20260605.csv)" -le 4096 ] || fail "the disk was not full"
    rm filler
    feed send --listed --interval 50 $(for i in $(seq 132 151); do record $i; done)
    end_corvane close
    for i in $(seq 1 151); do line "$i"; done >../sent.csv
    all_logged L20260605.csv ../sent.csv
    same L20260605.csv ../sent.csv
    ;;
unterminated_gate)
    start_corvane
    text="7,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0,"
    while [ ${#text} -lt 100 ]; do text="${text}1"; done
    feed send --no-zero "$text"
    driver wait-rows 1
    end_corvane close
    crlf '2026,06,05,07,08,09," +CG",90.5,25' >expected.csv
    same L20260605.csv expected.csv
    ;;
garbled_gate)
    start_corvane
    fault garble 6 "${GARBLE_SEED:-11}" allowed.txt
    [ "$(driver rows | tr -d '\r')" -ge 0 ] || fail "the window does not answer"
    end_corvane close
    fault check allowed.txt
    ;;
report_live)
    # The report beside Corvane, as a browser tab would follow it: it waits
    # for the first log, then follows it as Corvane appends.
    start_corvane
    "$wine_run" "$build/corvane-report.exe" --watch 0.5 --out live.html . >report.log 2>&1 &
    reporter=$!
    trap 'kill "$reporter" 2>/dev/null || true; cleanup' EXIT
    follows() {
        i=0; while ! grep -q "all discharges</th><td>$1</td>" live.html 2>/dev/null; do
            i=$((i + 1)); [ $i -le 100 ] || fail "the report does not show $1 discharges: $(cat report.log)"; sleep 0.1
        done
    }
    i=0; while ! grep -q "no Corvane logs" report.log; do
        i=$((i + 1)); [ $i -le 100 ] || fail "the report did not say it was waiting for a log"; sleep 0.1
    done
    feed send --listed --interval 100 $(for i in 1 2 3; do record $i; done)
    follows 3
    feed send --listed --interval 100 $(for i in 4 5; do record $i; done)
    follows 5
    # Another program appends a line and keeps the log to itself for a while:
    # the report cannot read it, stays as it was, and reads it at its next look
    # after the log is free again.
    fault lock L20260605.csv 3 locked "$(line 50 | tr -d '\r\n')" &
    locker=$!
    i=0; while [ ! -f locked ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    [ -f locked ] || fail "the log was not locked"
    i=0; while ! grep -q "cannot open .*L20260605.csv" report.log; do
        i=$((i + 1)); [ $i -le 100 ] || fail "the report did not meet the locked log"; sleep 0.1
    done
    grep -q "all discharges</th><td>5</td>" live.html || fail "the report changed while the log was locked"
    # Released with no new write: the failed look did not count the log as seen.
    wait "$locker"
    follows 6
    feed send --listed --interval 100 "$(record 6)" "$(record 7)"
    follows 8
    end_corvane close
    ;;
report_names)
    # A user folder and logs with names beyond ASCII, as Windows user folders
    # often have: read, named in the page and the JSON as UTF-8, and the
    # report written into that folder.
    export LC_ALL=C.UTF-8
    folder="München" report="$folder/bericht-ü.html"
    mkdir "$folder"
    for i in 1 2 3; do line "$i"; done >"$folder/L20260605.csv"
    for i in 4 5; do line "$i"; done >"$folder/Gewitter-Süd.csv"
    "$wine_run" "$build/corvane-report.exe" --out "$report" "$folder" "$folder/Gewitter-Süd.csv" >report.log 2>&1 ||
        fail "the report of $folder failed: $(cat report.log)"
    [ -f "$report" ] || fail "no $report: $(ls "$folder")"
    grep -q "all discharges</th><td>5</td>" "$report" || fail "the report does not count both logs"
    grep -qF "München" "$report" && grep -qF "Gewitter-Süd.csv" "$report" || fail "the page does not name the logs in UTF-8"
    "$wine_run" "$build/corvane-report.exe" --json "$folder/Gewitter-Süd.csv" >names.json 2>report.log ||
        fail "--json of a log in $folder failed: $(cat report.log)"
    python3 - names.json <<'PY' || fail "the JSON does not name the log in UTF-8"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["files"][0].replace("\\", "/") == "München/Gewitter-Süd.csv", d["files"]
assert d["counts"]["discharges"] == 2, d["counts"]
PY
    ;;
host_prefix)
    # A host in a Wine prefix of its own, and Corvane started beside it by
    # the run command: the same prefix means the same gate.
    prefix="$work/host-prefix" logs="$work/logs"
    host() { WINEPREFIX="$prefix" WINEDEBUG=-all wine "$@"; }
    cleanup_prefix() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; cleanup; }
    trap cleanup_prefix EXIT
    WINEPREFIX="$prefix" WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || fail "wineboot failed"
    host "$build/gate-feed.exe" storm --rate 600 --heartbeat 1 --duration 60 --seed 5 >feed.log &
    CORVANE_RUN_BUILT=1 "$source/tools/run.sh" --prefix "$prefix" --logs "$logs" >run.log 2>&1 &
    runner=$!
    host "$build/tests/window-driver.exe" wait 60000 || fail "no Corvane window in the host's prefix"
    host "$build/tests/window-driver.exe" wait-rows 10 30000 || fail "Corvane does not see the host's gate"
    unseen="Last heart beat : -- -- --"
    i=0; while [ "$(host "$build/tests/window-driver.exe" heartbeat | tr -d '\r')" = "$unseen" ] && [ $i -lt 20 ]; do
        sleep 0.5; i=$((i + 1))
    done
    [ $i -lt 20 ] || fail "the heartbeat line never changed"
    host "$build/tests/window-driver.exe" close
    wait "$runner" || fail "the run command failed: $(cat run.log)"
    [ -s "$logs/corvane.ini" ] || fail "corvane.ini is not in the log folder"
    ls "$logs"/L*.csv >/dev/null 2>&1 || fail "no CSV log in the log folder"
    [ "$(cat "$logs"/L*.csv | wc -l)" -ge 10 ] || fail "the CSV log holds fewer than 10 lines"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
echo "scenario $name: passed"
