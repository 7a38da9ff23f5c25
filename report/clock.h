// The computer's clock as the logs count time: local time, seconds as LogTimeSeconds.
#pragma once

#include <cstdint>

int64_t ClockSeconds();
