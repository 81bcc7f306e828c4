/*
 * Checks where the link finds Band-in-a-Box from three registry rows: the stored path, then the
 * song command, then the program command. The fixture makes real bbw.exe files, because a path
 * counts only when its file exists. The table covers the order of the rows and the cutting of
 * commands; the other tests cover when the found folder is kept, when it is looked up again, and
 * what a value of the wrong type does.
 */
#include "LinkTestSupport.h"
#include "link/Biab32.h"
#include "platform/Registry.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

// Registry texts use {A}, {B}, {C} for three existing bbw.exe files and {gone} for a deleted one.
struct LocateCase {
    const char* name;
    const char* own;     // HKCU SOFTWARE\Velmoran\Biab, BiabFilename
    const char* song;    // HKLM ...\BBSONG\shell\open\command
    const char* program; // HKLM ...\Applications\BBW.EXE\shell\open\command
    const char* expected;
};

// A command is cut at its first blank-slash: "{B} /s /p %1" leaves {B}. A quoted command keeps its
// quotes after the cut and names no file, so the next row is tried. A command without a
// blank-slash gives nothing, even when its file exists.
const LocateCase kCases[] = {
    {"stored path wins", "{A}", "{B} /s %1", "{C} /s %1", "{A}"},
    {"stored path gone, song command", "{gone}", "{B} /s %1", "{C} /s %1", "{B}"},
    {"quoted song command is no path", "", "\"{B}\" /s %1", "{C} /open", "{C}"},
    {"command without blank-slash is no path", "", "{B}", "{C}", ""},
    {"cut at the first blank-slash", "", "{B} /s /p %1", "", "{B}"},
    {"nothing registered", "", "", "", ""},
};

class LocateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No folder is made for "gone", so {gone} expands to a path with no file behind it.
        for (const char* name : {"A", "B", "C"}) {
            std::filesystem::create_directory(temp_ / name);
            std::ofstream(temp_ / name / "bbw.exe") << "program";
        }
    }

    // Replaces each mark wherever it occurs. The search restarts from the beginning after every
    // replacement, so the temporary folder's own path must not contain a mark, or the loop would
    // not end.
    std::string Expand(std::string text) const {
        for (const auto& [mark, folder] :
             {std::pair{"{A}", "A"}, {"{B}", "B"}, {"{C}", "C"}, {"{gone}", "gone"}}) {
            const std::string path = (temp_ / folder / "bbw.exe").string();
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, std::string(mark).size(), path);
        }
        return text;
    }

    TempDir temp_;
};

// The folder ends with the separator of the system's paths.
constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

TEST_F(LocateTest, FollowsTheRegistryRowsInOrder) {
    for (const LocateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SetRegistryRows(Expand(c.own), Expand(c.song), Expand(c.program));
        // A fresh object for each case, because a folder found once is kept and would hide the
        // next lookup.
        TBiab32 biab;
        const std::string expected = Expand(c.expected);
        EXPECT_EQ(biab.LocateBiab(), expected);
        // Takes off the 7 characters of "bbw.exe" and leaves the separator at the end.
        const std::string folder =
            expected.empty() ? ""
                             : expected.substr(0, expected.size() - std::string("bbw.exe").size());
        EXPECT_EQ(biab.BiabPath(), folder);
        if (!folder.empty()) {
            EXPECT_EQ(folder.back(), kSeparator);
        }
    }
}

// A lookup that found nothing is not remembered, so the second read sees the stored path without a
// call to LocateBiab().
TEST_F(LocateTest, EmptyBiabPathLooksUpAgainOnEachRead) {
    SetRegistryRows("", "", "");
    TBiab32 biab;
    EXPECT_EQ(biab.BiabPath(), "");
    biab.StoreBiabFilename(Expand("{B}"));
    EXPECT_EQ(biab.BiabPath(), (temp_ / "B").string() + kSeparator);
}

// A folder already found stays until LocateBiab() runs again; storing a filename alone does not
// change it.
TEST_F(LocateTest, StoringAPathKeepsTheFolderUntilTheNextLookup) {
    SetRegistryRows(Expand("{A}"), "", "");
    TBiab32 biab;
    EXPECT_EQ(biab.BiabPath(), (temp_ / "A").string() + kSeparator);
    biab.StoreBiabFilename(Expand("{C}"));
    EXPECT_EQ(biab.BiabPath(), (temp_ / "A").string() + kSeparator);
    EXPECT_EQ(biab.LocateBiab(), Expand("{C}"));
    EXPECT_EQ(biab.BiabPath(), (temp_ / "C").string() + kSeparator);
}

TEST_F(LocateTest, AStoredValueThatIsNotTextIsAnErrorWhenItIsRead) {
    SetRegistryRows("", Expand("{B} /s %1"), "");
    platform::RegistryWriteNumber(platform::RegistryRoot::CurrentUser, R"(SOFTWARE\Velmoran\Biab)",
                                  "BiabFilename", 7);
    TBiab32 biab;
    // The song row holds a usable path, but the lookup throws at the number and does not go on to
    // that row.
    EXPECT_THROW(biab.LocateBiab(), platform::ERegistryException);

    // A found stored path ends the lookup: the later rows are not read at all.
    SetRegistryRows(Expand("{A}"), "", "");
    platform::RegistryWriteNumber(platform::RegistryRoot::LocalMachine,
                                  R"(SOFTWARE\Classes\BBSONG\shell\open\command)", "", 7);
    EXPECT_EQ(biab.LocateBiab(), Expand("{A}"));
}

} // namespace
} // namespace orvanel::test
