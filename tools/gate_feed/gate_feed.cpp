// gate-feed: plays the lightning-detector host's side of the gate, so that
// Corvane can be tried, and a setup tested, without a storm.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gate/gate_poller.h"
#include "gate/poll_cycle.h"
#include "tools/gate_feed/feed_records.h"
#include "tools/gate_feed/season.h"

namespace {

const char* const USAGE =
    "usage: gate-feed send [--interval MS] [--no-zero] [--wait S] [--hold S] TEXT...\n"
    "       gate-feed storm [--rate PER_MINUTE] [--duration SECONDS] [--count N]\n"
    "                       [--seed N] [--heartbeat SECONDS] [--distance-error FRACTION]\n"
    "                       [--bearing-error DEGREES] [--truth FILE] [--wait S] [--hold S]\n"
    "       gate-feed replay [--speed FACTOR] [--min-gap MS] [--wait S] [--hold S] FILE.csv\n"
    "       gate-feed season [--seed N] [--days N] [--distance-error FRACTION]\n"
    "                        [--bearing-error DEGREES] [--speed FACTOR] [--wait S] [--hold S]\n"
    "                        (--truth DIR | --logs DIR)\n"
    "       gate-feed --help\n"
    "\n"
    "Writes records into Corvane's gate, the named shared memory\n"
    "\"KDERRIG_ZPUTS_3256860768121_583114_BHVU1\", as the detector host does:\n"
    "  send    each TEXT as it stands, with its zero byte (--no-zero: without it),\n"
    "          --interval milliseconds apart (default 1000)\n"
    "  storm   a synthetic storm from the clock: cells that approach and pass,\n"
    "          +CG -CG +IC -IC and some noise, a heartbeat every --heartbeat\n"
    "          seconds (default 10); --rate strikes a minute (default 60), for\n"
    "          --duration seconds or --count records (default: until stopped);\n"
    "          the detector misjudges distances by --distance-error (a fraction,\n"
    "          default 0.1) and bearings by --bearing-error degrees (default 3),\n"
    "          one standard deviation each; --truth writes each cell's true track\n"
    "          (born, dies, position at birth, velocity) to FILE as CSV\n"
    "  replay  a Corvane CSV log at its original spacing, --speed times faster;\n"
    "          a mile log (...M.csv) goes back to kilometres\n"
    "  season  --days days of storms from 2026-06-01 (default 30) for holding a\n"
    "          lightning warning against: cells passing at every distance, forming\n"
    "          over the station, weak and strong, standing near it, cloud flashes\n"
    "          before the first ground strokes; scatter as for storm (defaults 0.25\n"
    "          and 5); --speed times faster than they fell (default 3600);\n"
    "          --truth DIR writes beside it each day's truth-YYYYMMDD.csv (every\n"
    "          strike's true place and kind, ground or cloud) and truth-cells.csv;\n"
    "          --logs DIR writes the logs there as Corvane would, and the truth,\n"
    "          without the gate\n"
    "--wait keeps the gate open that many seconds before the first record,\n"
    "--hold that many seconds after the last.\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "gate-feed: %s\n", message.c_str());
    return 2;
}

// The options of one command: "--name value" pairs, then the operands.
struct Options {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::vector<std::string> operands;
};

bool ParseOptions(int argc, char** argv, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags, Options& out, std::string& error)
{
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            for (++i; i < argc; ++i) out.operands.push_back(argv[i]);
            break;
        }
        if (arg.rfind("--", 0) != 0) {
            out.operands.push_back(arg);
            continue;
        }
        bool known = false;
        for (const std::string& name : valued) {
            if (arg != name) continue;
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out.values.push_back({arg, argv[++i]});
            known = true;
        }
        for (const std::string& name : flags) {
            if (arg == name) out.flags.push_back(arg), known = true;
        }
        if (!known) {
            error = "unknown option " + arg + " (see gate-feed --help)";
            return false;
        }
    }
    return true;
}

bool NumberOption(const Options& options, const std::string& name, double low, double high,
                  double& value, std::string& error)
{
    for (const auto& [option, text] : options.values) {
        if (option != name) continue;
        char* end = nullptr;
        double parsed = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
            error = "option " + name + " wants a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not \"" + text + "\"";
            return false;
        }
        value = parsed;
    }
    return true;
}

std::string TextOption(const Options& options, const std::string& name)
{
    std::string value;
    for (const auto& [option, text] : options.values)
        if (option == name) value = text;
    return value;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

bool HasFlag(const Options& options, const char* name)
{
    for (const std::string& flag : options.flags)
        if (flag == name) return true;
    return false;
}

class Gate {
public:
    bool Open(double waitSeconds, std::string& error)
    {
        mapping_ = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, GATE_SIZE,
                                        GATE_NAME);
        const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
        if (mapping_ != nullptr)
            view_ = static_cast<char*>(::MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, GATE_SIZE));
        if (view_ == nullptr) {
            error = "cannot open the gate " + std::string(GATE_NAME) + " (error " +
                    std::to_string(::GetLastError()) + ")";
            return false;
        }
        std::printf("gate-feed: gate %s %s; it stays open while gate-feed runs\n", GATE_NAME,
                    existed ? "opened" : "created");
        std::fflush(stdout);
        if (waitSeconds > 0) ::Sleep(static_cast<DWORD>(waitSeconds * 1000));
        return true;
    }
    ~Gate()
    {
        if (view_ != nullptr) ::UnmapViewOfFile(view_);
        if (mapping_ != nullptr) ::CloseHandle(mapping_);
    }
    void Write(const std::string& text, bool zero)
    {
        size_t size = text.size() + (zero ? 1 : 0);
        std::memcpy(view_, text.c_str(), size < GATE_SIZE ? size : GATE_SIZE);
        ++written_;
    }
    void Finish(double holdSeconds)
    {
        std::printf("gate-feed: %lu records written\n", written_);
        std::fflush(stdout);
        if (holdSeconds > 0) ::Sleep(static_cast<DWORD>(holdSeconds * 1000));
        std::printf("gate-feed: closing the gate\n");
    }

private:
    HANDLE mapping_ = nullptr;
    char* view_ = nullptr;
    unsigned long written_ = 0;
};

ClockTime Now()
{
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour * 3600u + t.wMinute * 60u + t.wSecond};
}

int Send(int argc, char** argv)
{
    Options options;
    std::string error;
    double interval = 1000, wait = 0, hold = 0;
    if (!ParseOptions(argc, argv, {"--interval", "--wait", "--hold"}, {"--no-zero"}, options, error) ||
        !NumberOption(options, "--interval", 0, 3600000, interval, error) ||
        !NumberOption(options, "--wait", 0, 86400, wait, error) ||
        !NumberOption(options, "--hold", 0, 86400, hold, error))
        return Fail(error);
    const bool zero = !HasFlag(options, "--no-zero");
    if (options.operands.empty()) return Fail("send needs at least one TEXT (see gate-feed --help)");
    for (const std::string& text : options.operands) {
        if (zero && text.size() >= GATE_SIZE)
            return Fail("a text with its zero byte must fit the gate's " + std::to_string(GATE_SIZE) +
                        " bytes: \"" + text + "\" has " + std::to_string(text.size()));
    }
    Gate gate;
    if (!gate.Open(wait, error)) return Fail(error);
    for (size_t i = 0; i < options.operands.size(); ++i) {
        if (i > 0) ::Sleep(static_cast<DWORD>(interval));
        gate.Write(options.operands[i], zero);
    }
    gate.Finish(hold);
    return 0;
}

int RunStorm(int argc, char** argv)
{
    Options options;
    std::string error;
    double rate = 60, duration = 0, count = 0, seed = 1, heartbeat = 10, wait = 0, hold = 0;
    DetectorScatter scatter;
    if (!ParseOptions(argc, argv,
                      {"--rate", "--duration", "--count", "--seed", "--heartbeat", "--wait", "--hold",
                       "--distance-error", "--bearing-error", "--truth"},
                      {}, options, error) ||
        !NumberOption(options, "--distance-error", 0, 1, scatter.distanceFraction, error) ||
        !NumberOption(options, "--bearing-error", 0, 90, scatter.bearingDegrees, error) ||
        !NumberOption(options, "--wait", 0, 86400, wait, error) ||
        !NumberOption(options, "--rate", 1, 1200, rate, error) ||
        !NumberOption(options, "--duration", 0, 1e7, duration, error) ||
        !NumberOption(options, "--count", 0, 1e9, count, error) ||
        !NumberOption(options, "--seed", 0, 4294967295.0, seed, error) ||
        !NumberOption(options, "--heartbeat", 0.1, 86400, heartbeat, error) ||
        !NumberOption(options, "--hold", 0, 86400, hold, error))
        return Fail(error);
    if (!options.operands.empty()) return Fail("storm takes no operand: " + options.operands[0]);

    Storm storm(static_cast<uint32_t>(seed), rate, scatter);
    const std::string truth = TextOption(options, "--truth");
    if (!truth.empty() && !WriteTextFile(truth, TruthCsv(storm, Now())))
        return Fail("cannot write the truth file " + truth);
    Gate gate;
    if (!gate.Open(wait, error)) return Fail(error);
    const ULONGLONG start = ::GetTickCount64();
    ULONGLONG nextHeartbeat = start;
    for (double written = 0; count == 0 || written < count; ++written) {
        const double elapsed = (::GetTickCount64() - start) / 1000.0;
        if (duration > 0 && elapsed >= duration) break;
        if (::GetTickCount64() >= nextHeartbeat) {
            gate.Write(GateText(storm.Heartbeat(Now())), true);
            nextHeartbeat += static_cast<ULONGLONG>(heartbeat * 1000);
            ::Sleep(MIN_RECORD_GAP_MS);
        }
        gate.Write(GateText(storm.NextStrike(Now(), elapsed)), true);
        int gap = storm.NextGapMs();
        ::Sleep(static_cast<DWORD>(gap > MIN_RECORD_GAP_MS ? gap : MIN_RECORD_GAP_MS));
    }
    gate.Finish(hold);
    return 0;
}

int Replay(int argc, char** argv)
{
    Options options;
    std::string error;
    double speed = 1, minGap = MIN_RECORD_GAP_MS, wait = 0, hold = 0;
    if (!ParseOptions(argc, argv, {"--speed", "--min-gap", "--wait", "--hold"}, {}, options, error) ||
        !NumberOption(options, "--wait", 0, 86400, wait, error) ||
        !NumberOption(options, "--speed", 0.001, 1e6, speed, error) ||
        !NumberOption(options, "--min-gap", 0, 60000, minGap, error) ||
        !NumberOption(options, "--hold", 0, 86400, hold, error))
        return Fail(error);
    if (options.operands.size() != 1) return Fail("replay needs one FILE.csv (see gate-feed --help)");

    // The whole log is read first: a bad line stops the replay before any record.
    std::vector<LoggedEvent> events;
    if (!ReadReplayLog(options.operands[0], events, error)) return Fail(error);
    Gate gate;
    if (!gate.Open(wait, error)) return Fail(error);
    uint32_t sequence = 1;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0) {
            double gap = (events[i].secondsSinceEpochDay - events[i - 1].secondsSinceEpochDay) *
                         1000.0 / speed;
            ::Sleep(static_cast<DWORD>(gap > minGap ? gap : minGap));
        }
        GateRecord record = events[i].record;
        record.sequence = sequence++;
        gate.Write(GateText(record), true);
    }
    gate.Finish(hold);
    return 0;
}

int RunSeason(int argc, char** argv)
{
    Options options;
    std::string error;
    SeasonOptions season;
    double seed = season.seed, days = season.days, speed = 3600, wait = 0, hold = 0;
    if (!ParseOptions(argc, argv,
                      {"--seed", "--days", "--distance-error", "--bearing-error", "--speed", "--wait", "--hold",
                       "--truth", "--logs"},
                      {}, options, error) ||
        !NumberOption(options, "--seed", 0, 4294967295.0, seed, error) ||
        !NumberOption(options, "--days", 1, 366, days, error) ||
        !NumberOption(options, "--distance-error", 0, 1, season.distanceScatter, error) ||
        !NumberOption(options, "--bearing-error", 0, 90, season.bearingScatterDeg, error) ||
        !NumberOption(options, "--speed", 0.001, 1e7, speed, error) ||
        !NumberOption(options, "--wait", 0, 86400, wait, error) ||
        !NumberOption(options, "--hold", 0, 86400, hold, error))
        return Fail(error);
    if (!options.operands.empty()) return Fail("season takes no operand: " + options.operands[0]);
    const std::string truth = TextOption(options, "--truth"), logs = TextOption(options, "--logs");
    if (truth.empty() == logs.empty()) return Fail("season needs --truth DIR or --logs DIR (see gate-feed --help)");
    season.seed = static_cast<uint32_t>(seed);
    season.days = static_cast<int>(days);
    const Season made = MakeSeason(season);
    if (!logs.empty()) {
        if (!WriteSeasonLogs(made, logs, error)) return Fail(error);
        std::printf("gate-feed: %zu records of %d days written to %s\n", made.strikes.size(), season.days, logs.c_str());
        return 0;
    }
    if (!WriteSeasonTruth(made, truth, error)) return Fail(error);
    Gate gate;
    if (!gate.Open(wait, error)) return Fail(error);
    for (size_t i = 0; i < made.strikes.size(); ++i) {
        if (i > 0) {
            const double gap = (made.strikes[i].time - made.strikes[i - 1].time) * 1000.0 / speed;
            ::Sleep(static_cast<DWORD>(gap > MIN_RECORD_GAP_MS ? gap : MIN_RECORD_GAP_MS));
        }
        gate.Write(GateText(made.strikes[i].record), true);
    }
    gate.Finish(hold);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (command == "send") return Send(argc, argv);
    if (command == "storm") return RunStorm(argc, argv);
    if (command == "replay") return Replay(argc, argv);
    if (command == "season") return RunSeason(argc, argv);
    return Fail((command.empty() ? "no command given" : "unknown command " + command) +
                " (see gate-feed --help)");
}
