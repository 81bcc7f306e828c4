/*
 * Checks the catalogue of styles, a file of fixed-size records with a name and its beats, and the
 * scan that fills it. Encoding and loading are tested first on hand-made bytes. The scan tests
 * then run TStyleDividerThread over a folder, where it reads the catalogue, opens styles not yet
 * listed and appends a record for each one it could read. The catalogue file is the only state
 * carried from one scan to the next, so a later run continues from whatever an earlier one left,
 * even if that was cut short.
 */
#include "styles/StyleCatalogue.h"

#include "StyleTestFiles.h"
#include "styles/StyleScan.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#ifndef _WIN32
#include <sys/stat.h> // named pipes
#endif
#include <thread>

namespace orvanel {
namespace {

using test::Bytes;

Bytes Record(std::string_view name, std::uint8_t beats) {
    const CatalogueRecord r = EncodeCatalogueRecord(name, beats);
    return Bytes(r.begin(), r.end());
}

// name -> beats as the catalogue file holds them, every record; fails on a partial record.
std::multimap<std::string, int> Records(const std::filesystem::path& file) {
    // The raw size is checked before loading because the loader ignores a partial last record and
    // would hide it. A multimap keeps equal names apart, so a style catalogued twice makes the
    // count too high.
    const Bytes bytes = test::ReadBytes(file);
    EXPECT_EQ(bytes.size() % kCatalogueRecordSize, 0u);
    std::multimap<std::string, int> all;
    const TDividerList list = LoadStyleCatalogue(file);
    for (const TDivider& d : list.Entries())
        all.emplace(d.Name, d.Beats);
    return all;
}

TEST(CatalogueRecord, Layout) {
    // A record is 10 bytes: the name's length, eight bytes for the name filled up with zeros, and
    // the beats. "LONGSTYLENAME" has 13 letters, so it is cut to eight and its length byte says 8,
    // not 13.
    EXPECT_EQ(Record("ABC", 3), (Bytes{3, 'A', 'B', 'C', 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(Record("LONGSTYLENAME", 4), (Bytes{8, 'L', 'O', 'N', 'G', 'S', 'T', 'Y', 'L', 4}));
    EXPECT_EQ(Record("", 4), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
}

TEST(LoadStyleCatalogue, MissingFileIsEmpty) {
    test::TempDir dir;
    EXPECT_EQ(LoadStyleCatalogue(dir / "none.dat").Count(), 0u);
}

TEST(LoadStyleCatalogue, ReadsWholeRecordsTrimmedAndFindsAnyCase) {
    test::TempDir dir;
    const auto file = dir / "bb_styles.dat";
    test::WriteBytes(file, test::Cat({Record("zed", 3), Record(" Ab ", 4), Record("ZED", 3),
                                      Bytes{12, 'G', 'A', 'R', 'B', 'A', 'G', 'E', '!', 7},
                                      Bytes{3, 'C', 'U', 'T', 0, 0}}));
    const TDividerList list = LoadStyleCatalogue(file);
    // Entries that differ only in capitals are both kept, so zed and ZED count as two of the four.
    ASSERT_EQ(list.Count(), 4u); // the cut last record is ignored
    EXPECT_EQ(list.Entries()[0].Name, "Ab");
    EXPECT_EQ(list.Entries()[1].Name, "GARBAGE!"); // a length above 8 counts as 8
    EXPECT_EQ(BeatsOf(list, "AB"), 4);
    EXPECT_EQ(BeatsOf(list, "Zed"), 3);
    EXPECT_EQ(BeatsOf(list, "garbage!"), 7);
    EXPECT_EQ(BeatsOf(list, "CUT"), 0);
    // The whole name has to match: "Z" does not find "zed". 0 is the answer for a style that is
    // not listed.
    EXPECT_EQ(BeatsOf(list, "Z"), 0);
}

// A folder of styles and a catalogue beside it, with a reader that counts the files it opens.
struct ScanFixture : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path folder = dir / "biab";
    std::filesystem::path catalogue = dir / "bb_styles.dat";
    std::vector<std::string> opened;

    void SetUp() override { std::filesystem::create_directory(folder); }

    // Builds a new scanner each time, as a new start of the program would, and returns the number
    // of styles added. Names pile up in opened over several scans, so a test clears it before
    // checking a later one.
    std::size_t Scan() {
        TStyleDividerThread scan(folder, catalogue, [this](const std::filesystem::path& f) {
            opened.push_back(f.filename().string());
            return ReadStyleBeats(f);
        });
        return scan.Execute();
    }
    void AddStyle(const std::string& fileName, std::uint8_t beats) {
        test::WriteBytes(folder / fileName, test::StyleWithLandmarkAt(124, beats));
    }
};

TEST_F(ScanFixture, FirstRunCataloguesEveryStyleAndLaterRunsOnlyTheNewOnes) {
    AddStyle("JAZZ.STY", 3);
    AddStyle("pop.sty", 4);
    AddStyle("LONGSTYLENAME.sty", 3);
    AddStyle("NOTASTYLE.TXT", 3);
    // A directory with a style's extension must be passed over like the text file, which leaves
    // three styles to catalogue.
    std::filesystem::create_directory(folder / "DIR.STY");
#ifndef _WIN32
    // Opening a named pipe for reading waits until something opens it for writing, so the scan has
    // to recognise it without opening it.
    ASSERT_EQ(mkfifo((folder / "PIPE.STY").c_str(), 0600), 0); // must not stall the scan
#endif

    EXPECT_EQ(Scan(), 3u);
    EXPECT_EQ(Records(catalogue),
              (std::multimap<std::string, int>{{"JAZZ", 3}, {"LONGSTYL", 3}, {"pop", 4}}));

    opened.clear();
    EXPECT_EQ(Scan(), 0u);
    // The long name is the delicate one: its record holds only "LONGSTYL", so the scan must
    // compare shortened names or it would read that file on every run.
    EXPECT_TRUE(opened.empty()); // nothing new: no style file is opened, long names included

    AddStyle("WALTZ.STY", 3);
    EXPECT_EQ(Scan(), 1u);
    EXPECT_EQ(opened, std::vector<std::string>{"WALTZ.STY"});
    EXPECT_EQ(Records(catalogue).size(), 4u);
}

TEST_F(ScanFixture, EmptyFolderLeavesNoCatalogue) {
    AddStyle("README.TXT", 3);
    EXPECT_EQ(Scan(), 0u);
    EXPECT_FALSE(std::filesystem::exists(catalogue));
}

TEST_F(ScanFixture, UnreadableStyleIsSkippedAndTriedAgainNextTime) {
    AddStyle("GOOD.STY", 3);
    AddStyle("BAD.STY", 3);
    // An exception from the reader costs only the style concerned. GOOD gets its record and BAD
    // gets none, which is why the next scan opens BAD alone.
    TStyleDividerThread failing(folder, catalogue, [](const std::filesystem::path& f) {
        if (f.filename() == "BAD.STY")
            throw std::runtime_error("unreadable");
        return ReadStyleBeats(f);
    });
    EXPECT_EQ(failing.Execute(), 1u);
    EXPECT_EQ(Scan(), 1u);
    EXPECT_EQ(opened, std::vector<std::string>{"BAD.STY"});
}

TEST_F(ScanFixture, PartialTailIsCutBeforeAppending) {
    // The cut record leaves 3 bytes after the first 10. Appending at 13 instead of 10 would shift
    // every later record out of step with the record size.
    test::WriteBytes(catalogue, test::Cat({Record("OLD", 4), Bytes{3, 'N', 'E'}}));
    AddStyle("NEW.STY", 3);
    EXPECT_EQ(Scan(), 1u);
    EXPECT_EQ(test::ReadBytes(catalogue), test::Cat({Record("OLD", 4), Record("NEW", 3)}));
}

TEST_F(ScanFixture, UnwritableCatalogueEndsTheRunWithAnError) {
    AddStyle("A.STY", 3);
    // A directory in the catalogue's place makes it impossible to write the file. Unlike an
    // unreadable style, this ends the scan, since no result could be kept.
    std::filesystem::create_directory(catalogue);
    EXPECT_THROW(Scan(), std::system_error);
}

TEST_F(ScanFixture, StartRunsInTheBackground) {
    // No scan is started for a missing folder, which the caller sees as a future that is not
    // valid; calling get on it would be an error.
    EXPECT_FALSE(StartStyleScan(dir / "missing", catalogue).valid());
    AddStyle("A.STY", 3);
    auto done = StartStyleScan(folder, catalogue);
    ASSERT_TRUE(done.valid());
    EXPECT_EQ(done.get(), 1u);
    EXPECT_EQ(BeatsOf(LoadStyleCatalogue(catalogue), "a"), 3);
}

TEST_F(ScanFixture, EndingTheProgramMidScanKeepsWholeRecords) {
#ifdef _WIN32
    GTEST_SKIP() << "the ending program is a forked copy of this one, which Windows has not";
#endif
    constexpr int kStyles = 3000;
    for (int i = 0; i < kStyles; ++i)
        AddStyle("S" + std::to_string(i) + ".STY", static_cast<std::uint8_t>(3 + i % 2));
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this fixture's folder
    // The block runs in a forked child, and the parent sees only the files it leaves behind. The
    // loop waits for the first whole record; it tests ec too because file_size returns a huge
    // number on failure, which would otherwise look like a filled catalogue while the file does
    // not exist yet. The future is dropped at once, and that must not wait for the scan.
    EXPECT_EXIT(
        {
            StartStyleScan(folder, catalogue);
            std::error_code ec;
            auto size = [&] { return std::filesystem::file_size(catalogue, ec); };
            while (size() < kCatalogueRecordSize || ec)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::exit(0); // static destruction runs while the scan thread still writes
        },
        ::testing::ExitedWithCode(0), "");
    const auto before = Records(catalogue);
    EXPECT_GT(before.size(), 0u);
    // A full count would mean that the child finished its scan before exiting, so the test would
    // have proved nothing about an interruption.
    EXPECT_LT(before.size(), static_cast<std::size_t>(kStyles)) << "the scan was not cut short";
    Scan(); // the next start completes the catalogue without repeating anyone
    const auto after = Records(catalogue);
    ASSERT_EQ(after.size(), static_cast<std::size_t>(kStyles));
    // The beats follow from the number in the name: S7 was written with 3 + 7 % 2 = 4. A record
    // that got another style's beats shows up here.
    for (const auto& [name, beats] : after)
        EXPECT_EQ(beats, 3 + std::stoi(name.substr(1)) % 2) << name;
}

} // namespace
} // namespace orvanel
