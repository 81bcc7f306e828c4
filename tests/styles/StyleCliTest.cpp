/*
 * Runs the command-line program as a child process against a temporary Band-in-a-Box folder and
 * checks its exit code, standard output and standard error. SetUp writes two styles and a list
 * before each test, Cli splits a command line into words and runs it, and Folder and Catalogue
 * supply the path options. The catalogue left behind by a scan is what the later tree listing
 * reads, so the scan has to run first.
 */
#include "StyleTestFiles.h"
#include "styles/StyleCatalogue.h"
#include "support/Programs.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& file) {
    const test::Bytes b = test::ReadBytes(file);
    return std::string(b.begin(), b.end());
}

struct CliFixture : ::testing::Test {
    // Must stay the first member: the two paths below are built from it during initialisation.
    test::TempDir dir;
    std::filesystem::path folder = dir / "biab";
    std::filesystem::path catalogue = dir / "bb_styles.dat";

    void SetUp() override {
        std::filesystem::create_directory(folder);
        test::WriteBytes(folder / "WALTZ.STY", test::StyleWithLandmarkAt(124, 3));
        test::WriteBytes(folder / "ROCK.STY", test::StyleWithLandmarkAt(300, 4));
        // ROCK.STY is left out of the list so that it turns up under "Not referenced Styles".
        test::WriteText(folder / "bbw.lst", "~Dance\n~ Waltz\n@WALTZ.STY,\\Viennese^\n");
    }

    static CliRun Cli(const std::string& args) {
        const test::ProgramRun run = test::RunProgram(ORVANEL_CLI_PATH, test::Words(args));
        return {run.exitCode, run.out, run.err};
    }
    // The leading blank lets the option be appended to a command; the single quotes keep a path
    // with blanks one word in test::Words.
    std::string Folder() const { return " --biab-folder '" + folder.string() + "'"; }
    std::string Catalogue() const { return " --catalogue '" + catalogue.string() + "'"; }
};

TEST_F(CliFixture, ScanThenShowTheTree) {
    CliRun r = Cli("scan-styles" + Folder() + Catalogue());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 styles added\n");
    EXPECT_EQ(Cli("scan-styles" + Folder() + Catalogue()).out, "0 styles added\n");

    r = Cli("styles" + Folder() + Catalogue());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "[group] Not referenced Styles\n"
                     "  ROCK (4 beats)\n"
                     "[group] Dance\n"
                     "  [group] Waltz\n"
                     "    WALTZ (3 beats) Viennese\n");
}

TEST_F(CliFixture, FailuresAndWrongWords) {
    const struct {
        std::string args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"scan-styles --biab-folder /no/such/folder" + Catalogue(), 1,
         "orvanel-cli: the Band-in-a-Box folder /no/such/folder was not found\n"},
        {"styles --biab-folder /no/such/folder", 1,
         "orvanel-cli: the Band-in-a-Box folder /no/such/folder was not found\n"},
        {"scan-styles" + Folder(), 2, "orvanel-cli: option --catalogue is required\n"},
        {"styles" + Catalogue(), 2, "orvanel-cli: option --biab-folder is required\n"},
        {"styles extra" + Folder(), 2, "orvanel-cli: unexpected word 'extra'\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        // Compares the first line with its newline. Without any newline, npos + 1 wraps to 0, the
        // text is empty and the check fails.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    std::filesystem::create_directory(catalogue); // a catalogue that cannot be written
    const CliRun r = Cli("scan-styles" + Folder() + Catalogue());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(catalogue.string()), std::string::npos) << r.err;
}

} // namespace
} // namespace orvanel
