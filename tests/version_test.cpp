// Reads each program's version block back, as Explorer's Details tab does.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>

#include <string>
#include <vector>

namespace {

// VerQueryValueA returns a pointer into the block, so the text is copied out as the string
// returned. A missing or empty entry gives "", which the comparisons in the caller then report.
std::string VersionString(const std::vector<char>& block, const char* name)
{
    char* value = nullptr;
    UINT size = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &size) ||
        size == 0)
        return "";
    return value;
}

TEST(VersionBlock, EveryProgramCarriesTheProjectVersion)
{
    for (const char* program : CORVANE_PROGRAMS) {
        const std::string file = std::string(program) + ".exe";
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &ignored);
        // Assertions end the test here, since nothing below can be read without the block; the
        // later string checks carry on after a mismatch.
        ASSERT_GT(size, 0u) << file << " has no version block";
        std::vector<char> block(size);
        ASSERT_TRUE(::GetFileVersionInfoA(file.c_str(), 0, size, block.data())) << file;

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT fixedSize = 0;
        // The root path "\" yields the fixed binary part, again as a pointer into block.
        ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
        // Each DWORD packs two 16-bit numbers, high word first: 1.4.2 is MS 0x00010004 and LS
        // 0x00020000. The lowest word is not compared.
        EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), CORVANE_VERSION_MAJOR) << file;
        EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), CORVANE_VERSION_MINOR) << file;
        EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), CORVANE_VERSION_PATCH) << file;
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS) << file;

        EXPECT_EQ(VersionString(block, "FileVersion"), CORVANE_VERSION) << file;
        EXPECT_EQ(VersionString(block, "ProductVersion"), CORVANE_VERSION) << file;
        EXPECT_EQ(VersionString(block, "ProductName"), "Corvane") << file;
        EXPECT_EQ(VersionString(block, "OriginalFilename"), file) << file;
        EXPECT_NE(VersionString(block, "FileDescription"), "") << file;
        EXPECT_NE(VersionString(block, "LegalCopyright").find("Copyright"), std::string::npos) << file;
    }
}

} // namespace
