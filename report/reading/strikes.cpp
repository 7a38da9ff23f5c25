/*
 * Turns a log's event into the report's strike, folding its kind and polarity into one type and
 * bringing a mile log's distance back to kilometres.
 */
#include "report/reading/strikes.h"

#include "gate/gate_record.h"
#include "log/calendar.h"

namespace {

// The kilometres per mile that the mile logs were converted with.
constexpr double KM_PER_MILE = 1 / MILE_FACTOR;

} // namespace

Strike StrikeFromEvent(const StrikeEvent& e, bool miles)
{
    const bool positive = PolarityOfLabel(e.label) == 0;
    // Stays Noise for a kind that is neither of the two below, whatever its label.
    StrikeType type = StrikeType::Noise;
    if (e.kind == StrikeKind::CloudToGround) type = positive ? StrikeType::PositiveCG : StrikeType::NegativeCG;
    if (e.kind == StrikeKind::IntraCloud) type = positive ? StrikeType::PositiveIC : StrikeType::NegativeIC;
    const float distance = miles ? static_cast<float>(e.distance * KM_PER_MILE) : e.distance;
    return {LogTimeSeconds(e), e.direction, distance, type};
}

const char* TypeLabel(StrikeType type)
{
    // In the order of StrikeType's values, which are the index.
    static const char* const LABELS[] = {"+CG", "-CG", "+IC", "-IC", "noise"};
    return LABELS[static_cast<int>(type)];
}
