#include "gate/poll_cycle.h"

void CopyGateText(const volatile char* gate, char (&scratch)[GATE_SCRATCH_SIZE])
{
    std::size_t length = 0;
    // The host may rewrite the region at any moment: each byte is read once.
    while (gate != nullptr && length < GATE_SIZE) {
        char byte = gate[length];
        if (byte == '\0') break;
        scratch[length++] = byte;
    }
    scratch[length] = '\0';
}
