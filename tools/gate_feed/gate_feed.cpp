// gate-feed: plays the lightning-detector host's side of the gate, so that
// Corvane can be tried, and a setup tested, without a storm.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gate/gate_mapping.h"
#include "res/resource.h"
#include "tools/gate_feed/gate_text.h"
#include "tools/gate_feed/replay_log.h"
#include "tools/gate_feed/season.h"
#include "tools/gate_feed/storm.h"

namespace {

// The defaults quoted here are set elsewhere, such as the interval in Send and the rate in
// RunStorm, so a changed default has to be changed in both places.
const char* const USAGE =
    "usage: gate-feed send [--interval MS] [--no-zero] [WRITING] TEXT...\n"
    "       gate-feed storm [--rate PER_MINUTE] [--duration SECONDS] [--count N]\n"
    "                       [--seed N] [--heartbeat SECONDS] [--distance-error FRACTION]\n"
    "                       [--bearing-error DEGREES] [--truth FILE] [WRITING]\n"
    "       gate-feed replay [--speed FACTOR] [--min-gap MS] [WRITING] FILE.csv\n"
    "       gate-feed season [--seed N] [--days N] [--distance-error FRACTION]\n"
    "                        [--bearing-error DEGREES] [--speed FACTOR] [WRITING]\n"
    "                        (--truth DIR | --logs DIR)\n"
    "       gate-feed --help | --version\n"
    "WRITING: [--wait S] [--hold S] [--char-time MICROSECONDS] [--listed]\n"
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
    "          to FILE as CSV: born and dies as times of the start's date (hours\n"
    "          past 24 on later days; dies is empty, as the default storm's cells\n"
    "          never die), the position at birth (east_km, north_km) and the\n"
    "          velocity (east_kmh, north_kmh); --count N writes N strikes and\n"
    "          noise pulses, and the heartbeats on top\n"
    "  replay  a Corvane CSV log at its original spacing, --speed times faster;\n"
    "          a mile log (...M.csv) goes back to kilometres\n"
    "  season  --days days of storms from 2026-06-01 (default 30) for holding a\n"
    "          lightning warning against: cells passing at every distance, forming\n"
    "          over the station, weak and strong, standing near it, aimed at it and\n"
    "          passing 10 to 20 km off, standing 12 to 30 km off, bursts of stray\n"
    "          strikes, in a mix of the seed's own; cloud flashes before the first\n"
    "          ground strokes; scatter as for storm (defaults 0.25\n"
    "          and 5); --speed times faster than they fell (default 3600);\n"
    "          --truth DIR writes beside it each day's truth-YYYYMMDD.csv (every\n"
    "          strike's true place and kind, ground or cloud) and truth-cells.csv;\n"
    "          --logs DIR writes the logs there as Corvane would, and the truth,\n"
    "          without the gate\n"
    "--wait keeps the gate open that many seconds before the first record,\n"
    "--hold that many seconds after the last. Each record is written at once,\n"
    "or with --char-time a character at a time, sequence first and zero byte\n"
    "last, that many microseconds apart (0: no pause), as some hosts format\n"
    "their line straight into the gate.\n"
    "--listed, for tests on a busy machine: after each record, waits (up to\n"
    "20 s, else fails) until Corvane's window lists one row more, then a\n"
    "further part of Corvane's 15 ms tick, 7 ms more each record, so that the\n"
    "writes meet the tick at every phase; every record must be one Corvane\n"
    "lists, and the list must hold fewer than 501 rows.\n";

// The options every command takes, for the gate and its writing.
const std::vector<std::string> WRITING_OPTIONS = {"--wait", "--hold", "--char-time"};
// Kept apart from the valued options because a flag does not consume the argument after it.
const std::vector<std::string> WRITING_FLAGS = {"--listed"};

// The result is the exit status for a refused command, so callers return it directly. A record
// that Corvane fails to list ends the program with 1 instead.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "gate-feed: %s\n", message.c_str());
    return 2;
}

// The options of one command: "--name value" pairs, then the operands.
struct Options {
    // Kept in command-line order with repeats, which is what lets a later value replace an earlier
    // one when the options are looked up.
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::vector<std::string> operands;
};

// Sorts the arguments after the command name into values, flags and operands, accepting only the
// names the command passes in. On failure error is set and out may already hold the arguments read
// so far. Whether a value makes sense is left to NumberOption and the commands.
bool ParseOptions(int argc, char** argv, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags, Options& out, std::string& error)
{
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            // Everything after a bare "--" is an operand, so a text that itself begins with two
            // dashes can still be sent.
            for (++i; i < argc; ++i) out.operands.push_back(argv[i]);
            break;
        }
        // Only two leading dashes mark an option; a text such as "-5,1" passes as an operand.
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
            // The next argument is taken whatever it looks like: in "--seed --days" the text
            // "--days" becomes the seed's value, and NumberOption then refuses it.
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

// Leaves value untouched when the option is absent, so callers load it with the default first.
// Both bounds are allowed. Each occurrence is checked and the last one wins: "--rate 5 --rate 10"
// gives 10, while a malformed first value fails even if a good one follows.
bool NumberOption(const Options& options, const std::string& name, double low, double high,
                  double& value, std::string& error)
{
    for (const auto& [option, text] : options.values) {
        if (option != name) continue;
        char* end = nullptr;
        double parsed = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "10s" is caught by *end. Empty
        // text needs its own test, because there end already points at the terminator.
        if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
            char range[96];
            std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
            error = "option " + name + " wants " + range + ", not \"" + text + "\"";
            return false;
        }
        value = parsed;
    }
    return true;
}

// An empty result stands for an absent option, so an option given with an empty value counts as
// not given.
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
    // Buffered output may fail only when it is flushed, so the result of fclose counts too. It
    // comes first in the expression so that the file is closed even when fputs failed.
    return std::fclose(file) == 0 && written;
}

bool HasFlag(const Options& options, const char* name)
{
    for (const std::string& flag : options.flags)
        if (flag == name) return true;
    return false;
}

// Busy: Sleep cannot wait a few microseconds.
void PauseMicroseconds(double microseconds)
{
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    // With a counter of 10 MHz, for example, 50 microseconds are 500 ticks.
    const double ticks = microseconds * static_cast<double>(frequency.QuadPart) / 1e6;
    do ::QueryPerformanceCounter(&now);
    while (static_cast<double>(now.QuadPart - start.QuadPart) < ticks);
}

struct Writing {
    double waitSeconds = 0, holdSeconds = 0;
    // 0 is a valid setting, a character at a time without a pause, so the default has to lie
    // outside the option's range.
    double charMicroseconds = -1; // below 0: each record at once
    bool listed = false;
};

// Corvane's strike list, seen from outside as a test sees it.
class CorvaneList {
public:
    // Rows now, or -1 while there is no Corvane window.
    int Rows() const
    {
        // "#32770" is the window class of Windows dialogs. The window is looked up on each call,
        // so Corvane may start or restart between two calls.
        HWND window = ::FindWindowA("#32770", "Corvane");
        if (window == nullptr) return -1;
        DWORD_PTR rows = 0;
        // The timeout keeps a window that does not answer from blocking the feed; that case gives
        // -1, just like a missing window.
        if (!::SendMessageTimeoutA(::GetDlgItem(window, IDC_STRIKE_LIST), LVM_GETITEMCOUNT, 0, 0,
                                   SMTO_NORMAL, 5000, &rows))
            return -1;
        return static_cast<int>(rows);
    }
    // More rows than wanted also count as success. The check after the loop covers a row that
    // appears during the last sleep.
    bool WaitForRows(int wanted) const
    {
        for (int waited = 0; waited < LISTED_TIMEOUT_MS; ++waited) {
            if (Rows() >= wanted) return true;
            ::Sleep(1);
        }
        return Rows() >= wanted;
    }

private:
    static constexpr int LISTED_TIMEOUT_MS = 20000;
};

// Takes a copy of the command's own names and appends the shared ones, so a new writing option is
// added to the shared list once, for every command.
std::vector<std::string> WithWriting(std::vector<std::string> names)
{
    names.insert(names.end(), WRITING_OPTIONS.begin(), WRITING_OPTIONS.end());
    return names;
}

std::vector<std::string> WithWritingFlags(std::vector<std::string> names)
{
    names.insert(names.end(), WRITING_FLAGS.begin(), WRITING_FLAGS.end());
    return names;
}

// The chain stops at the first bad option, so error describes that one. Options not given leave
// the defaults of Writing in place.
bool WritingOptions(const Options& options, Writing& writing, std::string& error)
{
    writing.listed = HasFlag(options, "--listed");
    return NumberOption(options, "--wait", 0, 86400, writing.waitSeconds, error) &&
           NumberOption(options, "--hold", 0, 86400, writing.holdSeconds, error) &&
           NumberOption(options, "--char-time", 0, 100000, writing.charMicroseconds, error);
}

// Owns the shared memory and the pacing options for one run. Open has to succeed before a write,
// since writes go straight into the mapped view; Finish comes last. Finish only reports and waits
// out the hold time: the region itself lives as long as this object.
class Gate {
public:
    explicit Gate(const Writing& writing) : writing_(writing) {}
    bool Open(std::string& error)
    {
        if (!region_.Open()) {
            error = "cannot open the gate " + std::string(GATE_NAME) + " (error " +
                    std::to_string(region_.Error()) + ")";
            return false;
        }
        std::printf("gate-feed: gate %s %s; it stays open while gate-feed runs\n", GATE_NAME,
                    region_.Existed() ? "opened" : "created");
        // When stdout goes to a pipe it is buffered, so without the flush a program waiting for
        // this line might not see it until much later.
        std::fflush(stdout);
        if (writing_.waitSeconds > 0) ::Sleep(static_cast<DWORD>(writing_.waitSeconds * 1000));
        return true;
    }
    void Write(const std::string& text, bool zero)
    {
        // The count has to be taken before the record is put in place. Taken afterwards, it could
        // already include the new row, and the wait would then be for a row that never comes.
        const int rowsBefore = writing_.listed ? list_.Rows() : 0;
        Put(text, zero);
        ++written_;
        if (writing_.listed) WaitUntilListed(text, rowsBefore + 1);
    }
    // Skips the wait for a new row even with --listed, and has a count of its own, so heartbeats
    // do not shift the delays derived from written_.
    void WriteHeartbeat(const std::string& text)
    {
        Put(text, true);
        ++heartbeats_;
    }
    void Finish()
    {
        if (heartbeats_ > 0)
            std::printf("gate-feed: %lu records and %lu heartbeats written\n", written_, heartbeats_);
        else
            std::printf("gate-feed: %lu records written\n", written_);
        std::fflush(stdout);
        if (writing_.holdSeconds > 0) ::Sleep(static_cast<DWORD>(writing_.holdSeconds * 1000));
        std::printf("gate-feed: closing the gate\n");
    }

private:
    // The delay afterwards moves the next write to another part of the polling period. With a 15
    // ms period the first records wait 7, 14, 6 and 13 ms; as 7 and 15 share no factor, fifteen
    // records go through all the whole milliseconds from 0 to 14.
    void WaitUntilListed(const std::string& text, int rows)
    {
        if (!list_.WaitForRows(rows)) {
            std::fprintf(stderr, "gate-feed: Corvane's list did not show \"%s\" (%d rows, not %d)\n",
                         text.c_str(), list_.Rows(), rows);
            // Ends the whole process from here, so Finish does not run and the hold time is
            // skipped.
            std::exit(1);
        }
        ::Sleep(static_cast<DWORD>(written_ * 7 % POLL_PERIOD_MS));
    }

    // Replaces only the bytes it writes: without a zero byte, the end of a longer earlier text
    // stays in the gate behind a shorter one.
    void Put(const std::string& text, bool zero)
    {
        // c_str() has a zero byte right after the text, so copying one byte more than size() stays
        // within the string.
        size_t size = text.size() + (zero ? 1 : 0);
        // A longer text is cut to the size of the gate, and its zero byte is then lost. Send
        // refuses such texts beforehand, except with --no-zero, where the cut applies.
        if (size > GATE_SIZE) size = GATE_SIZE;
        if (writing_.charMicroseconds < 0) {
            std::memcpy(region_.View(), text.c_str(), size);
        } else {
            // volatile makes the compiler carry out each store separately and in order; otherwise
            // it could merge them into one copy, and a reader would not see the text grow.
            volatile char* gate = region_.View();
            for (size_t i = 0; i < size; ++i) {
                // The pause comes before each character but the first, so the last one is not
                // followed by a delay.
                if (i > 0 && writing_.charMicroseconds > 0) PauseMicroseconds(writing_.charMicroseconds);
                gate[i] = text.c_str()[i];
            }
        }
    }

    Writing writing_;
    CorvaneList list_;
    CGateMapping region_;
    // Strikes, noise and sent texts, without heartbeats; it also sets the delay in
    // WaitUntilListed.
    unsigned long written_ = 0;
    unsigned long heartbeats_ = 0;
};

// Local time, with the time of day in seconds since midnight: 13:05:09 gives 47109.
ClockTime Now()
{
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour * 3600u + t.wMinute * 60u + t.wSecond};
}

// All options and texts are checked before the gate is opened, so a bad last text stops the
// command before the first one is written.
int Send(int argc, char** argv)
{
    Options options;
    std::string error;
    double interval = 1000;
    Writing writing;
    if (!ParseOptions(argc, argv, WithWriting({"--interval"}), WithWritingFlags({"--no-zero"}), options, error) ||
        !NumberOption(options, "--interval", 0, 3600000, interval, error) ||
        !WritingOptions(options, writing, error))
        return Fail(error);
    const bool zero = !HasFlag(options, "--no-zero");
    if (options.operands.empty()) return Fail("send needs at least one TEXT (see gate-feed --help)");
    for (const std::string& text : options.operands) {
        // Equality is refused as well, because the zero byte needs one place: the longest text
        // allowed is GATE_SIZE - 1 characters.
        if (zero && text.size() >= GATE_SIZE)
            return Fail("a text with its zero byte must fit the gate's " + std::to_string(GATE_SIZE) +
                        " bytes: \"" + text + "\" has " + std::to_string(text.size()));
    }
    Gate gate(writing);
    if (!gate.Open(error)) return Fail(error);
    for (size_t i = 0; i < options.operands.size(); ++i) {
        if (i > 0) ::Sleep(static_cast<DWORD>(interval));
        gate.Write(options.operands[i], zero);
    }
    gate.Finish();
    return 0;
}

int RunStorm(int argc, char** argv)
{
    Options options;
    std::string error;
    // Doubles because NumberOption fills doubles; whole numbers are cast where they are used. A
    // duration or count of 0 means no limit.
    double rate = 60, duration = 0, count = 0, seed = 1, heartbeat = 10;
    Writing writing;
    DetectorScatter scatter;
    if (!ParseOptions(argc, argv,
                      WithWriting({"--rate", "--duration", "--count", "--seed", "--heartbeat",
                                   "--distance-error", "--bearing-error", "--truth"}),
                      WithWritingFlags({}), options, error) ||
        !WritingOptions(options, writing, error) ||
        !NumberOption(options, "--distance-error", 0, 1, scatter.distanceFraction, error) ||
        !NumberOption(options, "--bearing-error", 0, 90, scatter.bearingDegrees, error) ||
        !NumberOption(options, "--rate", 1, 1200, rate, error) ||
        !NumberOption(options, "--duration", 0, 1e7, duration, error) ||
        !NumberOption(options, "--count", 0, 1e9, count, error) ||
        !NumberOption(options, "--seed", 0, 4294967295.0, seed, error) ||
        !NumberOption(options, "--heartbeat", 0.1, 86400, heartbeat, error))
        return Fail(error);
    if (!options.operands.empty()) return Fail("storm takes no operand: " + options.operands[0]);

    Storm storm(static_cast<uint32_t>(seed), rate, scatter);
    const std::string truth = TextOption(options, "--truth");
    // Written before the gate opens, so a path that cannot be written stops the command without a
    // record.
    if (!truth.empty() && !WriteTextFile(truth, TruthCsv(storm, Now())))
        return Fail("cannot write the truth file " + truth);
    Gate gate(writing);
    if (!gate.Open(error)) return Fail(error);
    // Taken after Open, which sleeps through the --wait seconds, so these count neither towards
    // --duration nor towards the storm's own time.
    const ULONGLONG start = ::GetTickCount64();
    // Due at once, so the first heartbeat goes out before the first strike.
    ULONGLONG nextHeartbeat = start;
    for (double written = 0; count == 0 || written < count; ++written) {
        const double elapsed = (::GetTickCount64() - start) / 1000.0;
        // Tested only between records: a long gap can carry the run past the duration, but no
        // strike is then written after it.
        if (duration > 0 && elapsed >= duration) break;
        if (::GetTickCount64() >= nextHeartbeat) {
            gate.WriteHeartbeat(GateText(storm.Heartbeat(Now())));
            // Counted from the time the heartbeat was due, not from now, so delays do not add up:
            // one due at 10000 ms but written at 10400 is followed by one due at 20000.
            nextHeartbeat += static_cast<ULONGLONG>(heartbeat * 1000);
            ::Sleep(MIN_RECORD_GAP_MS);
        }
        gate.Write(GateText(storm.NextStrike(Now(), elapsed)), true);
        // Short gaps are raised to the minimum, so at high rates the storm runs somewhat slower
        // than asked; 1200 a minute would need 50 ms on average.
        int gap = storm.NextGapMs();
        ::Sleep(static_cast<DWORD>(gap > MIN_RECORD_GAP_MS ? gap : MIN_RECORD_GAP_MS));
    }
    gate.Finish();
    return 0;
}

int Replay(int argc, char** argv)
{
    Options options;
    std::string error;
    // The usual spacing is only the default here; --min-gap can lower it, down to 0.
    double speed = 1, minGap = MIN_RECORD_GAP_MS;
    Writing writing;
    if (!ParseOptions(argc, argv, WithWriting({"--speed", "--min-gap"}), WithWritingFlags({}), options, error) ||
        !WritingOptions(options, writing, error) ||
        !NumberOption(options, "--speed", 0.001, 1e6, speed, error) ||
        !NumberOption(options, "--min-gap", 0, 60000, minGap, error))
        return Fail(error);
    if (options.operands.size() != 1) return Fail("replay needs one FILE.csv (see gate-feed --help)");

    // The whole log is read first: a bad line stops the replay before any record.
    std::vector<LoggedEvent> events;
    if (!ReadReplayLog(options.operands[0], events, error)) return Fail(error);
    Gate gate(writing);
    if (!gate.Open(error)) return Fail(error);
    // The log gives no sequence numbers, so the replay numbers its records afresh from 1.
    uint32_t sequence = 1;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0) {
            // Two strikes 90 seconds apart replay 1500 ms apart at speed 60. The comparison with
            // minGap is made before the cast to the unsigned DWORD, so a log whose times step
            // backwards gives the minimum and not a huge sleep.
            double gap = (events[i].secondsSinceEpochDay - events[i - 1].secondsSinceEpochDay) *
                         1000.0 / speed;
            ::Sleep(static_cast<DWORD>(gap > minGap ? gap : minGap));
        }
        GateRecord record = events[i].record;
        record.sequence = sequence++;
        gate.Write(GateText(record), true);
    }
    gate.Finish();
    return 0;
}

int RunSeason(int argc, char** argv)
{
    Options options;
    std::string error;
    SeasonOptions season;
    // Loaded from SeasonOptions, so the defaults for seed and days stay in that type alone.
    double seed = season.seed, days = season.days, speed = 3600;
    Writing writing;
    if (!ParseOptions(argc, argv,
                      WithWriting({"--seed", "--days", "--distance-error", "--bearing-error", "--speed", "--truth",
                                   "--logs"}),
                      WithWritingFlags({}), options, error) ||
        !WritingOptions(options, writing, error) ||
        !NumberOption(options, "--seed", 0, 4294967295.0, seed, error) ||
        !NumberOption(options, "--days", 1, 366, days, error) ||
        !NumberOption(options, "--distance-error", 0, 1, season.distanceScatter, error) ||
        !NumberOption(options, "--bearing-error", 0, 90, season.bearingScatterDeg, error) ||
        !NumberOption(options, "--speed", 0.001, 1e7, speed, error))
        return Fail(error);
    if (!options.operands.empty()) return Fail("season takes no operand: " + options.operands[0]);
    const std::string truth = TextOption(options, "--truth"), logs = TextOption(options, "--logs");
    // The two are equal when both directories are given or neither is, so exactly one has to be
    // named.
    if (truth.empty() == logs.empty()) return Fail("season needs --truth DIR or --logs DIR (see gate-feed --help)");
    season.seed = static_cast<uint32_t>(seed);
    // A fraction is dropped: 2.9 days become 2.
    season.days = static_cast<int>(days);
    const Season made = MakeSeason(season);
    // This route returns before a Gate exists, so --speed and the writing options are checked but
    // change nothing.
    if (!logs.empty()) {
        if (!WriteSeasonLogs(made, logs, error)) return Fail(error);
        std::printf("gate-feed: %zu records of %d days written to %s\n", made.strikes.size(), season.days, logs.c_str());
        return 0;
    }
    if (!WriteSeasonTruth(made, truth, error)) return Fail(error);
    Gate gate(writing);
    if (!gate.Open(error)) return Fail(error);
    for (size_t i = 0; i < made.strikes.size(); ++i) {
        if (i > 0) {
            // At the default speed of 3600, strikes 72 seconds apart come to 20 ms and are raised
            // to the minimum of 40, so dense parts of a season play slower than the factor says.
            const double gap = (made.strikes[i].time - made.strikes[i - 1].time) * 1000.0 / speed;
            ::Sleep(static_cast<DWORD>(gap > MIN_RECORD_GAP_MS ? gap : MIN_RECORD_GAP_MS));
        }
        gate.Write(GateText(made.strikes[i].record), true);
    }
    gate.Finish();
    return 0;
}

} // namespace

// Picks the command from the first argument and leaves the rest to its function. The exit status
// is 0 on success and 2 when a command is refused.
int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // The comma operator discards printf's character count so that the exit status is 0.
    if (command == "--version") return std::printf("gate-feed %s\n", CORVANE_VERSION), 0;
    if (command == "send") return Send(argc, argv);
    if (command == "storm") return RunStorm(argc, argv);
    if (command == "replay") return Replay(argc, argv);
    if (command == "season") return RunSeason(argc, argv);
    return Fail((command.empty() ? "no command given" : "unknown command " + command) +
                " (see gate-feed --help)");
}
