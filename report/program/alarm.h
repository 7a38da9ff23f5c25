// Telling someone when the warning changes: a command of the user's, run
// with the state in its environment and never waited for; a CSV line a
// change; and on Windows the console's title and the warning sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/stream/warning.h"
#include "report/figures/wording.h"

// A command still running after this long is stopped, and said so.
constexpr int64_t ALARM_COMMAND_SECONDS = 60;

// The environment a command gets: CORVANE_STATE, CORVANE_PREVIOUS_STATE,
// CORVANE_REASON, CORVANE_AT, CORVANE_SINCE, CORVANE_ALL_CLEAR_AT,
// CORVANE_NEAREST_KM (empty when there is none).
std::vector<std::pair<std::string, std::string>> AlarmEnvironment(const WarningFigures& now, WarningState previous,
                                                                   const Units& units);
// "time,state,previous_state,since,all_clear_at,nearest_km,reason"
extern const char* const ALARM_LOG_HEADER;
std::string AlarmLogLine(const WarningFigures& now, WarningState previous, const Units& units);

class Alarm {
public:
    Alarm(std::string command, std::string logFile, Units units);
    ~Alarm();
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;
    // After each report: on a change of state (the first report counts as
    // one from clear), starts the command and appends to the log. Failures,
    // its own and the command's, go to standard error.
    void Report(const WarningFigures& now);

private:
    struct Running {
        intptr_t process;
        int64_t started; // seconds, steady clock
    };
    void Start(const WarningFigures& now, WarningState previous);
    void Reap();

    std::string command_, logFile_;
    Units units_;
    bool seen_ = false;
    WarningState last_ = WarningState::Clear;
    std::vector<Running> running_;
};
