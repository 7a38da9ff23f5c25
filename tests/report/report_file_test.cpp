#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "report/program/launch.h"
#include "report/render/report_file.h"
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
    EXPECT_EQ(error.rfind("cannot write taken.html: ", 0), 0u) << error; // the final name and a reason
    EXPECT_TRUE(std::filesystem::is_directory("taken.html"));
    EXPECT_FALSE(std::filesystem::exists("taken.html.tmp"));
    EXPECT_FALSE(ReplaceFileWith("missing/report.html", "new", error));
    EXPECT_EQ(error, "cannot write missing/report.html: " + std::string(std::strerror(ENOENT)));
    EXPECT_EQ(ReadFileBytes("report.html"), "old");
}

// A double-click reports on today's log: the kilometre one, or the mile one
// when only that exists.
TEST(Launch, TodaysLogIsNamedAsCorvaneNamesIt)
{
    TempWorkDir dir;
    const std::time_t now = std::time(nullptr);
    char km[32], miles[32];
    std::strftime(km, sizeof km, "L%Y%m%d.csv", std::localtime(&now));
    std::strftime(miles, sizeof miles, "L%Y%m%dM.csv", std::localtime(&now));
    EXPECT_EQ(TodaysLogName(), km) << "before Corvane has logged anything";
    WriteFileBytes(miles, "");
    EXPECT_EQ(TodaysLogName(), miles);
    WriteFileBytes(km, "");
    EXPECT_EQ(TodaysLogName(), km);
    EXPECT_FALSE(StartedFromExplorer()) << "a test runs in a terminal's console";
}

} // namespace
