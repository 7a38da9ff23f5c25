#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "report/program/launch.h"
#include "report/render/report_file.h"
#include "work_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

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
    EXPECT_EQ(error, "cannot write taken.html: it is a folder");
    EXPECT_TRUE(std::filesystem::is_directory("taken.html"));
    EXPECT_FALSE(std::filesystem::exists("taken.html.tmp"));
    EXPECT_FALSE(ReplaceFileWith("missing/report.html", "new", error));
    EXPECT_EQ(error, "cannot write missing/report.html: " + std::string(std::strerror(ENOENT)));
    EXPECT_EQ(ReadFileBytes("report.html"), "old");
}

#ifndef _WIN32
namespace fs = std::filesystem;

// Only a regular file, or a name not taken, is replaced by a rename: a link
// is followed to what it names, and a device is written through, each left
// what it was.
TEST(ReportFile, ALinkIsFollowedAndLeftALink)
{
    TempWorkDir dir;
    std::string error;
    fs::create_directory("pages");
    WriteFileBytes("pages/report.html", "old");
    fs::create_symlink("pages/report.html", "report.html");
    fs::create_symlink("report.html", "link-to-link.html");
    fs::create_symlink("pages/new.html", "dangling.html");
    ASSERT_TRUE(ReplaceFileWith("report.html", "through the link", error)) << error;
    EXPECT_TRUE(fs::is_symlink("report.html"));
    EXPECT_EQ(ReadFileBytes("pages/report.html"), "through the link");
    ASSERT_TRUE(ReplaceFileWith("link-to-link.html", "through two", error)) << error;
    EXPECT_TRUE(fs::is_symlink("link-to-link.html"));
    EXPECT_EQ(ReadFileBytes("pages/report.html"), "through two");
    ASSERT_TRUE(ReplaceFileWith("dangling.html", "a new page", error)) << error;
    EXPECT_TRUE(fs::is_symlink("dangling.html"));
    EXPECT_EQ(ReadFileBytes("pages/new.html"), "a new page");
    EXPECT_FALSE(fs::exists("report.html.tmp"));
    EXPECT_FALSE(fs::exists("pages/report.html.tmp"));
}

// A node of its own, not /dev/null: a fault here must not harm the machine's.
TEST(ReportFile, ACharacterDeviceIsWrittenThroughAndStaysADevice)
{
    TempWorkDir dir;
    if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node here";
    std::string error;
    ASSERT_TRUE(ReplaceFileWith("null", "to nowhere", error)) << error;
    EXPECT_TRUE(fs::is_character_file("null"));
    EXPECT_FALSE(fs::exists("null.tmp"));
    fs::create_symlink("null", "null-link");
    ASSERT_TRUE(ReplaceFileWith("null-link", "to nowhere", error)) << error;
    EXPECT_TRUE(fs::is_character_file("null"));
}

// Opened without blocking, so that no case here can wait for ever.
TEST(ReportFile, AFifoIsWrittenWhileReadAndRefusedWhenNothingReadsIt)
{
    TempWorkDir dir;
    ASSERT_EQ(mkfifo("pipe", 0600), 0) << std::strerror(errno);
    std::string error;
    EXPECT_FALSE(ReplaceFileWith("pipe", "unread", error));
    EXPECT_EQ(error, "cannot write pipe: it is a FIFO that nothing reads");
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_FALSE(fs::exists("pipe.tmp"));

    const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    ASSERT_TRUE(ReplaceFileWith("pipe", "read", error)) << error;
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "read");
    close(reader);
    EXPECT_TRUE(fs::is_fifo("pipe"));
}
#endif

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
