/*
 * Turns the command line into a filled ReportOptions or a single error message. ParseReportOptions
 * walks the arguments in order and hands each option to its row in OPTION_TABLE, whose setter
 * parses and stores the value; other arguments become inputs. CheckTogether runs after the walk,
 * since an option may come before the one it depends on. WarningSettingsOf and SessionSettingsOf
 * then turn the result into settings for the later stages. In durations, distances and the watch
 * interval zero stands for "not given", which is why their parsers refuse it.
 */
#include "report/program/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "log/calendar.h"

// WarningSettingsOf leaves a setting that was not given at the default of WarningSettings, so the
// warning defaults named in this text have to be kept in step with that type by hand.
const char* const REPORT_USAGE =
    "usage: corvane-report [options] FILE|DIR...\n"
    "\n"
    "Reads Corvane's daily logs (a directory: its L*.csv files) and writes one\n"
    "self-contained HTML report: a radar of the strikes by bearing and distance,\n"
    "the strike rate and the nearest strike over time, counts per type, and each\n"
    "storm cell's track: where it is, where it moves, how close it comes, when.\n"
    "\n"
    "  --out FILE          the report (default corvane-report.html; with --json,\n"
    "                      standard output); - is standard output. Never a log:\n"
    "                      an input or any L*.csv is refused\n"
    "  --last DURATION     only the last DURATION up to the newest strike (under\n"
    "                      --watch, up to now): 90m, 2h, 1h30m, 1d\n"
    "  --from TIME         only from TIME on, and\n"
    "  --to TIME           up to TIME: 2026-06-05 17:30, 2026-06-05T17:30:00,\n"
    "                      2026-06-05, or 17:30: on --from's day after --from,\n"
    "                      else on the newest strike's day\n"
    "  --miles             distances and speeds in miles\n"
    "  --json              the same figures as JSON (in km: not with --miles),\n"
    "                      no HTML\n"
    "  --strict            refuse the logs at the first line that is not a\n"
    "                      Corvane log's or cannot be true (by default such\n"
    "                      lines are left out, counted and named)\n"
    "  --watch SECONDS     keep running: look at the logs every SECONDS and write\n"
    "                      the report anew when one changes or the warning is\n"
    "                      due to change; the page reloads itself at the same\n"
    "                      interval; with --json, the JSON file (--out FILE)\n"
    "                      is written anew at each update\n"
    "  --now TIME          the report as of TIME (as --to), the strikes after it\n"
    "                      left out; with --watch the clock starts at TIME.\n"
    "                      Default the clock's time; a past span is as of its\n"
    "                      end, and a one-off report of logs more than a day\n"
    "                      old a replay as of their newest strike\n"
    "  --warning-distance D  lightning within D, or a cell forecast there within\n"
    "                      minutes, warns (default 10 km, 6 mi)\n"
    "  --caution-distance D  lightning within D cautions (default 30 km, 19 mi)\n"
    "  --lead-time DURATION  a cell forecast within the warning distance this soon\n"
    "                      cautions (default 30m)\n"
    "  --clear-time DURATION  the all clear after this long with nothing at\n"
    "                      warning level (default 30m)\n"
    "  --full-clear        the all clear only after the clear time, never\n"
    "                      sooner when the cell that made the threat is seen\n"
    "                      moving away\n"
    "  --alarm-command CMD with --watch: run CMD at each change of the warning's\n"
    "                      state, with CORVANE_STATE, CORVANE_PREVIOUS_STATE,\n"
    "                      CORVANE_REASON, CORVANE_AT, CORVANE_SINCE,\n"
    "                      CORVANE_ALL_CLEAR_AT and CORVANE_NEAREST_KM set\n"
    "  --alarm-log FILE    with --watch: append a CSV line to FILE at each change\n"
    "  --serve [ADDRESS:]PORT  with the watch (every second unless --watch says\n"
    "                      otherwise): serve the live report over HTTP at\n"
    "                      ADDRESS (default 127.0.0.1, this computer only;\n"
    "                      0.0.0.0 lets the network in): / the page, updated in\n"
    "                      place, /report.json the figures of --json, /events\n"
    "                      server-sent events at each new report and each\n"
    "                      change of the warning's state. The file is written\n"
    "                      only when --out is given. Port 0: a free one\n"
    "  --timings           how long reading, grouping and writing took, on\n"
    "                      standard error\n"
    "  --help, --version\n"
    "\n"
    "Times are those of the logs (the detector host's clock).\n"
    "\n"
    "Exit codes: 0 the report was written; 1 it could not be written (the\n"
    "message says why; an old report stays as it was); 2 bad input or options:\n"
    "a missing or unreadable log, a file with no Corvane line at all, no strike\n"
    "in the span, an --out that would overwrite a log, a bad line with --strict.\n";

namespace {

// Adds up pairs of a number and a unit: "1h30m" is 3600 + 1800 = 5400. Pairs may come in any order
// and a unit may repeat. Empty text adds up to 0 and is refused at the end. After a failure
// seconds may hold a partial sum, so only the result tells whether it can be used.
bool ParseDuration(const std::string& text, int64_t& seconds)
{
    seconds = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t digits = 0;
        int64_t number = 0;
        // Nine digits at most keep number small enough that even 999999999 days fit in 64 bits as
        // seconds. A tenth digit is then taken for the unit and refused.
        while (i + digits < text.size() && text[i + digits] >= '0' && text[i + digits] <= '9' && digits < 9)
            number = number * 10 + (text[i + digits++] - '0');
        // Each number needs its unit, so "90" or the end of "1h30" fails here, before text is read
        // past its last character.
        if (digits == 0 || i + digits >= text.size()) return false;
        const char unit = text[i + digits];
        const int64_t scale = unit == 's' ? 1 : unit == 'm' ? MINUTE_SECONDS : unit == 'h' ? HOUR_SECONDS : unit == 'd' ? DAY_SECONDS : 0;
        if (scale == 0) return false;
        seconds += number * scale;
        i += digits + 1;
    }
    return seconds > 0;
}

// "2026-06-05", "2026-06-05 17:30[:00]", "2026-06-05T17:30[:00]" or "17:30[:00]".
bool ParseTime(const std::string& text, GivenTime& time)
{
    unsigned year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    char separator = 0;
    int used = 0;
    time = {};
    time.given = true;
    // Asking for exactly 10 characters insists on two-digit months and days. "2026-6-5" gives
    // three fields but ends at 8, so it falls to the time-of-day branch, which refuses it for want
    // of a colon.
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u%n", &year, &month, &day, &used) == 3 && used == 10) {
        time.hasDate = true;
        const std::string rest = text.substr(10);
        if (!rest.empty()) {
            used = 0;
            // The first %n is overwritten by the second when seconds are there: " 17:30" gives 3
            // fields and 6 characters, " 17:30:00" gives 4 and 9. Comparing used with the length
            // refuses anything left over, such as a lone colon at the end. %c takes any character,
            // so the separator is checked separately.
            const int fields = std::sscanf(rest.c_str(), "%c%2u:%2u%n:%2u%n", &separator, &hours, &minutes,
                                           &used, &seconds, &used);
            if (fields < 3 || (separator != ' ' && separator != 'T') || static_cast<size_t>(used) != rest.size())
                return false;
        }
        // The date has to be a real one before LogTimeSeconds counts from it. With no time after
        // the date the hours, minutes and seconds are still zero, which means midnight.
        if (!IsCalendarDate(year, month, day)) return false;
        StrikeEvent date{};
        date.year = year, date.month = month, date.day = day;
        date.hours = hours, date.minutes = minutes, date.seconds = seconds;
        time.seconds = LogTimeSeconds(date);
    } else {
        used = 0;
        const int fields = std::sscanf(text.c_str(), "%2u:%2u%n:%2u%n", &hours, &minutes, &used, &seconds, &used);
        if (fields < 2 || static_cast<size_t>(used) != text.size()) return false;
        // With no date these are seconds since midnight, 63000 for 17:30, and hasDate stays false
        // to say that the day is still open.
        time.seconds = hours * 3600 + minutes * 60 + seconds;
    }
    // One range check serves both forms. It comes after time has been filled, so a caller may use
    // time only when the result is true.
    return hours < 24 && minutes < 60 && seconds < 60;
}

// "8080", "0.0.0.0:8080" or "[::1]:8080"; the address is checked when bound.
bool ParseServeAddress(const std::string& text, std::string& address, unsigned short& port)
{
    // The last colon is the one before the port, because an IPv6 address has colons of its own:
    // "[::1]:8080" splits into "[::1]" and "8080", and the brackets are then taken off. With no
    // colon the address keeps the value it had, while ":8080" is refused for its empty address.
    const size_t colon = text.rfind(':');
    std::string digits = text;
    if (colon != std::string::npos) {
        address = text.substr(0, colon);
        digits = text.substr(colon + 1);
        if (address.size() > 2 && address.front() == '[' && address.back() == ']')
            address = address.substr(1, address.size() - 2);
        if (address.empty()) return false;
    }
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    // strtol accepts a sign and reads empty text as 0, so both are refused by hand. A number too
    // large for long comes back as its largest value and fails the limit of 65535. Port 0 passes,
    // as the usage text promises a free port for it.
    if (digits.empty() || *end != '\0' || digits[0] == '-' || digits[0] == '+' || number > 65535) return false;
    port = static_cast<unsigned short>(number);
    return true;
}

} // namespace

namespace {

using Text = const std::string&;

bool Fail(std::string& error, const std::string& message)
{
    // The result is false whatever the message, so a check can set the error and refuse in one
    // return statement.
    error = message;
    return false;
}

bool SetTime(GivenTime& time, Text name, Text text, std::string& error)
{
    if (ParseTime(text, time)) return true;
    return Fail(error, name + " wants a time such as 2026-06-05 17:30 or 17:30, not \"" + text + "\"");
}

bool SetDistance(double& distance, Text name, Text text, std::string& error)
{
    char* end = nullptr;
    // Stores the number as typed, in miles or kilometres. --miles may still follow on the command
    // line, so the conversion waits for WarningSettingsOf.
    distance = std::strtod(text.c_str(), &end);
    if (!text.empty() && *end == '\0' && distance >= 1 && distance <= 500) return true;
    return Fail(error, name + " wants a distance from 1 to 500, not \"" + text + "\"");
}

// One line an option: its name, whether it takes a value, and what it sets.
struct OptionRow {
    const char* name;
    bool takesValue;
    // Returns false only with error set. name is the option without any "=value", for use in
    // messages, and text is empty for an option that takes no value.
    bool (*set)(ReportOptions& o, Text name, Text text, std::string& error);
};

// Setters run in the order of the arguments and cannot know what follows, so a rule that involves
// two options belongs in CheckTogether. A flag's setter returns the true it has just assigned,
// which also reports success.
const OptionRow OPTION_TABLE[] = {
    {"--help", false, [](ReportOptions& o, Text, Text, std::string&) { return o.help = true; }},
    {"-h", false, [](ReportOptions& o, Text, Text, std::string&) { return o.help = true; }},
    {"--version", false, [](ReportOptions& o, Text, Text, std::string&) { return o.version = true; }},
    {"--miles", false, [](ReportOptions& o, Text, Text, std::string&) { return o.miles = true; }},
    {"--json", false, [](ReportOptions& o, Text, Text, std::string&) { return o.json = true; }},
    {"--strict", false, [](ReportOptions& o, Text, Text, std::string&) { return o.strict = true; }},
    {"--timings", false, [](ReportOptions& o, Text, Text, std::string&) { return o.timings = true; }},
    {"--full-clear", false, [](ReportOptions& o, Text, Text, std::string&) { return o.fullClear = true; }},
    {"--out", true,
     [](ReportOptions& o, Text, Text text, std::string& error) {
         if (text.empty()) return Fail(error, "--out needs a file name");
         o.out = text;
         // Remembers that the file was named by the user, since the default in out cannot show it.
         // CheckTogether needs this to choose where --json goes.
         return o.outGiven = true;
     }},
    {"--last", true,
     [](ReportOptions& o, Text, Text text, std::string& error) {
         if (ParseDuration(text, o.span.lastSeconds)) return true;
         return Fail(error, "--last wants a duration such as 90m, 2h or 1h30m, not \"" + text + "\"");
     }},
    {"--from", true, [](ReportOptions& o, Text name, Text text, std::string& error) {
         return SetTime(o.span.from, name, text, error);
     }},
    {"--to", true,
     [](ReportOptions& o, Text name, Text text, std::string& error) {
         if (!SetTime(o.span.to, name, text, error)) return false;
         // Only a date alone is 10 characters long; a time alone has at most 8 and a date with a
         // time at least 16. Adding 86399 moves midnight to 23:59:59, so "--to 2026-06-05" takes
         // in the whole day. --from needs no such step, as midnight is already the start of its
         // day.
         if (text.size() == 10) o.span.to.seconds += 86399; // to the end of that day
         return true;
     }},
    {"--now", true, [](ReportOptions& o, Text name, Text text, std::string& error) {
         return SetTime(o.span.now, name, text, error);
     }},
    {"--warning-distance", true, [](ReportOptions& o, Text name, Text text, std::string& error) {
         return SetDistance(o.warningDistance, name, text, error);
     }},
    {"--caution-distance", true, [](ReportOptions& o, Text name, Text text, std::string& error) {
         return SetDistance(o.cautionDistance, name, text, error);
     }},
    {"--lead-time", true,
     [](ReportOptions& o, Text name, Text text, std::string& error) {
         if (ParseDuration(text, o.leadSeconds)) return true;
         return Fail(error, name + " wants a duration such as 30m or 1h, not \"" + text + "\"");
     }},
    {"--clear-time", true,
     [](ReportOptions& o, Text name, Text text, std::string& error) {
         if (ParseDuration(text, o.clearSeconds)) return true;
         return Fail(error, name + " wants a duration such as 30m or 1h, not \"" + text + "\"");
     }},
    {"--alarm-command", true, [](ReportOptions& o, Text, Text text, std::string&) { return o.alarmCommand = text, true; }},
    {"--alarm-log", true, [](ReportOptions& o, Text, Text text, std::string&) { return o.alarmLog = text, true; }},
    {"--serve", true,
     [](ReportOptions& o, Text, Text text, std::string& error) {
         o.serve = true;
         if (ParseServeAddress(text, o.serveAddress, o.servePort)) return true;
         return Fail(error, "--serve wants [ADDRESS:]PORT such as 8080 or 0.0.0.0:8080, not \"" + text + "\"");
     }},
    {"--watch", true,
     [](ReportOptions& o, Text, Text text, std::string& error) {
         char* end = nullptr;
         o.watchSeconds = std::strtod(text.c_str(), &end);
         // The lower limit keeps a given interval above zero, because zero elsewhere means that
         // nothing is watched.
         if (!text.empty() && *end == '\0' && o.watchSeconds >= 0.2 && o.watchSeconds <= 3600) return true;
         return Fail(error, "--watch wants seconds from 0.2 to 3600, not \"" + text + "\"");
     }},
};

const OptionRow* FindOption(Text name)
{
    for (const OptionRow& row : OPTION_TABLE)
        if (name == row.name) return &row;
    // Not an error yet: ParseReportOptions decides from the dash whether the argument is an
    // unknown option or a log.
    return nullptr;
}

// What the options cannot be together, and what one implies of another.
bool CheckTogether(ReportOptions& o, std::string& error)
{
    if (o.span.lastSeconds > 0 && o.span.from.given) return Fail(error, "--last and --from cannot be given together");
    if (o.serve && o.json) return Fail(error, "--serve gives the JSON at /report.json; leave out --json");
    // Has to come before the checks that read watchSeconds. With it, "--serve 8080 --alarm-log
    // FILE" passes the check that the alarm options need a watch.
    if (o.serve && o.watchSeconds <= 0) o.watchSeconds = 1;
    if (o.json && o.watchSeconds > 0 && !o.outGiven)
        return Fail(error, "--json with --watch writes the JSON file anew at each update: name it with --out FILE");
    if (o.json && o.miles)
        return Fail(error, "--json always gives kilometres (its fields end in _km); leave out --miles");
    // Comes after the check of --json with --watch, which by then has refused an unnamed file with
    // a message of its own. Earlier, this default would make the next check answer with advice
    // about "--out -" that the user never typed.
    if (o.json && !o.outGiven) o.out = std::string(STANDARD_OUTPUT);
    if (o.watchSeconds > 0 && o.out == STANDARD_OUTPUT)
        return Fail(error, "--watch writes a file again and again: --out - cannot be watched");
    if (o.inputs.empty()) return Fail(error, "no log given (see corvane-report --help)");
    if ((!o.alarmCommand.empty() || !o.alarmLog.empty()) && o.watchSeconds <= 0)
        return Fail(error, "--alarm-command and --alarm-log need --watch");
    // Both were typed in the same unit, so they compare without conversion. When only one is
    // given, WarningSettingsOf settles the order against the default of the other.
    if (o.warningDistance > 0 && o.cautionDistance > 0 && o.cautionDistance < o.warningDistance)
        return Fail(error, "--caution-distance cannot be less than --warning-distance");
    return true;
}

} // namespace

// Options and logs may be mixed in any order. The first error ends the walk and leaves o partly
// filled, so o is of use only when the result is true.
bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& o, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inline_;
        // Splits at the first equals sign, so "--out=a=b" gives the value "a=b". Only arguments
        // that begin with two dashes are split, which keeps a log name containing an equals sign
        // whole. The optional tells "--out=", a value that is empty, from "--out" with its value
        // in the next argument.
        if (const size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos)
            inline_ = arg.substr(equals + 1), arg.resize(equals);
        // Everything after a bare "--" is a log, which lets a file name begin with a dash.
        if (arg == "--") {
            o.inputs.insert(o.inputs.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        const OptionRow* row = FindOption(arg);
        // A lone "-" is not taken for an option and goes on to the inputs.
        if (row == nullptr && (arg.rfind("--", 0) == 0 || (arg.size() > 1 && arg[0] == '-')))
            return Fail(error, "unknown option " + arg + " (see corvane-report --help)");
        if (row == nullptr) {
            o.inputs.push_back(arg);
            continue;
        }
        if (!row->takesValue && inline_) return Fail(error, "option " + arg + " takes no value");
        if (row->takesValue && !inline_ && i + 1 >= args.size()) return Fail(error, "option " + arg + " needs a value");
        // The next argument is taken as it stands, even with a dash in front, so that "--out -"
        // works. Moving i on keeps it from being read again as an option or a log; the check above
        // makes sure that it exists.
        const std::string text = !row->takesValue ? std::string() : inline_ ? *inline_ : args[++i];
        if (!row->set(o, arg, text, error)) return false;
    }
    // Skips the combined checks, which would otherwise refuse "--help" for having no log.
    if (o.help || o.version) return true;
    return CheckTogether(o, error);
}

// Overrides only the settings that were given. The last step raises the caution distance to the
// warning one whichever of them was given: "--warning-distance 40" alone, against the default
// caution of 30 km, makes both 40.
WarningSettings WarningSettingsOf(const ReportOptions& o)
{
    WarningSettings settings;
    // Dividing by MILE_FACTOR turns miles into kilometres, so a distance of 10 with --miles
    // becomes about 16.1 km.
    const double kmPerUnit = o.miles ? 1 / MILE_FACTOR : 1;
    if (o.warningDistance > 0) settings.warningKm = o.warningDistance * kmPerUnit;
    if (o.cautionDistance > 0) settings.cautionKm = o.cautionDistance * kmPerUnit;
    if (o.leadSeconds > 0) settings.leadSeconds = o.leadSeconds;
    if (o.clearSeconds > 0) settings.clearSeconds = o.clearSeconds;
    settings.earlyClear = !o.fullClear;
    // A caution distance given below the default warning one keeps the order.
    if (settings.cautionKm < settings.warningKm) settings.cautionKm = settings.warningKm;
    return settings;
}

SessionSettings SessionSettingsOf(const ReportOptions& o)
{
    // The last value tells the session whether the logs are watched. It relies on CheckTogether
    // having set an interval for --serve, so this may be called only after parsing has succeeded.
    return {o.span, WarningSettingsOf(o), o.watchSeconds > 0};
}
