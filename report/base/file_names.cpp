/*
 * Carries names between UTF-8 strings and filesystem paths by way of char8_t text, which a path
 * reads as UTF-8 whatever the code page.
 */
#include "report/base/file_names.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

FILE* OpenFile(const std::string& utf8, const char* mode)
{
#ifdef _WIN32
    // Widened character by character, which suits plain ASCII modes such as "rb".
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(PathOf(utf8).c_str(), wideMode.c_str());
#else
    return std::fopen(utf8.c_str(), mode);
#endif
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc, (void)argv;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(TextOf(std::filesystem::path(wide[i])));
    // The list is one block, freed once after its texts are copied.
    if (wide != nullptr) ::LocalFree(wide);
    return args;
#else
    // Skips the program's name, unless argc is 0 and there is none.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}
