/*
 * Checks how events become lines in the day's CSV file, and what happens when a file cannot be
 * written. Lines that fail wait in a backlog shared by the whole process, and the next append or a
 * flush writes them first, in order. Failure is brought about in two ways: a directory under the
 * log's name, which cannot be opened as a file, and, outside Windows, a limit on file size that
 * cuts a write short. The tests then read the files' bytes back, so order, line ends and repeated
 * lines all count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "log/csv_log.h"
#include "settings/settings.h"
#include "work_dir.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

// Month and time are fixed, so every line of a test starts alike and differs only in day, type and
// place. Any label but "noise" counts as IntraCloud, even " +CG"; the lines expected below show
// the label's text, not the kind.
StrikeEvent Event(uint32_t day, const char* label, float direction, float distance)
{
    StrikeEvent e{};
    e.year = 2026;
    e.month = 6;
    e.day = day;
    e.hours = 7;
    e.minutes = 8;
    e.seconds = 9;
    e.kind = std::string(label) == "noise" ? StrikeKind::Noise : StrikeKind::IntraCloud;
    e.label = label;
    e.direction = direction;
    e.distance = distance;
    return e;
}

// Settings and backlog outlive a single test, so both are put back: defaults before it, an empty
// backlog after it. The flush runs while dir still exists, since members are destroyed only after
// TearDown.
class CsvLog : public ::testing::Test {
protected:
    void SetUp() override { settings = Settings{}; }
    void TearDown() override { FlushCsvBacklog(); }
    TempWorkDir dir;
};

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string bytes;
    for (const char* line : lines) bytes += std::string(line) + EOL;
    return bytes;
}

TEST(CsvFileName, DateAndUnit)
{
    char name[CSV_NAME_SIZE];
    FormatCsvFileName(Event(5, " +CG", 0, 0), 0, name);
    EXPECT_STREQ(name, "L20260605.csv");
    FormatCsvFileName(Event(5, " +CG", 0, 0), 2, name);
    EXPECT_STREQ(name, "L20260605M.csv");
    // Values no real date has show that numbers are printed as signed and never cut: 4294967295
    // becomes -1, padded to "-001" as a year and "-1" as a day, with the nine digits of the month
    // between them.
    StrikeEvent odd = Event(4294967295u, " +CG", 0, 0);
    odd.year = 4294967295u;
    odd.month = 123456789;
    FormatCsvFileName(odd, 1, name);
    EXPECT_STREQ(name, "L-001123456789-1M.csv");
}

TEST_F(CsvLog, WritesOneLinePerEventInTextMode)
{
    AppendCsvLine(Event(5, " -IC", 90.5f, 25.0f));
    AppendCsvLine(Event(5, "noise", 0.0f, 0.0f));
    AppendCsvLine(Event(5, " +CG", 0.0f, 7.0f));
    EXPECT_EQ(ReadFileBytes("L20260605.csv"),
              Lines({"2026,06,05,07,08,09,\" -IC\",90.5,25",
                     "2026,06,05,07,08,09,\"noise\",0.0,0",
                     "2026,06,05,07,08,09,\" +CG\",0.0,7"}));
}

TEST_F(CsvLog, UnitAndDatePickTheFileAndExistingLinesStay)
{
    WriteFileBytes("L20260605.csv", Lines({"earlier run"}));
    AppendCsvLine(Event(5, " -IC", 90.5f, 25.0f));
    // The unit is looked up at each append, so a change takes effect with the next line and opens
    // a second file for the same day. Distances are rounded, not cut: 15.537601 gives 16.
    settings.useMiles = 1;
    AppendCsvLine(Event(5, " -IC", 90.5f, 15.537601f));
    AppendCsvLine(Event(4, " +IC", 1.0f, 100.06f)); // an earlier date
    EXPECT_EQ(ReadFileBytes("L20260605.csv"),
              Lines({"earlier run", "2026,06,05,07,08,09,\" -IC\",90.5,25"}));
    EXPECT_EQ(ReadFileBytes("L20260605M.csv"), Lines({"2026,06,05,07,08,09,\" -IC\",90.5,16"}));
    EXPECT_EQ(ReadFileBytes("L20260604M.csv"), Lines({"2026,06,04,07,08,09,\" +IC\",1.0,100"}));
}

TEST_F(CsvLog, LinesThatCouldNotBeWrittenFollowLaterInOrderOnce)
{
    fs::create_directory("L20260605.csv"); // stands in for a file another program holds
    AppendCsvLine(Event(5, " +CG", 1.0f, 1.0f));
    AppendCsvLine(Event(5, " +CG", 2.0f, 2.0f));
    EXPECT_EQ(CsvBacklogSize(), 2u);
    fs::remove("L20260605.csv");

    // This append finds the way free and writes the two waiting lines before its own. The fourth
    // shows that they are not written again.
    AppendCsvLine(Event(5, " +CG", 3.0f, 3.0f));
    AppendCsvLine(Event(5, " +CG", 4.0f, 4.0f));
    EXPECT_EQ(CsvBacklogSize(), 0u);
    EXPECT_EQ(ReadFileBytes("L20260605.csv"),
              Lines({"2026,06,05,07,08,09,\" +CG\",1.0,1", "2026,06,05,07,08,09,\" +CG\",2.0,2",
                     "2026,06,05,07,08,09,\" +CG\",3.0,3", "2026,06,05,07,08,09,\" +CG\",4.0,4"}));
}

TEST_F(CsvLog, WaitingLinesOfTwoDaysEachGoToTheirOwnDaysFile)
{
    fs::create_directory("L20260605.csv");
    AppendCsvLine(Event(5, " +CG", 1.0f, 1.0f));
    // The file of the 6th could be written at once, but the line still waits, which keeps the
    // order of events across files.
    AppendCsvLine(Event(6, " +CG", 2.0f, 2.0f)); // waits behind the line before it
    EXPECT_EQ(CsvBacklogSize(), 2u);
    fs::remove("L20260605.csv");

    // The line of the 5th goes out during an append for the 6th, so its file must follow from its
    // own date.
    AppendCsvLine(Event(6, " +CG", 3.0f, 3.0f));
    EXPECT_EQ(CsvBacklogSize(), 0u);
    EXPECT_EQ(ReadFileBytes("L20260605.csv"), Lines({"2026,06,05,07,08,09,\" +CG\",1.0,1"}));
    EXPECT_EQ(ReadFileBytes("L20260606.csv"),
              Lines({"2026,06,06,07,08,09,\" +CG\",2.0,2", "2026,06,06,07,08,09,\" +CG\",3.0,3"}));
}

#ifndef _WIN32
// A limit on the size of files the process may write stands in for a full
// disk: a write that crosses it stores only the part below it.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process. Ignoring it before the limit is set makes the write
    // fail with an error instead, as on a full disk. Only the soft limit is lowered, because a
    // process without privileges may raise that again, up to the hard one.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

TEST_F(CsvLog, AFullDiskKeepsNoPartOfALineAndLosesNoLine)
{
    const std::string first = Lines({"2026,06,05,07,08,09,\" +CG\",1.0,1"});
    AppendCsvLine(Event(5, " +CG", 1.0f, 1.0f));
    {
        // The block ends the limit before the fourth append. Ten bytes of the second line fit, so
        // the file equals first again only if that part is taken back.
        FileSizeLimit full(first.size() + 10); // room for a part of the next line only
        AppendCsvLine(Event(5, " +CG", 2.0f, 2.0f));
        AppendCsvLine(Event(5, " +CG", 3.0f, 3.0f));
        EXPECT_EQ(CsvBacklogSize(), 2u);
        EXPECT_EQ(ReadFileBytes("L20260605.csv"), first);
    }
    AppendCsvLine(Event(5, " +CG", 4.0f, 4.0f));
    EXPECT_EQ(CsvBacklogSize(), 0u);
    EXPECT_EQ(ReadFileBytes("L20260605.csv"),
              Lines({"2026,06,05,07,08,09,\" +CG\",1.0,1", "2026,06,05,07,08,09,\" +CG\",2.0,2",
                     "2026,06,05,07,08,09,\" +CG\",3.0,3", "2026,06,05,07,08,09,\" +CG\",4.0,4"}));
}
#endif

TEST_F(CsvLog, TheLastTryAtTheEndWritesWhatWaits)
{
    fs::create_directory("L20260605.csv");
    AppendCsvLine(Event(5, " +CG", 1.0f, 1.0f));
    fs::remove("L20260605.csv");
    // No append follows the removal, so the flush alone must write the line.
    FlushCsvBacklog();
    EXPECT_EQ(ReadFileBytes("L20260605.csv"), Lines({"2026,06,05,07,08,09,\" +CG\",1.0,1"}));
}

TEST_F(CsvLog, TheBacklogIsBoundedDroppingTheOldestFirst)
{
    // Each line carries its number as its distance, which shows which ones were dropped: with
    // three too many, 0, 1 and 2 are gone and the file starts at 3.
    fs::create_directory("L20260605.csv");
    const std::size_t extra = 3;
    for (std::size_t i = 0; i < CSV_BACKLOG_LIMIT + extra; ++i)
        AppendCsvLine(Event(5, " +CG", 0.0f, static_cast<float>(i)));
    EXPECT_EQ(CsvBacklogSize(), CSV_BACKLOG_LIMIT);
    fs::remove("L20260605.csv");
    FlushCsvBacklog();
    std::string bytes = ReadFileBytes("L20260605.csv");
    std::string prefix = "2026,06,05,07,08,09,\" +CG\",0.0,";
    std::string first = prefix + std::to_string(extra) + EOL;
    std::string last = prefix + std::to_string(CSV_BACKLOG_LIMIT + extra - 1) + EOL;
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
    // The count shows that nothing between the first and the last line was lost or written twice
    // over.
    std::size_t lines = 0;
    for (std::size_t at = bytes.find(EOL); at != std::string::npos; at = bytes.find(EOL, at + 1)) ++lines;
    EXPECT_EQ(lines, CSV_BACKLOG_LIMIT);
}

} // namespace
