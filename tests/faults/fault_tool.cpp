// Faults for the end-to-end runs: a CSV file held locked by another
// program, and random bytes in the gate with the lines the rules allow.
//   fault-tool hold FILE SECONDS MARKER
//   fault-tool lock FILE SECONDS MARKER LINE
//   fault-tool garble SECONDS SEED ALLOWED
//   fault-tool check ALLOWED
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gate/gate_mapping.h"
#include "gate/poll_cycle.h"
#include "log/csv_log.h"
#include "settings/settings.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "fault-tool: %s\n", message.c_str());
    return 1;
}

// Opens the file as a spreadsheet does: others may read it, not write it.
int Hold(const char* file, int seconds, const char* marker)
{
    HANDLE held = ::CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return Fail(std::string("cannot hold ") + file);
    std::ofstream(marker) << "held\n";
    ::Sleep(seconds * 1000);
    ::CloseHandle(held);
    return 0;
}

// Appends a line and keeps the file to itself, as a program that writes a
// log and holds it does: nobody else may open it, not even to read.
int Lock(const char* file, int seconds, const char* marker, const char* line)
{
    HANDLE held = ::CreateFileA(file, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return Fail(std::string("cannot lock ") + file);
    const std::string text = std::string(line) + "\r\n";
    DWORD written = 0;
    ::WriteFile(held, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::FlushFileBuffers(held);
    std::ofstream(marker) << "locked\n";
    ::Sleep(seconds * 1000);
    ::CloseHandle(held);
    return written == text.size() ? 0 : Fail(std::string("cannot append to ") + file);
}

// Each line the rules would log for the texts written, as "file<TAB>line".
class AllowedLines : public StrikeReceivers {
public:
    explicit AllowedLines(std::ofstream& out) : out_(out) {}
    void ShowHeartbeat(const StrikeEvent&) override {}
    void AddStrikeRow(const StrikeEvent&) override {}
    void AppendCsvLine(const StrikeEvent& event) override
    {
        char name[CSV_NAME_SIZE], line[CSV_LINE_SIZE];
        FormatCsvFileName(event, settings.useMiles, name);
        FormatCsvLine(event, line);
        out_ << name << '\t' << line;
    }

private:
    std::ofstream& out_;
};

std::string RandomText(std::mt19937& random, uint32_t& sequence)
{
    std::uniform_int_distribution<int> pick(0, 99), byte(0, 255), length(0, 100);
    std::string text;
    const int kind = pick(random);
    if (kind < 30) { // anything at all, zero bytes included
        for (int i = length(random); i > 0; --i) text += static_cast<char>(byte(random));
    } else if (kind < 60) { // numbers, commas, signs and blanks
        const char alphabet[] = "0123456789,,,,-+  ";
        std::uniform_int_distribution<size_t> letter(0, sizeof alphabet - 2);
        for (int i = length(random); i > 0; --i) text += alphabet[letter(random)];
    } else { // a record, perhaps cut short or with a field spoiled
        char record[128];
        std::snprintf(record, sizeof record, "%u,2026,6,5,%d,%d,%d,0,0,0,0,0,0,%d,%d", ++sequence,
                      pick(random) * 800, pick(random) * 36, pick(random), pick(random) % 4 - 2,
                      pick(random) % 2);
        text = record;
        if (kind < 75) text.resize(length(random) % (text.size() + 1));
        if (kind >= 75 && kind < 85 && !text.empty()) text[length(random) % text.size()] = 'x';
    }
    text.resize(text.size() < GATE_SIZE ? text.size() : GATE_SIZE);
    return text;
}

int Garble(int seconds, unsigned seed, const char* allowedFile)
{
    CGateMapping gate;
    if (!gate.Open()) return Fail("cannot open the gate");
    std::ofstream allowed(allowedFile, std::ios::binary);
    AllowedLines rules(allowed);
    std::mt19937 random(seed);
    uint32_t sequence = 0;
    char snapshot[GATE_SIZE];
    TickClock clock;
    const ULONGLONG end = ::GetTickCount64() + seconds * 1000ULL;
    unsigned written = 0;
    while (::GetTickCount64() < end) {
        const std::string text = RandomText(random, sequence);
        std::memset(snapshot, 0, sizeof snapshot);
        std::memcpy(snapshot, text.data(), text.size());
        std::memcpy(gate.View(), snapshot, GATE_SIZE);
        // What Corvane's next two looks should make of it.
        RunPollCycle(snapshot, rules, clock);
        clock.NextTick();
        RunPollCycle(snapshot, rules, clock);
        clock.NextTick();
        ++written;
        ::Sleep(100); // several ticks: Corvane sees every text
    }
    std::printf("fault-tool: %u texts written\n", written);
    return 0;
}

std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

// Every CSV file here holds, in order, only lines the rules allowed for it.
int Check(const char* allowedFile)
{
    std::map<std::string, std::vector<std::string>> allowed;
    std::ifstream in(allowedFile, std::ios::binary);
    for (std::string entry; std::getline(in, entry);) {
        size_t tab = entry.find('\t');
        allowed[entry.substr(0, tab)].push_back(entry.substr(tab + 1) + "\n");
    }
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA("L*.csv", &found);
    int files = 0, lines = 0;
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileA(search, &found)) {
        ++files;
        const std::vector<std::string>& rules = allowed[found.cFileName];
        size_t next = 0;
        for (std::string line : Lines(found.cFileName)) {
            if (!line.empty() && line[line.size() - 2] == '\r') line.erase(line.size() - 2, 1);
            while (next < rules.size() && rules[next] != line) ++next;
            if (next == rules.size())
                return Fail(std::string(found.cFileName) + " holds a line the rules do not allow: " + line);
            ++next;
            ++lines;
        }
    }
    if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
    std::printf("fault-tool: %d files, %d lines, all allowed\n", files, lines);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold" && argc == 5) return Hold(argv[2], std::atoi(argv[3]), argv[4]);
    if (command == "lock" && argc == 6) return Lock(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
    if (command == "garble" && argc == 5)
        return Garble(std::atoi(argv[2]), static_cast<unsigned>(std::atoi(argv[3])), argv[4]);
    if (command == "check" && argc == 3) return Check(argv[2]);
    return Fail("usage: fault-tool hold FILE SECONDS MARKER | lock FILE SECONDS MARKER LINE | garble SECONDS SEED ALLOWED | check ALLOWED");
}
