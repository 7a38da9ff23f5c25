// The logs an input names: a log itself, or a folder of them.
#pragma once

#include <string>
#include <vector>

// The logs an input stands for: itself, or a directory's L*.csv files by name.
bool ListLogs(const std::string& input, std::vector<std::string>& files, std::string& error);
