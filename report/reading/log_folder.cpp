/*
 * Expands one input into log paths, added to files only once the whole directory has been read, so
 * a failure leaves files as it was.
 */
#include "report/reading/log_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "log/log_name.h"
#include "report/base/file_names.h"

namespace fs = std::filesystem;

bool ListLogs(const std::string& input, std::vector<std::string>& files, std::string& error)
{
    std::error_code failed;
    const fs::path directory = PathOf(input);
    // A path that does not exist also goes this way, and fails only when the log is opened.
    if (!fs::is_directory(directory, failed)) {
        files.push_back(input);
        return true;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(directory, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = TextOf(it->path().filename());
        if (HasLogShape(name) && it->is_regular_file(failed)) found.push_back(TextOf(directory / it->path().filename()));
    }
    if (failed) {
        error = "cannot read the directory " + input;
        return false;
    }
    if (found.empty()) {
        error = input + ": no Corvane logs (L*.csv) in this directory";
        return false;
    }
    // Directory iteration has no set order, so sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}
