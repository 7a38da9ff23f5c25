/*
 * Tells the outside world when the warning state changes, by a line in a CSV log and by a command
 * of the user's. Report compares each new state with the last one, and on a change appends to the
 * log and then calls Start, which hands the figures over in environment variables and does not
 * wait. Started commands are kept in running_ with their start time. Reap, called at the next
 * Report and on destruction, collects those that ended and stops those over their time. Start and
 * Reap exist once for Windows and once for POSIX systems, and both must treat running_ alike.
 */
#include "report/program/alarm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "report/figures/warning_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace {

// A steady clock, so that setting the computer's time neither stops a command early nor lets it
// run longer.
int64_t SteadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The strike the reason names, rounded as the reason rounds it; else the
// nearest discharge lately, so that the two never disagree.
std::string NearestText(const WarningFigures& w)
{
    const ThreatReason reason = PresentReason(w);
    const double km = reason.source == ThreatSource::Strike ? reason.distanceKm : w.threat.nearestKm;
    // A negative distance means there is none to name; the variable and the log field are then
    // empty.
    if (km < 0) return "";
    // A default Units means kilometres, whatever unit the report uses, as CORVANE_NEAREST_KM and
    // the nearest_km column promise.
    return DistanceNumber(km, Units{});
}

std::string AllClearText(const WarningFigures& w)
{
    return w.state.InForce() ? IsoTimeText(w.state.AllClearAt(w.settings)) : "";
}

// The banner contains commas and full sentences, so the field is quoted and each inner quote
// doubled: say "go" becomes "say ""go""".
std::string CsvQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

std::vector<std::pair<std::string, std::string>> AlarmEnvironment(const WarningFigures& w, WarningState previous,
                                                                   const Units& units)
{
    return {{"CORVANE_STATE", WarningStateName(w.state.state)},
            {"CORVANE_PREVIOUS_STATE", WarningStateName(previous)},
            {"CORVANE_REASON", WarningBanner(w, units)},
            {"CORVANE_AT", IsoTimeText(w.now)},
            {"CORVANE_SINCE", IsoTimeText(w.state.since)},
            {"CORVANE_ALL_CLEAR_AT", AllClearText(w)},
            {"CORVANE_NEAREST_KM", NearestText(w)}};
}

const char* const ALARM_LOG_HEADER = "time,state,previous_state,since,all_clear_at,nearest_km,reason\n";

// The fields must keep the order of ALARM_LOG_HEADER; only the reason is quoted.
std::string AlarmLogLine(const WarningFigures& w, WarningState previous, const Units& units)
{
    return IsoTimeText(w.now) + "," + WarningStateName(w.state.state) + "," + WarningStateName(previous) + "," +
           IsoTimeText(w.state.since) + "," + AllClearText(w) + "," + NearestText(w) + "," +
           CsvQuoted(WarningBanner(w, units)) + "\n";
}

Alarm::Alarm(std::string command, std::string logFile, Units units)
    : command_(std::move(command)), logFile_(std::move(logFile)), units_(units)
{
}

Alarm::~Alarm()
{
    Reap();
}

void Alarm::Report(const WarningFigures& now)
{
    // Commands are looked at only here and in the destructor, so one over its time is stopped at
    // the next report, not at the very second.
    Reap();
    const WarningState previous = last_;
    // The first report has nothing to compare with: a start in Clear stays silent, while a start
    // in any other state counts as a change.
    const bool changed = seen_ ? now.state.state != previous : now.state.state != WarningState::Clear;
    seen_ = true;
    // Stored before the log and the command are tried, so a failure in either is reported once and
    // not repeated while the state stays the same.
    last_ = now.state.state;
    if (!changed) return;
    if (!logFile_.empty()) {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(logFile_.c_str(), "ab"), &std::fclose);
        bool written = file != nullptr;
        // Windows places an appending file at its end only on the first write: seek there to ask its size.
        written = written && std::fseek(file.get(), 0, SEEK_END) == 0;
        // Only an empty file gets the header, so later runs go on below the existing lines.
        if (written && std::ftell(file.get()) == 0) written = std::fputs(ALARM_LOG_HEADER, file.get()) >= 0;
        if (written) written = std::fputs(AlarmLogLine(now, previous, units_).c_str(), file.get()) >= 0;
        // Buffered text may fail to reach the disk only at closing, so fclose's result counts too.
        // release() hands the file over to prevent a second close; after an earlier failure it is
        // not reached and the unique_ptr closes the file.
        if (!written || std::fclose(file.release()) != 0)
            std::fprintf(stderr, "corvane-report: cannot append to the alarm log %s\n", logFile_.c_str());
    }
    if (!command_.empty()) Start(now, previous);
}

#ifdef _WIN32

void Alarm::Start(const WarningFigures& now, WarningState previous)
{
    // The child inherits these; the command line is the user's own, nothing added.
    for (const auto& [name, value] : AlarmEnvironment(now, previous, units_))
        ::SetEnvironmentVariableA(name.c_str(), value.c_str());
    std::string line = "cmd.exe /d /c " + command_;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "corvane-report: cannot start the alarm command (error %lu)\n", ::GetLastError());
        return;
    }
    ::CloseHandle(process.hThread);
    // The process handle stays open for Reap, which needs it to read the exit code and closes it.
    running_.push_back({reinterpret_cast<intptr_t>(process.hProcess), SteadySeconds()});
}

void Alarm::Reap()
{
    // i moves on only past an entry that is kept; erasing one brings the next to the same index.
    for (size_t i = 0; i < running_.size();) {
        HANDLE process = reinterpret_cast<HANDLE>(running_[i].process);
        // Set beforehand so that a failed query reads as still running, and the time limit then
        // decides.
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(process, &code);
        if (code == STILL_ACTIVE && SteadySeconds() - running_[i].started < ALARM_COMMAND_SECONDS) {
            ++i;
            continue;
        }
        if (code == STILL_ACTIVE) {
            ::TerminateProcess(process, 1);
            std::fprintf(stderr, "corvane-report: the alarm command ran longer than %lld s and was stopped\n",
                         static_cast<long long>(ALARM_COMMAND_SECONDS));
        } else if (code != 0) {
            std::fprintf(stderr, "corvane-report: the alarm command failed (exit code %lu)\n", code);
        }
        ::CloseHandle(process);
        running_.erase(running_.begin() + static_cast<long>(i));
    }
}

#else

void Alarm::Start(const WarningFigures& now, WarningState previous)
{
    for (const auto& [name, value] : AlarmEnvironment(now, previous, units_))
        ::setenv(name.c_str(), value.c_str(), 1);
    // The command line is the user's own: nothing from a log goes into it.
    char shell[] = "/bin/sh", dashC[] = "-c";
    // argv needs writable characters, so the command is copied rather than pointed to in command_.
    std::string command = command_;
    char* argv[] = {shell, dashC, command.data(), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, shell, nullptr, nullptr, argv, environ);
    // posix_spawn returns the error number itself. Only a shell that cannot start shows here; a
    // command the shell cannot find comes out in Reap as exit code 127.
    if (failed != 0) {
        std::fprintf(stderr, "corvane-report: cannot start the alarm command (error %d)\n", failed);
        return;
    }
    running_.push_back({pid, SteadySeconds()});
}

void Alarm::Reap()
{
    for (size_t i = 0; i < running_.size();) {
        const pid_t pid = static_cast<pid_t>(running_[i].process);
        int status = 0;
        // WNOHANG returns at once: 0 while the command runs, its pid once it has ended, -1 on an
        // error, in which case the entry is dropped without a message.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0 && SteadySeconds() - running_[i].started < ALARM_COMMAND_SECONDS) {
            ++i;
            continue;
        }
        // After the kill, the blocking waitpid collects the ended child, which would otherwise
        // remain as a zombie.
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            std::fprintf(stderr, "corvane-report: the alarm command ran longer than %lld s and was stopped\n",
                         static_cast<long long>(ALARM_COMMAND_SECONDS));
        } else if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            // A command ended by a signal has no exit code, so the signal's number is printed
            // instead.
            std::fprintf(stderr, "corvane-report: the alarm command failed (%s %d)\n",
                         WIFEXITED(status) ? "exit code" : "signal",
                         WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        }
        running_.erase(running_.begin() + static_cast<long>(i));
    }
}

#endif
