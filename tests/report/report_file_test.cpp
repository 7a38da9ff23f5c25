#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "log/csv_log.h"
#include "report/launch.h"
#include "report/report_file.h"
#include "work_dir.h"

namespace {

TEST(ReportFile, ANewReportReplacesTheOldOneWhole)
{
    TempWorkDir dir;
    std::string error;
    ASSERT_TRUE(ReplaceFileWith("report.html", "first", error)) << error;
    ASSERT_TRUE(ReplaceFileWith("report.html", "second, longer", error)) << error;
    EXPECT_EQ(ReadFileBytes("report.html"), "second, longer");
    EXPECT_FALSE(std::filesystem::exists("report.html.tmp"));
}

TEST(ReportFile, AFailedWriteLeavesTheOldReportAndNoTemporaryFile)
{
    TempWorkDir dir;
    std::string error;
    ASSERT_TRUE(ReplaceFileWith("report.html", "old", error)) << error;
    // A directory where the report should go cannot be replaced by a file.
    std::filesystem::create_directory("taken.html");
    EXPECT_FALSE(ReplaceFileWith("taken.html", "new", error));
    EXPECT_EQ(error, "cannot write taken.html");
    EXPECT_TRUE(std::filesystem::is_directory("taken.html"));
    EXPECT_FALSE(std::filesystem::exists("taken.html.tmp"));
    EXPECT_FALSE(ReplaceFileWith("missing/report.html", "new", error));
    EXPECT_EQ(ReadFileBytes("report.html"), "old");
}

// A double-click reports on today's log: the kilometre one, or the mile one
// when only that exists.
TEST(Launch, TodaysLogIsNamedAsCorvaneNamesIt)
{
    TempWorkDir dir;
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    StrikeEvent today{};
    today.year = static_cast<uint32_t>(local->tm_year + 1900);
    today.month = static_cast<uint32_t>(local->tm_mon + 1);
    today.day = static_cast<uint32_t>(local->tm_mday);
    char km[CSV_NAME_SIZE], miles[CSV_NAME_SIZE];
    FormatCsvFileName(today, 0, km);
    FormatCsvFileName(today, 1, miles);
    EXPECT_EQ(TodaysLogName(), km) << "before Corvane has logged anything";
    WriteFileBytes(miles, "");
    EXPECT_EQ(TodaysLogName(), miles);
    WriteFileBytes(km, "");
    EXPECT_EQ(TodaysLogName(), km);
    EXPECT_FALSE(StartedFromExplorer()) << "a test runs in a terminal's console";
}

} // namespace
