// The computer's clock as the logs count time: local time, seconds as LogTimeSeconds.
#pragma once

#include <cstdint>

#include "gate/gate_record.h"

// Now, by the local clock, as an event's date and time of day.
StrikeEvent ClockEvent();
int64_t ClockSeconds();
