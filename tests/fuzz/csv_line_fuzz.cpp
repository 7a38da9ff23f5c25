// A line the log reader accepts is exactly the line Corvane writes for the
// event it reads: formatting that event must give the same bytes back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/csv_log.h"
#include "log/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    StrikeEvent event{};
    if (!ParseCsvLine(line, event)) return 0;
    char again[CSV_LINE_SIZE];
    FormatCsvLine(event, again);
    if (std::string(line) + "\n" != again) {
        std::fprintf(stderr, "read \"%.*s\" but it formats as \"%s\"\n", static_cast<int>(size),
                     line.data(), again);
        std::abort();
    }
    return 0;
}
