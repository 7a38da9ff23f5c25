#!/bin/sh
# End-to-end runs: corvane.exe, gate-feed.exe and a window driver as separate
# Wine processes, each scenario in a fresh working directory.
#   scenario.sh NAME BUILD_DIR SOURCE_DIR
set -eu
name=$1 build=$2 source=$3
wine_run="$source/tools/wine-run.sh"
work="$build/e2e/$name"
rm -rf "$work" && mkdir -p "$work" && cd "$work"

corvane_pid=""
fail() { echo "scenario $name: $*" >&2; [ -z "$corvane_pid" ] || kill "$corvane_pid" 2>/dev/null; exit 1; }
feed() { "$wine_run" "$build/gate-feed.exe" "$@" >feed.log || fail "gate-feed $1 failed"; }
driver() { "$wine_run" "$build/tests/window-driver.exe" "$@" || fail "window-driver $* failed"; }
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
    (cd .. && feed replay --speed 1000 --min-gap 60 input.csv)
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
    echo "screenshot: $build/artifacts/corvane-window.png"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
echo "scenario $name: passed"
