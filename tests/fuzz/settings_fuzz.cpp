// Any bytes in corvane.ini: loading takes what fits, and whatever it took is
// saved and loads back as the same ten values. Run it in a scratch directory:
// it writes corvane.ini where it stands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(SETTINGS_FILE_NAME, "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // Fields the file does not reach keep this start, and must save and load too.
    const int unread = -2147483647;
    settings = Settings{unread, unread, unread, unread, unread, unread, unread, unread, unread, unread};
    LoadSettings();
    const Settings loaded = settings;
    SaveSettings();
    settings = Settings{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    LoadSettings();
    if (std::memcmp(&loaded, &settings, sizeof settings) != 0) std::abort();
    return 0;
}
