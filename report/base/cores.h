// How many threads the report's work may use at once.
#pragma once

#include <cstddef>

// The cores this process may run on (one pinned to two cores has two), not
// the machine's: a thread more than that holds a heap of its own and runs no faster.
size_t UsableCores();
