// File names as the report handles them: UTF-8 text everywhere inside, the
// system's own (wide, on Windows) names only where a file is opened.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

std::filesystem::path PathOf(const std::string& utf8);
std::string TextOf(const std::filesystem::path& path);
// fopen of a UTF-8 name.
FILE* OpenFile(const std::string& utf8, const char* mode);
// The command line's arguments as UTF-8, whatever the system's code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);
