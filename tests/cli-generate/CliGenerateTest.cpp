/*
 * Runs orvanel-cli as a separate process and checks its exit code, its output and the files it
 * leaves. The fixture builds a small library with one mode, one schema, one rhythm and one
 * instrument, beside an empty folder that stands for Band-in-a-Box. A test may store remembered
 * settings in that library, then builds an argument string, runs it through Cli() or a shell
 * script, and reads the results back from disk or through the program's own read commands. Exit
 * code 0 means done, 1 a request that could not be carried out, 2 a usage error.
 */
#include "biabfiles/MetronomeStyle.h"
#include "store/LibraryStore.h"
#include "styles/StyleBeats.h"
#include "support/Programs.h"
#include "support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <tuple>
#ifdef ORVANEL_HAS_EXPORT
#include "export/MidiReader.h"
#ifndef _WIN32
#include <sndfile.h>
#endif
#endif

namespace orvanel {
namespace {

// What one run left behind: its exit code and its two output streams, kept apart so that tests can
// require that a failing run prints nothing to standard output.
struct CliRun {
    int exit;
    std::string out, err;
};

std::string ReadAll(const std::filesystem::path& p) {
    return test::ReadWholeFile(p);
}

// Start time of the song's melody: 960 for 4/4, 728 otherwise.
int MelodyStart(const std::string& song) {
    // The cast is needed because char may be signed: a byte such as D8 would become negative and
    // spoil the value put together below.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(song[i]); };
    // The fourth and third bytes from the end hold, low byte first, the position of the melody,
    // and the start time stands there in the same order: D8 02 is 0x02D8, 728, and C0 03 is
    // 0x03C0, 960. The song must have at least four bytes, or the index wraps round.
    const std::size_t p = byte(song.size() - 4) | byte(song.size() - 3) << 8;
    return byte(p) | byte(p + 1) << 8;
}

// Each test gets its own library and folders, so settings, songs and practice logs do not carry
// over from one test to the next.
class CliGenerate : public ::testing::Test {
protected:
    void SetUp() override {
        // A private stand-in desktop: a command that looks for Band-in-a-Box finds nothing.
        test::SetEnvironment("ORVANEL_DESKTOP", (tmp / "desktop").string());
        std::filesystem::create_directories(biab);
        TdmDB::CreateEmpty(TdmDB::PathIn(lib.Path()));
        // A local object, gone when SetUp returns, so the fixture does not keep the library open
        // while the program works on it.
        TdmDB db(lib.Path());
        ModeCategRow major;
        major.Name = "Major";
        // The steps in semitones from note to note; they add up to 12, one octave.
        major.Data = {2, 2, 1, 2, 2, 2, 1};
        const std::int32_t category = db.ModeCategs().Append(major);
        ModeRow mode;
        mode.Category = category;
        mode.Name = "Ionian";
        mode.Data = major.Data;
        modeID = db.Modes().Append(mode);
        SchemaRow schema;
        schema.Name = "Plain";
        schema.StepUp = schema.StepDown = 1;
        db.Schemas().Append(schema);
        RhythmRow rhythm;
        rhythm.Data = {2}; // quarter notes
        db.Rhythms().Append(rhythm);
        InstrumentRow flute;
        flute.Name = "Flute";
        // A range of exactly one octave, which fixes the note counts the tests expect: eight notes
        // up from 60 to 72 and seven back down, 15 in all.
        flute.MinRange = 60;
        flute.MaxRange = 72;
        instrumentID = db.Instruments().Append(flute);
    }

    // Stores the values as text under the given names. They stay in the library for later runs of
    // the same test, so a test that needs another value must overwrite it.
    void Settings(const std::vector<std::pair<std::string, std::string>>& values) {
        TdmDB db(lib.Path());
        for (const auto& [name, value] : values)
            db.WriteConfigString(name, value);
    }

    // Runs the program to its end and collects what it printed. The callers put paths in single
    // quotes, as the same argument strings also go into shell scripts.
    static CliRun Cli(const std::string& args) {
        const test::ProgramRun run = test::RunProgram(ORVANEL_CLI, test::Words(args));
        return {run.exitCode, run.out, run.err};
    }

#ifndef _WIN32
    // A shell script; its exit is -1 when a signal ended the shell.
    CliRun Shell(const std::string& script) {
        { std::ofstream(tmp / "script.sh") << script << "\n"; }
        const std::string command = "sh '" + (tmp / "script.sh").string() + "' >'" +
                                    (tmp / "out").string() + "' 2>'" + (tmp / "err").string() + "'";
        // std::system returns a wait status and not an exit code, so it is taken apart below. Both
        // streams went to files in the temporary folder and are read back from there.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(tmp / "out"),
                ReadAll(tmp / "err")};
    }

    static std::string Program() {
        return std::string("'") + ORVANEL_CLI + "'";
    }
#endif

    // The names in the Band-in-a-Box folder, sorted because a directory iterator has no fixed
    // order. A leftover temporary file shows up as an extra name.
    std::vector<std::string> BiabFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(biab))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Names the library file itself, not its folder.
    std::string Library() const {
        return "--library '" + TdmDB::PathIn(lib.Path()).string() + "'";
    }
    std::string Folder() const {
        return "--biab-folder '" + biab.string() + "'";
    }
    // The options most generations share. Style, mode and tonics are left out, so a test adds what
    // it needs or relies on the remembered settings.
    std::string Base() const {
        return Library() + " " + Folder() + " --instrument " + std::to_string(instrumentID);
    }

    // The library has a folder of its own, and everything else a test writes goes into the second
    // one. It must be declared before the path built from it.
    test::TempDir lib, tmp;
    std::filesystem::path biab = tmp / "biab";
    // Filled in by SetUp with the IDs the library gave the rows.
    std::int32_t modeID = 0, instrumentID = 0;
};

TEST_F(CliGenerate, GeneratesAndReadsBack) {
    const CliRun r = Cli("generate " + Base() + " --style metronome-4/4 --tempo 120");
    EXPECT_EQ(r.exit, 0) << r.err;
    // Fifteen quarter notes in 4/4 take three full bars and three beats of a fourth, hence 4 bars.
    EXPECT_EQ(r.out, "wrote " + (biab / "Orvanel.mgu").string() + ": 4 bars, 1 scale, 15 notes\n");
    EXPECT_EQ(ReadStyleBeats(biab / "scales.sty"), 4);
    EXPECT_EQ(ReadAll(biab / "scales.sty").size(), kMetronomeStyleSize);

    const CliRun read = Cli("read-song '" + (biab / "Orvanel.mgu").string() + "'");
    EXPECT_EQ(read.exit, 0);
    // The whole output is compared, so a line that is added, dropped or moved fails here. The
    // style's name reads in capitals although the file was written as scales.sty.
    EXPECT_EQ(read.out,
              "format: 73\ntitle: Orvanel\nkey: C\ntempo: 120\nstyle: SCALES.STY\nvalid: yes\n"
              "our layout: yes\n");
}

// "valid" keeps the reader's meaning (the head was read whole), so songs that other programs
// lay out their own way read valid; our stricter check has its own line.
TEST_F(CliGenerate, ReadSongTellsAWholeHeadFromOurLayout) {
    ASSERT_EQ(Cli("generate " + Base() + " --style metronome-4/4").exit, 0);
    const std::string song = ReadAll(biab / "Orvanel.mgu");
    // The second to fourth cases damage only the end of the song and leave its head whole, so they
    // stay valid. The last keeps four bytes: the format, the title's length and two of the title's
    // seven letters.
    const struct {
        const char* name;
        std::string bytes;
        const char* lines;
    } cases[] = {
        {"as written", song, "valid: yes\nour layout: yes\n"},
        {"padded by one byte", song + '\0', "valid: yes\nour layout: no\n"},
        {"cut in the melody", song.substr(0, song.size() - 20), "valid: yes\nour layout: no\n"},
        {"melody of another song", song.substr(0, song.size() - 16) + std::string(16, '\x01'),
         "valid: yes\nour layout: no\n"},
        {"cut in the title", song.substr(0, 4), "valid: no\nour layout: no\n"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = tmp / "read.mgu";
        { std::ofstream(file, std::ios::binary) << c.bytes; }
        const CliRun r = Cli("read-song '" + file.string() + "'");
        // A song that is not valid is still an answer and not a failure, so the exit code stays 0.
        EXPECT_EQ(r.exit, 0) << c.name;
        EXPECT_TRUE(r.out.ends_with(c.lines)) << c.name << ":\n" << r.out;
    }
}

TEST_F(CliGenerate, StartsFromTheRememberedSettings) {
    // The folder is stored with a final separator here and without one in the next test; both must
    // work. The empty chorus count must not stop the run either.
    Settings({{"KeyBbwExe", biab.string() + "/"},
              {"KeyInstru", std::to_string(instrumentID)},
              {"KeyTempo", "150"},
              {"KeyChorus", ""},
              {"KeyUseMetro", "0"},
              {"KeyMetro1", "100"},
              {"KeyTimebase", "12"},
              {"KeyIdxCycles", "2"},
              {"KeyCycles", "00O07N02O"}});
    // Neither a folder nor an instrument is given, so both have to come from the settings.
    const CliRun r = Cli("generate " + Library() + " --circle");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("2 scales"), std::string::npos) << r.out;
    const CliRun read = Cli("read-song '" + (biab / "Orvanel.mgu").string() + "'");
    EXPECT_NE(read.out.find("tempo: 150\n"), std::string::npos);
    // 728 is the start for a metre other than 4/4, which agrees with the three beats of the style
    // compared below.
    EXPECT_EQ(MelodyStart(ReadAll(biab / "Orvanel.mgu")), 728);
    // Only the first accent was stored, as 100; the other three fall back to 80.
    EXPECT_EQ(ReadAll(biab / "scales.sty"),
              MetronomeStyleBytes(MetronomeSettings{{100, 80, 80, 80}, 3, 12}));
}

TEST_F(CliGenerate, RememberedExternalStyleAndMetronome) {
    Settings({{"KeyBbwExe", biab.string()},
              {"KeyUseMetro", "2"},
              {"KeyFileSty", "WALTZ.STY"},
              {"KeySignature", "3"},
              {"KeyMetro2", "90"},
              {"KeyTimebase", "12"}});
    ASSERT_EQ(Cli("generate " + Library()).exit, 0);
    // The external style is not in the folder, so its beats cannot be read from it; the three
    // beats come from the remembered signature.
    EXPECT_EQ(MelodyStart(ReadAll(biab / "Orvanel.mgu")), 728);
    EXPECT_FALSE(std::filesystem::exists(biab / "scales.sty"));

    // The option wins over the remembered external style and its signature of 3, while the accent
    // and the timebase the option does not mention still come from the settings.
    ASSERT_EQ(Cli("generate " + Library() + " --style metronome-4/4").exit, 0);
    EXPECT_EQ(MelodyStart(ReadAll(biab / "Orvanel.mgu")), 960);
    EXPECT_EQ(ReadAll(biab / "scales.sty"),
              MetronomeStyleBytes(MetronomeSettings{{80, 90, 80, 80}, 4, 12}));
}

TEST_F(CliGenerate, ExternalStyleBeats) {
    // A metronome style under another name serves as the external style, which gives the program a
    // file with known beats to read.
    WriteMetronomeStyle(biab / "WALTZ.STY", MetronomeSettings{{80, 80, 80, 80}, 3, 16});
    // The order of precedence for the beats: --beats first, then the style file, then 4 when the
    // file is missing. A missing style is no error, and the song names it in capitals.
    const struct {
        std::string options;
        int start;
        std::string style;
    } cases[] = {
        {"--style WALTZ.STY", 728, "WALTZ.STY"},
        {"--style WALTZ.STY --beats 4", 960, "WALTZ.STY"},
        {"--style missing.sty", 960, "MISSING.STY"},
        {"--style missing.sty --beats 3", 728, "MISSING.STY"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli("generate " + Base() + " " + c.options);
        ASSERT_EQ(r.exit, 0) << c.options << ": " << r.err;
        const std::string song = ReadAll(biab / "Orvanel.mgu");
        EXPECT_EQ(MelodyStart(song), c.start) << c.options;
        EXPECT_NE(Cli("read-song '" + (biab / "Orvanel.mgu").string() + "'")
                      .out.find("style: " + c.style + "\n"),
                  std::string::npos);
    }
    // With an external style the program must not write its metronome style beside the song.
    EXPECT_FALSE(std::filesystem::exists(biab / "scales.sty"));
}

TEST_F(CliGenerate, FailuresLeaveTheFormerFiles) {
    { std::ofstream(biab / "Orvanel.mgu") << "former song"; }
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"generate " + Base() + " --mode 999", "orvanel-cli: no mode with ID 999\n"},
        {"generate " + Base() + " --instrument -1 --tonics 0 --pattern 999",
         "orvanel-cli: no pattern with ID 999\n"},
        {"generate " + Library() + " --instrument 1",
         "orvanel-cli: no Band-in-a-Box folder is remembered or found; give one with "
         "--biab-folder\n"},
        {"generate " + Library() + " --biab-folder '" + (tmp / "none").string() + "'",
         "orvanel-cli: the Band-in-a-Box folder " + (tmp / "none").string() + " does not exist\n"},
        {"read-song '" + (tmp / "none.mgu").string() + "'",
         "orvanel-cli: no song file " + (tmp / "none.mgu").string() + "\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exit, 1) << c.args;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    // The refused generations share the folder with this former song, so its contents show that
    // they stopped before writing.
    EXPECT_EQ(ReadAll(biab / "Orvanel.mgu"), "former song");
    EXPECT_FALSE(std::filesystem::exists(biab / "scales.sty"));
    EXPECT_EQ(Cli("style-beats '" + (tmp / "none.sty").string() + "'").exit, 1);
}

// The next two tests drive the program from POSIX shell scripts (background jobs, ulimit).
#ifndef _WIN32
// Two generations into one folder at once (two windows, or the program and this tool) while
// a third program reads the song: every read finds a whole song, and the folder ends with one
// of the two songs beside its own style, and no temporary file.
TEST_F(CliGenerate, ConcurrentGenerationsLeaveOneWholeSong) {
    const std::string a = "generate " + Base() + " --style metronome-3/4 --tonic C --choruses 2";
    const std::string b = "generate " + Base() + " --style metronome-4/4 --tonics 2,7,9";
    // Filled by running each command once on its own, so the final state can be checked against a
    // known pair of song and style.
    std::map<std::string, std::string> styleOf; // song -> its style
    for (const std::string& args : {a, b}) {
        ASSERT_EQ(Cli(args).exit, 0);
        styleOf[ReadAll(biab / "Orvanel.mgu")] = ReadAll(biab / "scales.sty");
    }
    // The two songs must differ, or the check of the pair at the end would prove nothing.
    ASSERT_EQ(styleOf.size(), 2u);
    // Builds a subshell that repeats the command and leaves with 1 at its first failure, so a
    // single bad run among the many is not lost.
    const auto loop = [](const std::string& command, int times) {
        return "(i=0; while [ $i -lt " + std::to_string(times) + " ]; do " + command +
               " || exit 1; i=$((i+1)); done)";
    };
    const std::string song = "'" + (biab / "Orvanel.mgu").string() + "'";
    // Both writers run in the background and their pids are kept in A and B, while the reader runs
    // in front. Its result is saved in R before the waits overwrite it, and the script ends with 0
    // only when both writers and the reader succeeded.
    const CliRun r =
        Shell(loop(Program() + " " + a + " >/dev/null", 25) + " & A=$!\n" +
              loop(Program() + " " + b + " >/dev/null", 25) + " & B=$!\n" +
              loop(Program() + " read-song " + song + " | grep -qx 'our layout: yes'", 40) +
              "\nR=$?; wait $A && wait $B && [ $R -eq 0 ]");
    EXPECT_EQ(r.exit, 0) << r.err;
    const auto written = styleOf.find(ReadAll(biab / "Orvanel.mgu"));
    ASSERT_NE(written, styleOf.end()) << "the song is neither of the two";
    // The style must be the partner of the song that won: a song of one run beside the style of
    // the other would fail here.
    EXPECT_EQ(ReadAll(biab / "scales.sty"), written->second);
    EXPECT_EQ(BiabFiles(), (std::vector<std::string>{"Orvanel.mgu", "scales.sty"}));
}

// The file-size limit stops the song's write after the style's: a full disk. Ignored, the
// write fails and both files stay as they were; not ignored, it ends the program, whose
// temporary files the next generation removes.
TEST_F(CliGenerate, InterruptedWritesLeaveTheFormerFiles) {
    { std::ofstream(biab / "Orvanel.mgu") << "former song"; }
    { std::ofstream(biab / "scales.sty") << "former style"; }
    const std::string go = Program() + " generate " + Base() + " --style metronome-4/4";
    // An ignored signal stays ignored in the program the shell starts, so the write over the limit
    // returns an error in place of ending it. One block, 512 or 1024 bytes depending on the shell,
    // holds the 196 bytes of the style but not the song.
    const CliRun full = Shell("trap '' XFSZ\nulimit -f 1\n" + go);
    EXPECT_EQ(full.exit, 1);
    EXPECT_EQ(full.err, "orvanel-cli: cannot write the file " + (biab / "Orvanel.mgu").string() +
                            ": File too large\n");
    EXPECT_EQ(ReadAll(biab / "Orvanel.mgu"), "former song");
    EXPECT_EQ(ReadAll(biab / "scales.sty"), "former style");
    // A write that fails while the program lives on must clear away its own temporary files.
    EXPECT_EQ(BiabFiles(), (std::vector<std::string>{"Orvanel.mgu", "scales.sty"}));

    // Here the signal keeps its default effect. With exec the program takes the place of the
    // script's shell, so the outer shell sees it end by the signal and reports 128 plus the
    // signal's number.
    const CliRun killed = Shell("ulimit -f 1\nexec " + go);
    EXPECT_EQ(killed.exit, 128 + SIGXFSZ); // the shell's report of the signal
    EXPECT_EQ(ReadAll(biab / "Orvanel.mgu"), "former song");
    EXPECT_EQ(ReadAll(biab / "scales.sty"), "former style");
    EXPECT_EQ(BiabFiles().size(), 4u); // and the two temporary files of the ended program

    // The temporary files bear the pid of a process that has ended, so this run may remove them.
    ASSERT_EQ(Cli("generate " + Base() + " --style metronome-4/4").exit, 0);
    EXPECT_EQ(BiabFiles(), (std::vector<std::string>{"Orvanel.mgu", "scales.sty"}));
    EXPECT_NE(
        Cli("read-song '" + (biab / "Orvanel.mgu").string() + "'").out.find("our layout: yes"),
        std::string::npos);
}
#endif

TEST_F(CliGenerate, UsageErrors) {
    // These are values out of range, options that exclude each other, unreadable lists, a style
    // name that is no plain .STY file name, and a stray word. Each must be refused as a usage
    // error.
    for (const std::string options :
         {"--tonic H", "--choruses 0", "--choruses 41", "--tempo 501", "--tonic C --circle",
          "--tonics 0,12", "--tonics 1,x", "--unknown", "--style metronome-4/4 --beats 3",
          "--style jazz", "--style ../JAZZ.STY", "--accents 1,2,3", "--silence -1", "extra"}) {
        const CliRun r = Cli("generate " + Base() + " " + options);
        EXPECT_EQ(r.exit, 2) << options;
        // rfind with position 0 looks only at the very start, so it works as a test for a prefix.
        EXPECT_EQ(r.err.rfind("orvanel-cli: ", 0), 0u) << options;
        EXPECT_NE(r.err.find("usage: orvanel-cli"), std::string::npos) << options;
    }
    EXPECT_FALSE(std::filesystem::exists(biab / "Orvanel.mgu"));
    // Four accents with three beats are accepted in WritesAndReadsStyles, where --timebase is
    // given as well.
    EXPECT_EQ(
        Cli("write-style '" + (tmp / "s.sty").string() + "' --accents 1,2,3,4 --beats 3").exit, 2);
    EXPECT_EQ(Cli("read-song").exit, 2);
    EXPECT_EQ(Cli("--help").exit, 0);
}

TEST_F(CliGenerate, WritesAndReadsStyles) {
    const std::string file = (tmp / "scales.sty").string();
    const CliRun w =
        Cli("write-style '" + file + "' --accents 100,80,80,80 --beats 3 --timebase 12");
    EXPECT_EQ(w.exit, 0) << w.err;
    // The program's file is compared with the bytes the library builds from the same settings in
    // this process, so the command must pass on each of them unchanged.
    EXPECT_EQ(ReadAll(file), MetronomeStyleBytes(MetronomeSettings{{100, 80, 80, 80}, 3, 12}));
    const CliRun r = Cli("style-beats '" + file + "'");
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "3\n");
}

#ifdef ORVANEL_HAS_EXPORT
// Sheet music and MIDI of the same choices; no Band-in-a-Box folder needed, none touched.
TEST_F(CliGenerate, ExportWritesSheetAndMidi) {
    const std::string xml = (tmp / "ex.musicxml").string(), mid = (tmp / "ex.mid").string();
    const CliRun r = Cli("export " + Library() + " --instrument " + std::to_string(instrumentID) +
                         " --tonic C --musicxml '" + xml + "' --midi '" + mid + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    // The escaped bytes are a long dash in UTF-8. The same 15 quarter notes that take 4 bars in
    // 4/4 take 5 bars of three here.
    EXPECT_EQ(
        r.out,
        "wrote " + xml + "\nwrote " + mid +
            "\nIonian \xE2\x80\x94 Plain \xE2\x80\x94 Quarters: 5 bars, 15 notes\n"); // in 3/4
    EXPECT_EQ(ReadAll(xml).rfind("<?xml", 0), 0u);
    EXPECT_NE(ReadAll(xml).find("<part-name>Flute</part-name>"), std::string::npos);
    EXPECT_EQ(ReadAll(mid).rfind("MThd", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(biab / "Orvanel.mgu"));

    // The former sheet is removed first, so finding it again would mean that an export asked only
    // for MIDI had written it.
    std::filesystem::remove(xml);
    EXPECT_EQ(Cli("export " + Library() + " --midi '" + mid + "'").exit, 0);
    EXPECT_FALSE(std::filesystem::exists(xml));
}

TEST_F(CliGenerate, ExportRefusalsLeaveTheFormerFiles) {
    const std::string xml = (tmp / "ex.musicxml").string(), mid = (tmp / "ex.mid").string();
    { std::ofstream(xml) << "former sheet"; }
    { std::ofstream(mid) << "former midi"; }
    const std::string targets = " --musicxml '" + xml + "' --midi '" + mid + "'";
    // Exit code 1 goes with a message about the request itself, compared by its start. Exit code 2
    // goes with the usage text, so those rows leave the message empty.
    const struct {
        std::string args;
        int exit;
        std::string message; // its start: a failed write adds the system's reason
    } cases[] = {
        {"export " + Library() + " --mode 999" + targets, 1, "orvanel-cli: no mode with ID 999\n"},
        {"export " + Library() + " --pattern 999" + targets, 1,
         "orvanel-cli: no pattern with ID 999\n"},
        {"export " + Library() + " --musicxml '" + (tmp / "none" / "x.musicxml").string() + "'", 1,
         "orvanel-cli: cannot write the file " + (tmp / "none" / "x.musicxml").string()},
        {"export " + Library(), 2, ""},
        {"export " + Library() + " --tonic H" + targets, 2, ""},
        {"export " + Library() + " --midi", 2, ""},
        {"export " + Library() + " extra" + targets, 2, ""},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args;
        if (c.exit == 1)
            EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        else
            EXPECT_NE(r.err.find("usage: orvanel-cli"), std::string::npos) << c.args;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadAll(xml), "former sheet");
    EXPECT_EQ(ReadAll(mid), "former midi");
    // A missing target folder is reported and must not be created.
    EXPECT_FALSE(std::filesystem::exists(tmp / "none"));
}

#ifdef _WIN32
// The Windows build has no synthesiser to render with, and says so before anything else.
TEST_F(CliGenerate, RenderSaysItIsNotInTheWindowsBuild) {
    const CliRun r =
        Cli("render " + Library() + " --tonic C --wav '" + (tmp / "ex.wav").string() + "'");
    EXPECT_EQ(r.exit, 1);
    // The start of the message is enough, as the program may add to it.
    EXPECT_EQ(r.err.rfind(
                  "orvanel-cli: rendering to WAV or FLAC is not available in the Windows build", 0),
              0u)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(tmp / "ex.wav"));
}
#else
// The sound file of the same choices: usage errors, a missing sound font, and FLAC or WAV.
TEST_F(CliGenerate, RenderWritesTheSoundFileOrSaysWhyNot) {
    const std::string choice =
        Library() + " --instrument " + std::to_string(instrumentID) + " --tonic C ";
    const std::string wav = (tmp / "ex.wav").string(), flac = (tmp / "ex.flac").string();
    const std::string missing = (tmp / "none.sf2").string();
    // Exactly one of the two targets is accepted: none and both are usage errors. A sound font
    // that is named but missing is a failure of the run, with exit code 1.
    const struct {
        std::string args;
        int exit;
        std::string err; // its start
    } refusals[] = {
        {"", 2, "orvanel-cli: render needs either --wav FILE or --flac FILE"},
        {"--wav '" + wav + "' --flac '" + flac + "'", 2, "orvanel-cli: render needs either"},
        {"--wav '" + wav + "' --sound-font '" + missing + "'", 1,
         "orvanel-cli: sound font not found: " + missing},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.args);
        const CliRun r = Cli("render " + choice + c.args);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(wav));
    }
    // The first four bytes tell the formats apart, so the test sees that each option writes its
    // own kind of file and not just a file with the right name.
    for (const auto& [option, file, magic] :
         {std::tuple{"--wav", wav, "RIFF"}, std::tuple{"--flac", flac, "fLaC"}}) {
        const CliRun r = Cli("render " + choice + option + " '" + file + "'");
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out.rfind("wrote " + file + "\n", 0), 0u) << r.out;
        EXPECT_EQ(ReadAll(file).rfind(magic, 0), 0u);
    }
}

double SoundSeconds(const std::filesystem::path& file) {
    // libsndfile wants the format field to be zero when a file is opened for reading, so the
    // structure is cleared.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound)
        return -1;
    sf_close(sound);
    // A frame holds one sample of each channel, so stereo does not double the length. The cast
    // keeps the fraction, which a division of whole numbers would drop. A file that cannot be
    // opened gives -1, which no expected length comes near.
    return static_cast<double>(info.frames) / info.samplerate;
}

#endif

// The tempo ladder and the muted metronome bars of the remembered practice settings: the MIDI
// file's tempo map changes once per step of the ladder, at the first tick of its chorus, and
// its metronome leaves out the muted bars; the sound file lasts the count-in and each chorus
// at its tempo. The practice options set them for one run, over the settings, which stay.
TEST_F(CliGenerate, ExportAndRenderFollowThePracticeSettings) {
    // A bar of three quarter notes has 360 ticks, 120 to the quarter. The 15 notes of the scale
    // fill 5 such bars in each chorus.
    constexpr long kBar = 360, kChorusBars = 5; // 3/4, the scale up and down in quarters
    const std::vector<std::pair<std::string, std::string>> ladderOn = {
        {"KeyLadder", "1"},      {"KeyLadderStart", "120"},  {"KeyLadderTarget", "190"},
        {"KeyLadderStep", "40"}, {"KeyLadderChoruses", "2"}, {"KeyMutedBars", "1"},
        {"KeyMutedEvery", "3"}};
    // Each case stores its settings over those of the case before, so both switches have to be set
    // to 0 here and not just left out.
    const std::vector<std::pair<std::string, std::string>> ladderOff = {{"KeyLadder", "0"},
                                                                        {"KeyMutedBars", "0"}};
    // The ladder from 120 by 40 with two choruses a step gives 120, 120, 160, 160, and its next
    // step, 200, is held at the target of 190. Bar 0 is the count-in, so the changes fall at bars
    // 11 and 21, ticks 3960 and 7560.
    const struct {
        std::vector<std::pair<std::string, std::string>> settings;
        std::string options;
        int choruses;
        std::vector<int> tempi;                // of each chorus
        std::vector<std::pair<long, int>> map; // tick, tempo
        int mutedEvery;                        // 0: every bar clicks
    } cases[] = {
        {ladderOff, "", 2, {200, 200}, {{0, 200}}, 0},
        // Two choruses a step; the target is reached on the way and holds.
        {ladderOn,
         "",
         5,
         {120, 120, 160, 160, 190},
         {{0, 120}, {(1 + 2 * kChorusBars) * kBar, 160}, {(1 + 4 * kChorusBars) * kBar, 190}},
         3},
        {ladderOff,
         " --ladder 120:190:40:2 --mute-every 3",
         5,
         {120, 120, 160, 160, 190},
         {{0, 120}, {(1 + 2 * kChorusBars) * kBar, 160}, {(1 + 4 * kChorusBars) * kBar, 190}},
         3},
        // One chorus a step when the options leave it out.
        {ladderOff,
         " --ladder 150:160:5 --mute-every 2",
         3,
         {150, 155, 160},
         {{0, 150}, {(1 + kChorusBars) * kBar, 155}, {(1 + 2 * kChorusBars) * kBar, 160}},
         2},
        {ladderOn, " --no-ladder --no-mute", 2, {200, 200}, {{0, 200}}, 0},
    };
    // A tempo of 200 is given in every case. It holds when the ladder is off and gives way to the
    // ladder's tempi when it is on.
    const std::string choice = Library() + " --instrument " + std::to_string(instrumentID) +
                               " --tonic C --tempo 200 --choruses ";
    const auto mid = tmp / "ex.mid", wav = tmp / "ex.wav";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choruses);
        Settings(c.settings);
        const std::string run = choice + std::to_string(c.choruses) + c.options;
        const CliRun exported = Cli("export " + run + " --midi '" + mid.string() + "'");
        ASSERT_EQ(exported.exit, 0) << exported.err;
        const test::MidiRead midi = test::ReadMidi(ReadAll(mid));
        std::vector<std::pair<long, int>> map;
        for (const test::MidiEvent& e : midi.Tracks.at(0).Events)
            if (e.Status == 0xFF && e.Type == 0x51) {
                auto byte = [&](int i) { return static_cast<unsigned char>(e.Data.at(i)); };
                // The event holds three bytes, high byte first, with the microseconds of a quarter
                // note: 500000 gives 120. The division drops the fraction, so the file must not
                // round up: 387096 gives back 155, but 387097 would give 154.
                map.emplace_back(e.Tick, 60000000 / (byte(0) << 16 | byte(1) << 8 | byte(2)));
            }
        EXPECT_EQ(map, c.map);
        // The bars in which a click was found, as numbers: a note at tick 3960 falls in bar 11.
        // Several clicks in one bar count once.
        std::set<long> clicked;
        for (const test::MidiTrack& track : midi.Tracks)
            for (const test::MidiEvent& e : track.Events)
                if (e.Status == 0x99) // a note on channel 10
                    clicked.insert(e.Tick / kBar);
        for (long bar = 0; bar < 1 + c.choruses * kChorusBars; ++bar) {
            // The count-in, bar 0, is never muted although 0 divides evenly. With every third bar
            // muted, bars 3, 6, 9 and so on must be silent.
            const bool muted = c.mutedEvery && bar > 0 && bar % c.mutedEvery == 0;
            EXPECT_EQ(clicked.count(bar), muted ? 0u : 1u) << "bar " << bar;
        }

#ifndef _WIN32
        const CliRun rendered = Cli("render " + run + " --wav '" + wav.string() + "'");
        ASSERT_EQ(rendered.exit, 0) << rendered.err;
        // The count-in is one bar of three beats at the first tempo, and each chorus adds 15 beats
        // at its own. At 200 throughout that is 0.9 seconds and twice 4.5, so 9.9.
        double seconds = 3 * 60.0 / c.tempi.front();
        for (int tempo : c.tempi)
            seconds += kChorusBars * 3 * 60.0 / tempo;
        EXPECT_NEAR(SoundSeconds(wav), seconds, 0.05);
#endif
        // The ladder's switch is the first entry of each settings list. It must read as it was
        // stored, also after a run whose options said otherwise.
        EXPECT_EQ(TdmDB(lib.Path()).ReadConfigString("KeyLadder"), c.settings.front().second);
    }
}

// Practice values out of bounds are refused as the practice options dialog refuses them,
// before anything is written.
TEST_F(CliGenerate, PracticeOptionsOutOfBoundsAreRefused) {
    // Some messages are given whole and others only by the part that names the bad value; the
    // check below looks for them anywhere in the error output. The largest step, 470, is the
    // distance between the tempo bounds 30 and 500.
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--ladder 120:190", "option --ladder takes START:TARGET:STEP or "
                             "START:TARGET:STEP:CHORUSES (whole numbers), not '120:190'"},
        {"--ladder 120:190:5:1:1", "not '120:190:5:1:1'"},
        {"--ladder 120:fast:5", "not '120:fast:5'"},
        {"--ladder 20:190:5", "option --ladder: The tempo ladder's start tempo must lie between "
                              "30 and 500, not 20"},
        {"--ladder 120:190:0", "option --ladder: The tempo ladder's step must lie between 1 and "
                               "470, not 0"},
        {"--ladder 120:190:5:0", "choruses per tempo must lie between 1 and 999, not 0"},
        {"--ladder 120:190:5 --no-ladder", "choose one of --ladder and --no-ladder"},
        {"--mute-every 1",
         "option --mute-every: A muted bar comes every 2 to 64 bars, not every 1"},
        {"--mute-every 65", "not every 65"},
        {"--mute-share 0", "option --mute-share: The share of muted bars must lie between 1 and "
                           "100 percent, not 0"},
        {"--mute-share 101", "not 101"},
        {"--mute-every 4 --no-mute", "choose one of --mute-every, --mute-share and --no-mute"},
        {"--mute-every x", "option --mute-every needs a whole number, not 'x'"},
    };
#ifdef _WIN32
    // The Windows build cannot render: render refuses before reading its options.
    const std::vector<const char*> commands = {"generate", "export"};
#else
    const std::vector<const char*> commands = {"generate", "export", "render"};
#endif
    for (const auto& c : cases) {
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(command) + " " + c.options);
            // Export and render need a target, or they would be refused for its absence and not
            // for the practice option. The files are not created, as each run is refused.
            const std::string files = std::string(command) == "export"   ? " --midi x.mid"
                                      : std::string(command) == "render" ? " --wav x.wav"
                                                                         : "";
            const CliRun r = Cli(std::string(command) + " " + Base() + files + " " + c.options);
            // Bad practice values count as usage errors, so the code is 2 and not 1.
            EXPECT_EQ(r.exit, 2);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
    }
    EXPECT_TRUE(BiabFiles().empty());
}

#endif

// The keys a circle plays, from the "keys: ..." line generate prints when it chose them.
std::string KeysLine(const std::string& out) {
    // Gives the line without its line break, or an empty string when the program printed none, so
    // that tests can also check that no keys were announced.
    const std::size_t at = out.find("keys: ");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST_F(CliGenerate, RandomOrderIsAPermutationOfTheCircleRepeatedByItsSeed) {
    const std::string circle = "generate " + Base() + " --circle --random-order";
    const CliRun first = Cli(circle + " --seed 5");
    ASSERT_EQ(first.exit, 0) << first.err;
    const std::string keys = KeysLine(first.out);
    // Nine characters, with the space in front. The same nine are cut off below, together with the
    // six of "keys: ", to leave just the names.
    ASSERT_EQ(keys.substr(keys.size() - 9), " (seed 5)") << keys;
    std::vector<std::string> names;
    std::stringstream words(keys.substr(6, keys.size() - 6 - 9));
    for (std::string w; words >> w;)
        names.push_back(w);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the twelve names must be the whole circle, each once. This shows that the order was
    // changed without losing or doubling a key.
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "Ab", "B", "Bb", "C", "D", "Db", "E", "Eb",
                                                "F", "G", "Gb"}));
    // The circle in its plain order, which seed 5 must not happen to give.
    EXPECT_NE(names, (std::vector<std::string>{"C", "F", "Bb", "Eb", "Ab", "Db", "Gb", "B", "E",
                                               "A", "D", "G"}));
    const std::string song = ReadAll(biab / "Orvanel.mgu");

    const CliRun again = Cli(circle + " --seed 5");
    EXPECT_EQ(KeysLine(again.out), keys);
    // The seed must repeat the whole song and not only the line of keys.
    EXPECT_EQ(ReadAll(biab / "Orvanel.mgu"), song);
    EXPECT_NE(KeysLine(Cli(circle + " --seed 6").out), keys);

    // The remembered choice draws without being asked; the seed it prints repeats the order.
    Settings({{"KeyRandomOrder", "1"}});
    const CliRun drawn = Cli("generate " + Base() + " --circle");
    ASSERT_EQ(drawn.exit, 0) << drawn.err;
    const std::string drawnKeys = KeysLine(drawn.out);
    // The text after the last space is the seed with its closing bracket, "123)" for example; the
    // bracket is dropped before the number goes back in as an option.
    const std::string seed = drawnKeys.substr(drawnKeys.rfind(' ') + 1);
    EXPECT_EQ(
        KeysLine(
            Cli("generate " + Base() + " --circle --seed " + seed.substr(0, seed.size() - 1)).out),
        drawnKeys);

    // One key has no order to draw; a seed without a random order is a mistake.
    EXPECT_EQ(Cli("generate " + Base() + " --tonic D").out.find("keys:"), std::string::npos);
    // The remembered random order has to be switched off first, since with it on a seed alone
    // would be a valid request.
    Settings({{"KeyRandomOrder", "0"}});
    EXPECT_EQ(Cli("generate " + Base() + " --circle --seed 3").exit, 2);
    EXPECT_EQ(Cli("generate " + Base() + " --circle --random-order --seed -1").exit, 2);
}

TEST_F(CliGenerate, PracticeLogAndWeakestKeyFirst) {
    const std::string practice =
        "practice " + Library() + " --instrument " + std::to_string(instrumentID);
    const CliRun none = Cli(practice);
    ASSERT_EQ(none.exit, 0) << none.err;
    EXPECT_NE(none.out.find("  C  never played\n"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("History (0):"), std::string::npos) << none.out;
    // Asking for a report must not create the log; the file is due only when something is
    // recorded.
    EXPECT_FALSE(std::filesystem::exists(lib / "Orvanel-practice.db"));

    // The 22 characters are the 19 of the first line with its line break and the first three of
    // the report, which follows it.
    EXPECT_EQ(Cli(practice + " --played --tempo 100 --tonic C").out.substr(0, 22),
              "recorded: C at 100\nMaj");
    // One run over two keys, the tonics 0 and 5 being C and F. It counts as a single entry of the
    // history, so the report below has two entries and not three.
    ASSERT_EQ(Cli(practice + " --played --tempo 80 --tonics 0,5").exit, 0);
    const CliRun report = Cli(practice);
    EXPECT_NE(report.out.find("Major Ionian - Plain - Flute\n"), std::string::npos) << report.out;
    // C was played at 100 and then at 80, and still shows 100: a slower run later does not lower
    // it.
    EXPECT_NE(report.out.find("  C  100\n  Db never played\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("  F  80\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("History (2):"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("80  circle C F\n"), std::string::npos) << report.out;

    // Fifths: C and F were played, Bb is the first key never played.
    EXPECT_EQ(KeysLine(Cli("generate " + Base() + " --circle --weakest-first").out),
              "keys: Bb Eb Ab Db Gb B E A D G C F");
    // The circle above keeps its order and is only turned to start at Bb, the first key never
    // played. A single key is replaced instead: C has been played, so the answer is Db, the next
    // one in the report.
    EXPECT_EQ(KeysLine(Cli("generate " + Base() + " --tonic C --weakest-first").out), "keys: Db");
    // Another instrument is another exercise, with a log of its own.
    EXPECT_NE(Cli("practice " + Library()).out.find("History (0):"), std::string::npos);

    // A tempo belongs to a run that is being recorded, so it is refused without --played. With it,
    // the tempo must still lie within bounds, and 20 is too slow.
    EXPECT_EQ(Cli(practice + " --tempo 90").exit, 2);
    EXPECT_EQ(Cli(practice + " --played --tempo 20").exit, 2);
}

// A library of any name works, and its practice log is its own, beside it.
TEST_F(CliGenerate, AnyLibraryNameKeepsItsPracticeLogBesideIt) {
    // The log's name is the library's with its last extension replaced: "lessons.v2.tdb" keeps its
    // ".v2", and a name without an extension just gets the ending added.
    const struct {
        const char* library;
        const char* log;
    } cases[] = {
        {"My scales.tdb", "My scales-practice.db"},
        {"lessons.v2.tdb", "lessons.v2-practice.db"},
        {"library", "library-practice.db"},
        {"Orvanel.sqlite", "Orvanel-practice.db"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = tmp / "libraries";
        // Emptied for each case, so the listing below holds only what this library's runs have
        // left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(TdmDB::PathIn(lib.Path()), folder / c.library);
        const std::string library = " --library '" + (folder / c.library).string() + "'";
        const std::string played =
            " --instrument " + std::to_string(instrumentID) + " --played --tempo 100 --tonic C";
        const CliRun r = Cli("practice" + library + played);
        EXPECT_EQ(r.exit, 0) << c.library << ": " << r.err;
        EXPECT_EQ(Cli("generate" + library + " " + Folder() + " --instrument " +
                      std::to_string(instrumentID))
                      .exit,
                  0)
            << c.library;
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected{c.library, c.log};
        // The order of the pair depends on the name: "library" comes before "library-practice.db",
        // but "My scales-practice.db" comes before "My scales.tdb", as a hyphen sorts before a
        // full stop.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << c.library;
    }
    // The runs worked on copies, so a log beside the fixture's own library would mean that the
    // program had ignored the path it was given.
    EXPECT_FALSE(std::filesystem::exists(lib / "Orvanel-practice.db"));

    const CliRun missing = Cli("library --library '" + (tmp / "none.tdb").string() + "'");
    EXPECT_EQ(missing.exit, 1);
    // The message names the file without its folder, unlike those for songs and Band-in-a-Box
    // folders, which give the full path.
    EXPECT_EQ(missing.err, "orvanel-cli: The file none.tdb was not found\n");
}

} // namespace
} // namespace orvanel
