/*
 * Formats a record in a local buffer and returns it as a string.
 */
#include "tools/gate_feed/gate_text.h"

std::string GateText(const GateRecord& r)
{
    char text[GATE_TEXT_SIZE];
    FormatGateText(r, text);
    return text;
}
