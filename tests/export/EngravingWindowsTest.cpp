// Engraving in the Windows build, with a stand-in lilypond.exe made for the test: the program
// the user chose runs in a private folder, its pages come back in order, its messages make the
// error, cancelling ends it, and without any lilypond.exe the error says how to point to one.

#include "export/Engraving.h"
#include "export/LilyPondLookup.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace orvanel {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EngravingWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { SetChosenLilyPond(ORVANEL_FAKE_LILYPOND); }
    void TearDown() override { SetChosenLilyPond({}); }
};

TEST_F(EngravingWindowsTest, PagesOfEachFormatInOrder) {
    const struct {
        EngravedFormat format;
        std::vector<std::string> names, contents;
    } cases[] = {
        {EngravedFormat::PngPages,
         {"score-page1.png", "score-page2.png"},
         {"\x89PNG page 1", "\x89PNG page 2"}},
        {EngravedFormat::SvgPages, {"score.svg"}, {"svg score"}},
        {EngravedFormat::Pdf, {"score.pdf"}, {"pdf score"}},
    };
    for (const auto& c : cases) {
        fs::path folder;
        {
            const Engraving engraved = Engrave("{ c' }", c.format);
            folder = engraved.Folder();
            ASSERT_EQ(engraved.Files().size(), c.names.size());
            for (std::size_t i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(engraved.Files()[i].filename(), c.names[i]);
                EXPECT_EQ(ReadAll(engraved.Files()[i]), c.contents[i]);
            }
        }
        EXPECT_FALSE(fs::exists(folder)); // the private folder goes with the engraving
    }
}

TEST_F(EngravingWindowsTest, LilyPondsMessagesMakeTheError) {
    try {
        Engrave("fail", EngravedFormat::PngPages);
        FAIL() << "a failed engraving gave pages";
    } catch (const EngravingError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("lilypond could not engrave the score:\n", 0), 0u) << what;
        EXPECT_NE(what.find("score.ly:1:1: error: syntax error"), std::string::npos) << what;
    }
}

TEST_F(EngravingWindowsTest, CancellingEndsLilyPond) {
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    EXPECT_THROW(Engrave("hang", EngravedFormat::PngPages, &cancel), EngravingCancelled);
    canceller.join();
}

TEST_F(EngravingWindowsTest, WithoutLilyPondTheErrorSaysHowToPointToIt) {
    SetChosenLilyPond({});
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    _putenv_s("PATH", "");
    try {
        FindLilyPond();
        FAIL() << "found a lilypond.exe";
    } catch (const EngravingError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("LilyPond is not installed"), std::string::npos) << what;
        EXPECT_NE(what.find("\"Find LilyPond...\" in the Score window"), std::string::npos) << what;
    }
    _putenv_s("PATH", path.c_str());
}

} // namespace
} // namespace orvanel
