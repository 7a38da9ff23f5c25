#!/bin/sh
# Every corvane-report command the README shows, run as written (by sh, in a
# folder of logs, on a clock set to the storm's day; aplay and curl stand-ins
# on the PATH), each doing what the README says it does. A watch is stopped
# once it has written its report.
#   readme_examples.sh CORVANE_REPORT README WORK_DIR
set -eu
report=$1 readme=$2 work=$3
rm -rf "$work" && mkdir -p "$work/bin" "$work/run/logs" && cd "$work"
fail() { echo "readme_examples: $*" >&2; exit 1; }
# waits up to 20 s for a file to hold a line matching a pattern
wait_grep() {
    i=0
    while ! grep -q -- "$2" "$1" 2>/dev/null; do
        i=$((i + 1)); [ $i -le 100 ] || return 1
        sleep 0.2
    done
}
ln -s "$report" bin/corvane-report
for stand_in in aplay curl; do printf '#!/bin/sh\necho "%s $*" >>"%s/called.txt"\n' "$stand_in" "$work" >bin/$stand_in; done
chmod +x bin/aplay bin/curl
export PATH="$work/bin:$PATH" CORVANE_REPORT_CLOCK="2026-06-05 17:50:00"
at() { printf '%s,%02d,%02d,00," -CG",%s,%s\r\n' "$(echo "$1" | tr - ,)" "$2" "$3" "$4" "$5"; }
# The storm of 5 June here, and in logs/ a month of days about it.
for m in 0 10 20 30 40 50; do at 2026-06-05 15 $m 200.0 25; at 2026-06-05 17 $m 200.0 8; done >run/L20260605.csv
for day in 03 04 05 12 20 30; do
    { at 2026-06-$day 10 0 90.0 40; at 2026-06-$day 16 0 200.0 12; at 2026-06-$day 23 42 180.0 24; } >run/logs/L202606$day.csv
done
cd run

# The README's commands: lines from "    corvane-report" on, with their continuations.
awk '/^    corvane-report / { cmd = ""; going = 1 }
     going { line = $0; sub(/^    /, "", line); going = sub(/\\$/, "", line); cmd = cmd line; if (!going) print cmd }' \
    "$readme" >../examples.txt
[ "$(wc -l <../examples.txt)" -ge 8 ] || fail "found only $(wc -l <../examples.txt) examples in the README"

n=0
while IFS= read -r example; do
    # The served ones run in serve_recipes.sh, against the server's routes.
    case "$example" in *--serve*) continue ;; esac
    n=$((n + 1))
    rm -f corvane-report.html out.txt err.txt ../called.txt
    case "$example" in
    *--watch*)
        sh -c "exec $example" </dev/null >out.txt 2>err.txt &
        watcher=$!
        wait_grep out.txt wrote || { kill $watcher; fail "never wrote: $example: $(cat err.txt)"; }
        case "$example" in
        *alarm-command*) wait_grep ../called.txt . || fail "the alarm command never ran: $example" ;;
        esac
        kill $watcher
        wait $watcher 2>/dev/null || true
        ;;
    *) sh -c "$example" </dev/null >out.txt 2>err.txt || fail "failed: $example: $(cat err.txt)" ;;
    esac
    case "$example" in
    *--json*) python3 -c "import json,sys; json.load(open('out.txt'))" || fail "no JSON: $example" ;;
    *) grep -q 'id="warning"' corvane-report.html || fail "no page: $example" ;;
    esac
    # What each says it does.
    case "$example" in
    *'--from "2026-06-05 15:00" --to 18:00'*)
        grep -qF "2026-06-05 15:00:00 to 2026-06-05 18:00:00" corvane-report.html ||
            fail "not the three hours it says: $(grep -o 'class="sub">[^(]*' corvane-report.html)" ;;
    *'--last 2h --watch'*)
        grep -qF "2026-06-05 15:50:01 to 2026-06-05 17:50:" corvane-report.html ||
            fail "not the last two hours up to now: $(grep -o 'class="sub">[^(]*' corvane-report.html)" ;;
    *'--now "2026-06-05 17:45" --json'*)
        python3 -c "import json; w=json.load(open('out.txt'))['warning']; assert w['at'] == '2026-06-05T17:45:00', w" ||
            fail "not as it stood at 17:45" ;;
    *alarms.csv*) grep -q "^time,state" alarms.csv || fail "no alarm log: $example" ;;
    *aplay*) wait_grep ../called.txt "aplay /usr/share/sounds/siren.wav" || fail "the siren was not run" ;;
    *CORVANE_STATE%*) wait_grep ../called.txt "curl -sS -m 10 -d state=%CORVANE_STATE%" || fail "no curl: $example" ;;
    *curl*) wait_grep ../called.txt 'curl .*"state":"warning"' || fail "the webhook was not called" ;;
    esac
done <../examples.txt
echo "readme_examples: all $n passed"
