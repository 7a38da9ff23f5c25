#include "report/reading/strikes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "gate/gate_record.h"
#include "log/calendar.h"
#include "log/log_name.h"
#include "report/base/file_names.h"

namespace fs = std::filesystem;

namespace {

// The kilometres per mile that the mile logs were converted with.
constexpr double KM_PER_MILE = 1 / MILE_FACTOR;

} // namespace

Strike StrikeFromEvent(const StrikeEvent& e, bool miles)
{
    const bool positive = PolarityOfLabel(e.label) == 0;
    StrikeType type = StrikeType::Noise;
    if (e.kind == StrikeKind::CloudToGround) type = positive ? StrikeType::PositiveCG : StrikeType::NegativeCG;
    if (e.kind == StrikeKind::IntraCloud) type = positive ? StrikeType::PositiveIC : StrikeType::NegativeIC;
    const float distance = miles ? static_cast<float>(e.distance * KM_PER_MILE) : e.distance;
    return {LogTimeSeconds(e), e.direction, distance, type};
}

const char* TypeLabel(StrikeType type)
{
    static const char* const LABELS[] = {"+CG", "-CG", "+IC", "-IC", "noise"};
    return LABELS[static_cast<int>(type)];
}

bool ListLogs(const std::string& input, std::vector<std::string>& files, std::string& error)
{
    std::error_code failed;
    const fs::path directory = PathOf(input);
    if (!fs::is_directory(directory, failed)) {
        files.push_back(input);
        return true;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(directory, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = TextOf(it->path().filename());
        if (HasLogShape(name) && it->is_regular_file(failed)) found.push_back(TextOf(directory / it->path().filename()));
    }
    if (failed) {
        error = "cannot read the directory " + input;
        return false;
    }
    if (found.empty()) {
        error = input + ": no Corvane logs (L*.csv) in this directory";
        return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}
