#!/bin/sh
# Compares a CSV log with the lines that were sent, each sent line once:
# prints how many were logged, missed, and torn (a line never sent, or a
# repeat of one already logged: a copy of the gate taken while the host wrote
# it). Exits 1 unless every line was logged once and nothing else was, or,
# given MAX_MISSED, unless no more were missed and none torn.
#   count_lines.sh SENT LOGGED [MAX_MISSED]
set -eu
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: count_lines.sh SENT LOGGED [MAX_MISSED]" >&2; exit 2; }
[ -f "$1" ] || { echo "count_lines.sh: no file $1" >&2; exit 2; }
logged=$2
[ -f "$logged" ] || logged=/dev/null
awk -v sent_file="$1" -v max_missed="${3:-0}" '
    FILENAME == sent_file { sent[$0] = 1; total++; next }
    !($0 in sent) { mixed++; next }
    $0 in seen { repeats++; next }
    { seen[$0] = 1; logged++ }
    END {
        missed = total - logged
        printf "sent %d, logged %d, missed %d, torn %d (mixed %d, repeats %d)\n",
            total, logged, missed, mixed + repeats, mixed, repeats
        exit (missed > max_missed || mixed + repeats > 0)
    }' "$1" "$logged"
