/*
 * Reads the inputs' log files one after another, turns each event into a strike in kilometres and
 * leaves all strikes in one list by time. The file's name tells whether its distances are miles.
 * The first error ends the load; logs.strikes may by then hold the strikes of files already read,
 * while logs.files is set only on success.
 */
#include "report/strikes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "gate/gate_record.h"
#include "log/csv_reader.h"

namespace fs = std::filesystem;

namespace {

// The kilometres per mile that the mile logs were converted with.
constexpr double KM_PER_MILE = 1 / MILE_FACTOR;

bool IsLogName(const std::string& name)
{
    // The length is tested first, which keeps name[0] and the subtraction in range. "L.csv" has
    // five characters and is refused.
    return name.size() > 5 && name[0] == 'L' && name.compare(name.size() - 4, 4, ".csv") == 0;
}

} // namespace

Strike StrikeFromEvent(const StrikeEvent& e, bool miles)
{
    // The sign is the second character: a label such as " +CG" opens with a blank.
    const bool positive = e.label[1] == '+';
    StrikeType type = StrikeType::Noise;
    if (e.kind == StrikeKind::CloudToGround) type = positive ? StrikeType::PositiveCG : StrikeType::NegativeCG;
    if (e.kind == StrikeKind::IntraCloud) type = positive ? StrikeType::PositiveIC : StrikeType::NegativeIC;
    const float distance = miles ? static_cast<float>(e.distance * KM_PER_MILE) : e.distance;
    return {LogTimeSeconds(e), e.direction, distance, type};
}

const char* TypeLabel(StrikeType type)
{
    static const char* const LABELS[] = {"+CG", "-CG", "+IC", "-IC", "noise"};
    // The labels stand in the order of StrikeType, so a new type needs its label at the same
    // place.
    return LABELS[static_cast<int>(type)];
}

bool ListLogs(const std::string& input, std::vector<std::string>& files, std::string& error)
{
    std::error_code failed;
    if (!fs::is_directory(input, failed)) {
        // A path that does not exist lands here too; it is listed as a file, and reading it brings
        // the error.
        files.push_back(input);
        return true;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(input, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        if (IsLogName(name) && it->is_regular_file(failed)) found.push_back((fs::path(input) / name).string());
    }
    if (failed) {
        error = "cannot read the directory " + input;
        return false;
    }
    if (found.empty()) {
        error = input + ": no Corvane logs (L*.csv) in this directory";
        return false;
    }
    // Directories are walked in no set order; sorted names make each run read alike.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

bool LoadLogs(const std::vector<std::string>& inputs, LoadedLogs& logs, std::string& error)
{
    std::vector<std::string> files;
    for (const std::string& input : inputs)
        if (!ListLogs(input, files, error)) return false;
    std::vector<StrikeEvent> events;
    for (const std::string& file : files) {
        events.clear();
        if (!ReadCsvLog(file, events, error)) return false;
        if (events.empty()) {
            error = file + ": the log is empty";
            return false;
        }
        const bool miles = IsMileLogName(file);
        for (const StrikeEvent& event : events) logs.strikes.push_back(StrikeFromEvent(event, miles));
    }
    // Only times are compared, and the sort is stable: strikes of the same second stay in the
    // order read.
    const auto earlier = [](const Strike& a, const Strike& b) { return a.time < b.time; };
    if (!std::is_sorted(logs.strikes.begin(), logs.strikes.end(), earlier))
        std::stable_sort(logs.strikes.begin(), logs.strikes.end(), earlier);
    logs.files = files;
    return true;
}
