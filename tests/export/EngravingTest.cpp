#include "export/Engraving.h"

#include "export/WarmLilyPond.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace orvanel {
namespace {

using namespace test;

// An environment variable set for one test, put back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string Head(const std::filesystem::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string text(n, '\0');
    in.read(text.data(), static_cast<std::streamsize>(n));
    return text.substr(0, static_cast<std::size_t>(in.gcount()));
}

// The engraving folders left in folder.
long EngravingFolders(const std::filesystem::path& folder) {
    long n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.path().filename().string().starts_with("orvanel-score-");
    return n;
}

const char* const kTwoPages = "\\version \"2.24.0\"\n"
                              "\\header { tagline = ##f }\n"
                              "{ c'1 \\pageBreak d'1 }\n";

class EngravingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v lilypond >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "lilypond is not installed";
    }
    TempDir tmp_;
    ScopedEnv tmpdir_{"TMPDIR", tmp_.Path().string()}; // engraving folders go in here
};

// Each page is an SVG file of its own, in page order, inside a private folder that goes with
// the result; the PDF is written whole where asked.
TEST_F(EngravingTest, WritesSvgPagesAndPdf) {
    std::filesystem::path folder;
    {
        const Engraving pages = Engrave(kTwoPages, EngravedFormat::SvgPages);
        folder = pages.Folder();
        EXPECT_EQ(folder.parent_path(), tmp_.Path());
        ASSERT_EQ(pages.Files().size(), 2u);
        EXPECT_EQ(pages.Files()[0].filename(), "score-1.svg");
        EXPECT_EQ(pages.Files()[1].filename(), "score-2.svg");
        for (const auto& page : pages.Files())
            EXPECT_EQ(Head(page, 4), "<svg") << page;
    }
    EXPECT_FALSE(std::filesystem::exists(folder));

    const std::filesystem::path pdf = tmp_ / "out.pdf";
    WriteEngravedPdf(kTwoPages, pdf);
    EXPECT_EQ(Head(pdf, 5), "%PDF-");
    EXPECT_EQ(EngravingFolders(tmp_.Path()), 0);
}

// The pages are the ones LilyPond writes on its own, byte for byte (the glyph lookup it is given
// only makes it quicker): music glyphs, text and chord names.
TEST_F(EngravingTest, SvgPagesAreLilyPondsOwn) {
    const std::string input = "\\version \"2.24.0\"\n"
                              "\\header { title = \"Ionian\" tagline = ##f }\n"
                              "<< \\new ChordNames \\chordmode { bes1:maj7 ees1:m7.5- }\n"
                              "   { \\key bes \\major \\mark \\markup \\box \"Bb\" "
                              "\\tuplet 3/2 { bes'8 c'' d'' } ees''2.~ | ees''1 } >>\n";
    const Engraving pages = Engrave(input, EngravedFormat::SvgPages);
    ASSERT_EQ(pages.Files().size(), 1u);
    const std::filesystem::path own = tmp_ / "own";
    std::filesystem::create_directory(own);
    std::ofstream(own / "score.ly") << input;
    const std::string run = "cd '" + own.string() +
                            "' && lilypond --svg -dno-point-and-click -o score score.ly "
                            ">lilypond.log 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(Head(pages.Files().front(), 1 << 20), Head(own / "score.svg", 1 << 20));
}

// Failures say what went wrong and leave nothing behind: no lilypond on PATH, input LilyPond
// refuses (its own message shown), and a cancelled engraving.
TEST_F(EngravingTest, FailuresAreClear) {
    struct Case {
        const char* input;
        bool hidePath;
        bool cancelled;
        const char* message;
    };
    const TempDir emptyBin;
    for (const Case& c : {Case{kTwoPages, true, false, "lilypond is not installed"},
                          Case{"{ c'1 \\nosuchcommand }", false, false, "nosuchcommand"},
                          Case{kTwoPages, false, true, "engraving cancelled"}}) {
        SCOPED_TRACE(c.message);
        std::optional<ScopedEnv> path;
        if (c.hidePath)
            path.emplace("PATH", emptyBin.Path().string());
        const std::atomic<bool> cancel{c.cancelled};
        try {
            Engrave(c.input, EngravedFormat::SvgPages, &cancel);
            ADD_FAILURE() << "engraved";
        } catch (const EngravingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(EngravingFolders(tmp_.Path()), 0);
    }
}

// A LilyPond kept warm engraves one input after another as LilyPond alone would: the same pages,
// a refused input with LilyPond's own message and the next input engraved anyway, a cancelled
// one ended at once with a fresh process ready for the next. Nothing is left behind.
TEST_F(EngravingTest, WarmLilyPondEngravesSuccessiveInputs) {
    {
        WarmLilyPond lilypond;
        const std::atomic<bool> cancelled{true};
        struct Case {
            const char* input;
            const std::atomic<bool>* cancel;
            const char* message; // of the failure; none: the two pages
        };
        for (const Case& c :
             {Case{kTwoPages, nullptr, nullptr},
              Case{"{ c'1 \\nosuchcommand }", nullptr, "nosuchcommand"},
              Case{kTwoPages, nullptr, nullptr}, Case{kTwoPages, &cancelled, "engraving cancelled"},
              Case{kTwoPages, nullptr, nullptr}}) {
            SCOPED_TRACE(c.message ? c.message : "two pages");
            try {
                const Engraving pages = lilypond.Engrave(c.input, c.cancel);
                EXPECT_EQ(c.message, nullptr);
                ASSERT_EQ(pages.Files().size(), 2u);
                EXPECT_EQ(Head(pages.Files()[1], 4), "<svg");
            } catch (const EngravingError& e) {
                ASSERT_NE(c.message, nullptr) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(EngravingFolders(tmp_.Path()), 0);
}

} // namespace
} // namespace orvanel
