/*
 * Runs ReadStyleBeats over small made-up style files and checks the beats it reports. Each
 * BeatsCase supplies the bytes, which the parameterised test writes to a temporary file before
 * reading them back. The files place a run of 0x64 bytes and what follows it at chosen offsets, or
 * spoil that landmark in one way. Where the landmark is not found the answer is 4, whereas a
 * missing file raises an exception.
 */
#include "styles/StyleBeats.h"

#include "StyleTestFiles.h"

#include <cctype>
#include <gtest/gtest.h>
#include <system_error>

namespace orvanel {
namespace {

using test::Bytes;
using test::Cat;
using test::Landmark;
using test::Repeat;

// The text in what serves twice, as the failure message and as the source of the test's name, so
// it must differ from case to case.
struct BeatsCase {
    const char* what;
    Bytes contents;
    int beats;
};

class ReadStyleBeatsTest : public ::testing::TestWithParam<BeatsCase> {};

TEST_P(ReadStyleBeatsTest, ReadsTheLandmark) {
    test::TempDir dir;
    const auto file = dir / "X.STY";
    test::WriteBytes(file, GetParam().contents);
    EXPECT_EQ(ReadStyleBeats(file), GetParam().beats) << GetParam().what;
}

// Nine bytes of 0x64 instead of the eight that make a landmark, followed by an otherwise matching
// tail, so that only the length of the run can rule it out.
const Bytes kNineRun = Cat({Repeat(0x64, 9), {0x00}, Repeat(0x01, 13), {0x00, 0x06, 0x04}});

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadStyleBeatsTest,
    ::testing::Values(
        BeatsCase{"00 06 then 04 at offset 124", test::StyleWithLandmarkAt(124, 3), 3},
        BeatsCase{"other 16-bit value: the byte 4 further on",
                  Cat({Repeat(0x11, 124), Landmark(3, 0x06, 0x00)}), 3},
        BeatsCase{"unaligned landmark", test::StyleWithLandmarkAt(126, 7), 7},
        BeatsCase{"landmark far in (second buffer)", test::StyleWithLandmarkAt(40001, 3), 3},
        BeatsCase{"run across a buffer boundary", test::StyleWithLandmarkAt(16380 - 3, 3), 3},
        BeatsCase{"beats byte 0 wraps", test::StyleWithLandmarkAt(16, 255), 255},
        BeatsCase{"no run", Repeat(0x11, 300), 4}, BeatsCase{"empty file", {}, 4},
        BeatsCase{"four bytes", Repeat(0x64, 4), 4},
        BeatsCase{"run of seven",
                  Cat({Repeat(0x11, 16),
                       Repeat(0x64, 7),
                       {0x00},
                       Repeat(0x01, 13),
                       {0x00, 0x06, 0x04},
                       Repeat(0, 8)}),
                  4},
        BeatsCase{"run of nine is not the landmark",
                  Cat({Repeat(0x11, 16), kNineRun, Repeat(0, 8)}), 4},
        BeatsCase{"scan goes on after a run of nine",
                  Cat({Repeat(0x11, 16), kNineRun, Repeat(0x11, 7), Landmark(3)}), 3},
        BeatsCase{"landmark at offset 0: stepping back passes the start", Landmark(3), 4},
        BeatsCase{"file ends inside the landmark",
                  Cat({Repeat(0x11, 16), Repeat(0x64, 8), {0x00}, Repeat(0x01, 5)}), 4},
        BeatsCase{"file ends inside the run", Cat({Repeat(0x11, 16), Repeat(0x64, 300)}), 4},
        BeatsCase{"a lone 0x64 just before the run stops the scan",
                  Cat({Repeat(0x11, 16), {0x64}, Repeat(0x11, 3), Landmark(3)}), 4}),
    [](const ::testing::TestParamInfo<BeatsCase>& info) {
        // GoogleTest does not accept spaces or punctuation in a parameter name, so they become
        // underscores. Two texts that differ only in punctuation would therefore collide.
        std::string name = info.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ReadStyleBeats, MissingFileThrowsNamingIt) {
    test::TempDir dir;
    const auto file = dir / "GONE.STY";
    try {
        ReadStyleBeats(file);
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        // The path in the message lets a user see which style failed.
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace orvanel
