#!/bin/sh
# Plants faults one at a time, in a copy of the committed tree, in the
# report's code and in the parts of Corvane its native tests cover (the log,
# the settings), and tells which tests catch each: a fault no test catches
# is a gap in the tests. Natively; prints a line a fault.
#   bench/report_faults.sh [FAULT_NUMBER ...]     (all when none is named)
set -eu
cd "$(dirname "$0")/.."
root=$PWD
work="$root/build/faults"
tests="core_tests report_tests report_render_tests warning_tests"
# Tests of corvane-report as a user runs it (tests/report/NAME.sh), quick ones only.
scripts="warning_options"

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
11|report/render/render_charts.cpp|the nearest chart'"'"'s axis flipped|s/\(1 - units\.Distance\(f\.bins\[i\]\.nearestKm\) \/ axis\.top\)/(units.Distance(f.bins[i].nearestKm) \/ axis.top)/
12|report/render/render_charts.cpp|the rate bars unstacked|s/base -= height;/base -= 0 * height;/
13|report/render/render_svg.cpp|every legend mark the same type|s/AddMark\(svg, type, \{7, 7\}/AddMark(svg, type == type ? StrikeType::PositiveCG : type, {7, 7}/
14|report/render/render_json.cpp|the JSON distance filled from the closest approach|s/(",\\"distance_km\\":" \+ Number\(c\.)distanceKm\)/$1closestKm)/
15|report/stream/tracker_split_merge.cpp|the merge step deleted|s/(void Tracker::Merge\(int64_t end\)\n\{\n)/$1    if (end > INT64_MIN) return;\n/
16|report/stream/cell_view.h|the sigmas not widened|s/SIGMA_WIDENING = [^;]+;/SIGMA_WIDENING = 1;/
17|report/stream/tracker_birth.cpp|a new cell never reacquiring the ended one on its track|s/if \(Track\* before = Predecessor\(track\)\)/if (Track* before = nullptr)/
18|report/stream/stream.cpp|a part joined to the one before whatever its warning|s/return warningAtReport_ == earlier\.warning_ && /return /
19|report/stream/tracker_tuning.h|two cells merged however far apart|s/MERGE_SIGMAS = \d+;/MERGE_SIGMAS = 200;/
20|report/stream/clutter_map.h|the lone strikes'"'"' density ignored|s/return density_\[RingOf\(at\)\];/return 0 * density_[RingOf(at)];/
21|report/stream/track_filter.cpp|a correction that widens the covariance|s/c\.p\[r\]\[col\] = f\.p\[r\]\[col\] - k/c.p[r][col] = f.p[r][col] + k/
22|log/csv_reader.cpp|second 60 accepted|s/e\.seconds > 59/e.seconds > 60/
23|log/calendar.cpp|the century'"'"'s leap rule dropped|s/\(year % 4 == 0 && year % 100 != 0\) \|\| year % 400 == 0/year % 4 == 0/
24|log/csv_log.cpp|the backlog writing a line of another day into the open file|s/ && backlog\[written\]\.fileName == fileName//
25|app/settings_file.cpp|a read-only settings file probed as writable|s/if \(probe == nullptr\) return errno == ENOENT;/if (probe == nullptr) return true;/
26|report/program/alarm.cpp|the first report of a watch a change while the state is clear|s/: now\.state\.state != WarningState::Clear;/: true;/
27|report/program/alarm.cpp|the alarm log'"'"'s state and previous state swapped|s/WarningStateName\(w\.state\.state\) \+ "," \+ WarningStateName\(previous\)/WarningStateName(previous) + "," + WarningStateName(w.state.state)/
28|report/program/options.cpp|a warning distance in miles converted by the wrong factor|s/o\.miles \? 1 \/ MILE_FACTOR : 1/o.miles ? MILE_FACTOR : 1/
29|report/program/span.cpp|a clock behind the newest strike trusted as now|s/clock < newest \|\| //
30|report/render/render_json.cpp|the JSON'"'"'s in_force_since taken from the countdown'"'"'s start|s/IsoTimeText\(s\.warnedSince\)/IsoTimeText(s.since)/
31|report/render/render_json.cpp|closest_at_sigma_min in seconds|s/Number\(c\.closestSigmaSeconds \/ 60\)/Number(c.closestSigmaSeconds)/
32|report/stream/stream.cpp|a strike'"'"'s caution outranking a cell'"'"'s on its way in|s/if \(cells\.caution\.source != ThreatSource::None\) threat\.caution/if (threat.caution.source == ThreatSource::None) threat.caution/
33|report/stream/stream.cpp|a span'"'"'s history leaving out the period in force at its start|s/p\.end < from \|\|/p.start < from ||/
34|report/stream/stream_parts.cpp|a part streamed without its warm-up|s/FirstAtOrAfter\(StreamStartFor\(day\)\)/FirstAtOrAfter(day)/
35|report/reading/log_tail.cpp|a log rewritten to the same size not read again|s/size == offset_ && changedAt == changedAt_ &&/size == offset_ \&\&/
36|report/stream/strike_threat.cpp|the nearest strike kept for the lead time, not the clear time|s/now - settings_\.clearSeconds/now - settings_.leadSeconds/
37|report/stream/tracker_end.cpp|confirmed and unconfirmed cells'"'"' forget times swapped|s/confirmed \? LOSE_SECONDS : QUIET_END_SECONDS/confirmed ? QUIET_END_SECONDS : LOSE_SECONDS/
38|report/stream/track_filter.cpp|a standing cell'"'"'s drift added to east twice, never to north|s/f\.cov\.nn \+= STANDING_DRIFT/f.cov.ee += STANDING_DRIFT/
39|report/stream/stream.cpp|a lone flash'"'"'s company looked at only at the next minute|s/ \|\| strikes_\.BringsCompany\(strike\)\)/)/
40|report/stream/gone_threat.cpp|a discharge near explained by any cell within the tracker'"'"'s gate|s/SigmasOff\(cell, place, s\.time\) <= GONE_OWN_SIGMAS;/SigmasOff(cell, place, s.time) <= GATE_SIGMAS;/'

rm -rf "$work" && mkdir -p "$work/src"
git archive HEAD | tar -x -C "$work/src"
cd "$work/src"
cmake --preset native >/dev/null
jobs=4 # the machine is shared
build() { cmake --build --preset native -j "$jobs" --target $tests corvane-report >/dev/null 2>"$work/build.txt"; }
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
        for s in $scripts; do
            sh "tests/report/$s.sh" "$PWD/build/native/corvane-report" "$work/$s" >/dev/null 2>"$work/$s.txt" ||
                caught="$caught$s: $(tail -1 "$work/$s.txt") "
        done
    fi
    cp "$work/original" "$file"
    echo "$number. $what: ${caught:-NOT CAUGHT}"
done
