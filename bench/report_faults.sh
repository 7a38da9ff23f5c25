#!/bin/sh
# Plants faults in the report's code one at a time, in a copy of the
# committed tree, and tells which of the report's tests catch each: a fault
# no test catches is a gap in the tests. Natively; prints a line a fault.
#   bench/report_faults.sh [FAULT_NUMBER ...]     (all when none is named)
set -eu
cd "$(dirname "$0")/.."
root=$PWD
work="$root/build/faults"
tests="report_tests report_render_tests warning_tests"

# number | file | what the fault is | perl substitution (must change the file)
FAULTS='1|report/stream/cell_view.cpp|Approaching and Receding swapped|s/Trend::Approaching;/Trend::SWAP;/; s/Trend::Receding;/Trend::Approaching;/; s/Trend::SWAP;/Trend::Receding;/
2|report/stream/tracker_split_merge.cpp|the split step deleted|s/(void Tracker::Split\(\)\n\{\n)/$1    if (tracks_.size() < 1000000) return;\n/
3|report/stream/tracker_claim.cpp|robust (Huber) reweighting off|s/return std::max\(1\.0, sigmas2 \/ \(ROBUST_SIGMAS \* ROBUST_SIGMAS\)\) \* scatter;/return (void)sigmas2, scatter;/
4|report/stream/tracker_tuning.h|the track threshold at 100|s/MIN_CELL_STRIKES = \d+;/MIN_CELL_STRIKES = 100;/
5|report/stream/tracker_tuning.h|the neighbour count at 1|s/MIN_NEIGHBOURS = \d+;/MIN_NEIGHBOURS = 1;/
6|report/stream/tracker_tuning.h|the neighbour count at 14|s/MIN_NEIGHBOURS = \d+;/MIN_NEIGHBOURS = 14;/
7|report/stream/cell_view.h|the passing window at 0|s/PASSING_SECONDS = [^;]+;/PASSING_SECONDS = 0;/
8|report/stream/tracker.cpp|every cell reported twice|s/(\n( +)cells\.push_back\(describe\(history[^\n]*)/$1$1/
9|report/figures/cells.cpp|every strike count 1|s/c\.strikes = v\.strikes;/c.strikes = 1;/
10|report/stream/cell_view.cpp|the standing estimate (a stationary cell'"'"'s place) removed|s/c\.position = c\.moving \? w\.moving\.Position\(\) : w\.standing\.position;\n(\s*)c\.positionCov = c\.moving \? w\.moving\.PositionCov\(\) : w\.standing\.cov;/c.position = w.moving.Position();\n$1c.positionCov = w.moving.PositionCov();/
11|report/render/render_svg.cpp|the nearest chart'"'"'s axis flipped|s/\(1 - units\.Distance\(f\.bins\[i\]\.nearestKm\) \/ top\)/(units.Distance(f.bins[i].nearestKm) \/ top)/
12|report/render/render_svg.cpp|the rate bars unstacked|s/base -= height;/base -= 0 * height;/
13|report/render/render_svg.cpp|every legend mark the same type|s/AddMark\(svg, type, \{7, 7\}/AddMark(svg, type == type ? StrikeType::PositiveCG : type, {7, 7}/
14|report/render/render_json.cpp|the JSON distance filled from the closest approach|s/(",\\"distance_km\\":" \+ Number\(c\.)distanceKm\)/$1closestKm)/
15|report/stream/tracker_split_merge.cpp|the merge step deleted|s/(void Tracker::Merge\(int64_t end\)\n\{\n)/$1    if (end > INT64_MIN) return;\n/
16|report/stream/cell_view.h|the sigmas not widened|s/SIGMA_WIDENING = [^;]+;/SIGMA_WIDENING = 1;/
17|report/stream/tracker_birth.cpp|a new cell never reacquiring the ended one on its track|s/if \(Track\* before = Predecessor\(track\)\)/if (Track* before = nullptr)/
18|report/stream/stream_parts.cpp|a part joined to the one before whatever its warning|s/return cut\.warning == before\.Now\(\) && /return /
19|report/stream/tracker_tuning.h|two cells merged however far apart|s/MERGE_SIGMAS = \d+;/MERGE_SIGMAS = 200;/
20|report/stream/clutter_map.cpp|the lone strikes'"'"' density ignored|s/return density_\[RingOf\(at\)\];/return 0 * density_[RingOf(at)];/
21|report/stream/track_filter.cpp|a correction that widens the covariance|s/c\.p\[r\]\[col\] = f\.p\[r\]\[col\] - k/c.p[r][col] = f.p[r][col] + k/'

rm -rf "$work" && mkdir -p "$work/src"
git archive HEAD | tar -x -C "$work/src"
cd "$work/src"
cmake --preset native >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
build() { cmake --build --preset native -j "$jobs" --target $tests >/dev/null 2>"$work/build.txt"; }
build || { cat "$work/build.txt" >&2; echo "report_faults: the tree does not build as it is" >&2; exit 1; }

printf '%s\n' "$FAULTS" | while IFS='|' read -r number file what change; do
    if [ $# -gt 0 ] && ! echo " $* " | grep -q " $number "; then continue; fi
    cp "$file" "$work/original"
    perl -0pi -e "$change" "$file"
    if cmp -s "$file" "$work/original"; then
        echo "report_faults: fault $number ($what) no longer applies to $file" >&2
        exit 1
    fi
    caught=""
    if ! build; then
        caught="the build"
    else
        for t in $tests; do
            failed=$("build/native/tests/$t" --gtest_brief=1 2>/dev/null | sed -n 's/^\[  FAILED  \] \([^ ,]*\).*/\1/p' | sort -u | head -3 | tr '\n' ' ')
            [ -n "$failed" ] && caught="$caught$t: $failed"
        done
    fi
    cp "$work/original" "$file"
    echo "$number. $what: ${caught:-NOT CAUGHT}"
done
