/*
 * Checks how LoadSettings fills the global settings from the settings file and how SaveSettings
 * writes them back. Tests put bytes in the file, call one or both, and compare either the ten
 * fields as one array or the file's exact bytes. The file is named relative to the current
 * directory, and several tests count that directory's entries, so it must start out empty. The
 * later tests make saving fail and require what was there to survive.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/settings_file.h"
#include "work_dir.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using Fields = std::array<int, 10>;

// Lists the fields in file order, left and right before top and bottom, so a whole Settings can be
// compared and printed in one check.
Fields FieldsOf(const Settings& s)
{
    return {s.rectLeft, s.rectRight,  s.rectTop,   s.rectBottom, s.includeNoise,
            s.logCsv,   s.useMiles,   s.reserved1, s.reserved2,  s.reserved3};
}

const Fields DEFAULTS = {100, 400, 100, 400, 1, 1, 0, 0, 0, 0};
const Fields FULL = {1, 2, 3, 4, 0, 0, 1, 7, 8, 9};
const Fields RECT_ONLY = {1, 2, 3, 4, 1, 1, 0, 0, 0, 0};
const Fields FLAGS_ONLY = {100, 400, 100, 400, 0, 0, 1, 7, 8, 9};

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { settings = Settings{}; }
    TempWorkDir dir;
};

TEST_F(SettingsFile, DefaultsWithoutAFile)
{
    LoadSettings();
    EXPECT_EQ(FieldsOf(settings), DEFAULTS);
}

TEST_F(SettingsFile, HandEditedFilesLoadAsFarAsTheyFit)
{
    struct Case {
        const char* content;
        Fields expected;
    };
    // The reader fills fields from left to right and stops at the first mismatch, leaving the rest
    // as they were. In "RECT 1 ,2,3,4" the blank before the comma ends it after left = 1, so right
    // keeps 400 and FLAGS is not reached. Blanks after a comma are accepted, but a blank, newline
    // or byte order mark before RECT leaves the defaults.
    const Case cases[] = {
        {"", DEFAULTS},
        {"RECT 1,2,3,4\nFLAGS 0,0,1,7,8,9\n", FULL},
        {"RECT 1,2,3,4\r\nFLAGS 0,0,1,7,8,9\r\n", FULL},
        {"RECT 1,2", {1, 2, 100, 400, 1, 1, 0, 0, 0, 0}},
        {"RECT 1, 2, 3,\t4\nFLAGS  0, 0, 1, 7, 8, 9\n", FULL},
        {"RECT1,2,3,4\nFLAGS0,0,1,7,8,9", FULL},
        {"RECT 1 ,2,3,4\nFLAGS 0,0,1,7,8,9\n", {1, 400, 100, 400, 1, 1, 0, 0, 0, 0}},
        {"RECT 1,2,x,4\nFLAGS 0,0,1,7,8,9\n", {1, 2, 100, 400, 1, 1, 0, 0, 0, 0}},
        {"RECT 1,2,3,4,5\nFLAGS 0,0,1,7,8,9\n", RECT_ONLY},
        {"RECT 1,2,3,4 junk\nFLAGS 0,0,1,7,8,9\n", RECT_ONLY},
        {"RECT 1,2,3,4   \n\n\n   FLAGS 0,0,1,7,8,9\nRECT 5,5,5,5\n", FULL},
        {" RECT 1,2,3,4\nFLAGS 0,0,1,7,8,9\n", DEFAULTS},
        {"\nRECT 1,2,3,4\nFLAGS 0,0,1,7,8,9\n", DEFAULTS},
        {"\xEF\xBB\xBFRECT 1,2,3,4\nFLAGS 0,0,1,7,8,9\n", DEFAULTS},
        {"RECT 1,2,3,4\n", RECT_ONLY},
        {"FLAGS 0,0,1,7,8,9\n", FLAGS_ONLY},
        {"FLAGS 0,0,1,7,8,9\nRECT 1,2,3,4\n", FLAGS_ONLY},
        {"rect 1,2,3,4\nFLAGS 0,0,1,7,8,9\n", DEFAULTS},
        {"RECT 1,2,3,4\nflags 0,0,1,7,8,9\n", RECT_ONLY},
        {"RECT -5,-1,-2147483648,2147483647\nFLAGS 2,-1,2,7,8,9\n",
         {-5, -1, -2147483647 - 1, 2147483647, 2, -1, 2, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        // A short load leaves fields untouched, so without the reset they would show the previous
        // case's values.
        settings = Settings{};
        WriteFileBytes(SETTINGS_FILE_NAME, c.content);
        LoadSettings();
        EXPECT_EQ(FieldsOf(settings), c.expected) << '"' << c.content << '"';
    }
}

TEST_F(SettingsFile, SavesTwoLinesThatLoadBackExactly)
{
    WriteFileBytes(SETTINGS_FILE_NAME, "RECT 1,2,3,4\nFLAGS 1,1,0,0,0,0\nkept by nobody\n");
    // -2147483648 would be a minus applied to a literal too big for a 32-bit int; the subtraction
    // stays within int.
    settings = Settings{-20, -1, -2147483647 - 1, 2147483647, 2, -1, 0, 7, 8, 9};
    const Fields saved = FieldsOf(settings);
    SaveSettings();
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME),
              std::string("RECT -20,-1,-2147483648,2147483647") + EOL + "FLAGS 2,-1,0,7,8,9" + EOL);
    // Forget the values first, so that they can only come back from the file.
    settings = Settings{};
    LoadSettings();
    EXPECT_EQ(FieldsOf(settings), saved);
}

TEST_F(SettingsFile, SaveCreatesAMissingFile)
{
    SaveSettings();
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME),
              std::string("RECT 100,400,100,400") + EOL + "FLAGS 1,1,0,0,0,0" + EOL);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, ADirectoryOfThatNameStaysAsItWas)
{
    fs::create_directory(SETTINGS_FILE_NAME);
    SaveSettings();
    EXPECT_TRUE(fs::is_directory(SETTINGS_FILE_NAME));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Root opens a read-only file for writing by its power to override file
// modes; while this lives, that power is out of the process's effective set
// (kept in the permitted one, to come back), and root meets modes as the
// owner does.
class ModesBindEvenRoot {
public:
    ModesBindEvenRoot()
    {
#ifdef __linux__
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        // Copies both halves and clears one effective bit only; if either call fails, dropped_
        // stays false and the destructor changes nothing.
        __user_cap_data_struct fewer[2] = {saved_[0], saved_[1]};
        fewer[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        dropped_ = syscall(SYS_capset, &header_, fewer) == 0;
#endif
    }
    ~ModesBindEvenRoot()
    {
#ifdef __linux__
        if (dropped_) syscall(SYS_capset, &header_, saved_);
#endif
    }
    ModesBindEvenRoot(const ModesBindEvenRoot&) = delete;
    ModesBindEvenRoot& operator=(const ModesBindEvenRoot&) = delete;

private:
#ifdef __linux__
    // Version 3 splits each capability set into two 32-bit halves, hence the arrays of two; pid 0
    // means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
#endif
    bool dropped_ = false;
};

TEST_F(SettingsFile, AReadOnlyFileStaysAsItWas)
{
    const std::string old = "RECT 1,2,3,4\nFLAGS 0,0,1,7,8,9\n";
    WriteFileBytes(SETTINGS_FILE_NAME, old);
    fs::permissions(SETTINGS_FILE_NAME, fs::perms::owner_read);
    {
        const ModesBindEvenRoot bound;
        // "r+" neither creates nor truncates, so the probe leaves the content alone. If it opens,
        // a save would not be refused and the test would prove nothing.
        if (FILE* writable = std::fopen(SETTINGS_FILE_NAME, "r+")) {
            std::fclose(writable);
            fs::permissions(SETTINGS_FILE_NAME, fs::perms::owner_write, fs::perm_options::add);
            GTEST_SKIP() << "read-only files are writable for this user";
        }
        SaveSettings();
    }
    fs::permissions(SETTINGS_FILE_NAME, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME), old);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

#ifndef _WIN32
// A file size limit makes the writes fail as a full disk would.
TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old = "RECT 1,2,3,4\nFLAGS 0,0,1,7,8,9\n";
    WriteFileBytes(SETTINGS_FILE_NAME, old);
    // Ignored, the signal no longer ends the process, and a write past the limit returns an error
    // instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // Ten bytes end inside the first line, "RECT 100,400,100,400". Only the soft limit drops, so
    // it may be raised again without privilege.
    tiny.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &tiny);
    SaveSettings();
    // The limit covers every file the process writes, so it goes back before the checks can report
    // anything.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME), old);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}
#endif

} // namespace
