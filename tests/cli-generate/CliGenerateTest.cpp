#include "biabfiles/MetronomeStyle.h"
#include "store/LibraryStore.h"
#include "styles/StyleBeats.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <tuple>

namespace orvanel {
namespace {

struct CliRun {
    int exit;
    std::string out, err;
};

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Start time of the song's melody: 960 for 4/4, 728 otherwise.
int MelodyStart(const std::string& song) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(song[i]); };
    const std::size_t p = byte(song.size() - 4) | byte(song.size() - 3) << 8;
    return byte(p) | byte(p + 1) << 8;
}

class CliGenerate : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(biab);
        TdmDB::CreateEmpty(TdmDB::PathIn(lib.Path()));
        TdmDB db(lib.Path());
        ModeCategRow major;
        major.Name = "Major";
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
        flute.MinRange = 60;
        flute.MaxRange = 72;
        instrumentID = db.Instruments().Append(flute);
    }

    void Settings(const std::vector<std::pair<std::string, std::string>>& values) {
        TdmDB db(lib.Path());
        for (const auto& [name, value] : values)
            db.WriteConfigString(name, value);
    }

    CliRun Cli(const std::string& args) {
        const std::string command = std::string("'") + ORVANEL_CLI + "' " + args + " >'" +
                                    (tmp / "out").string() + "' 2>'" + (tmp / "err").string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(tmp / "out"),
                ReadAll(tmp / "err")};
    }

    std::string Library() const { return "--library '" + TdmDB::PathIn(lib.Path()).string() + "'"; }
    std::string Folder() const { return "--biab-folder '" + biab.string() + "'"; }
    std::string Base() const {
        return Library() + " " + Folder() + " --instrument " + std::to_string(instrumentID);
    }

    test::TempDir lib, tmp;
    std::filesystem::path biab = tmp / "biab";
    std::int32_t modeID = 0, instrumentID = 0;
};

TEST_F(CliGenerate, GeneratesAndReadsBack) {
    const CliRun r = Cli("generate " + Base() + " --style metronome-4/4 --tempo 120");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + (biab / "Orvanel.mgu").string() + ": 4 bars, 1 scale, 15 notes\n");
    EXPECT_EQ(ReadStyleBeats(biab / "scales.sty"), 4);
    EXPECT_EQ(ReadAll(biab / "scales.sty").size(), kMetronomeStyleSize);

    const CliRun read = Cli("read-song '" + (biab / "Orvanel.mgu").string() + "'");
    EXPECT_EQ(read.exit, 0);
    EXPECT_EQ(read.out,
              "format: 73\ntitle: Orvanel\nkey: C\ntempo: 120\nstyle: SCALES.STY\nvalid: yes\n");
}

TEST_F(CliGenerate, StartsFromTheRememberedSettings) {
    Settings({{"KeyBbwExe", biab.string() + "/"},
              {"KeyInstru", std::to_string(instrumentID)},
              {"KeyTempo", "150"},
              {"KeyChorus", ""},
              {"KeyUseMetro", "0"},
              {"KeyMetro1", "100"},
              {"KeyTimebase", "12"},
              {"KeyIdxCycles", "2"},
              {"KeyCycles", "00O07N02O"}});
    const CliRun r = Cli("generate " + Library() + " --circle");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("2 scales"), std::string::npos) << r.out;
    const CliRun read = Cli("read-song '" + (biab / "Orvanel.mgu").string() + "'");
    EXPECT_NE(read.out.find("tempo: 150\n"), std::string::npos);
    EXPECT_EQ(MelodyStart(ReadAll(biab / "Orvanel.mgu")), 728);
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
    EXPECT_EQ(MelodyStart(ReadAll(biab / "Orvanel.mgu")), 728);
    EXPECT_FALSE(std::filesystem::exists(biab / "scales.sty"));

    ASSERT_EQ(Cli("generate " + Library() + " --style metronome-4/4").exit, 0);
    EXPECT_EQ(MelodyStart(ReadAll(biab / "Orvanel.mgu")), 960);
    EXPECT_EQ(ReadAll(biab / "scales.sty"),
              MetronomeStyleBytes(MetronomeSettings{{80, 90, 80, 80}, 4, 12}));
}

TEST_F(CliGenerate, ExternalStyleBeats) {
    WriteMetronomeStyle(biab / "WALTZ.STY", MetronomeSettings{{80, 80, 80, 80}, 3, 16});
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
         "orvanel-cli: no Band-in-a-Box folder is remembered; give one with --biab-folder\n"},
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
    EXPECT_EQ(ReadAll(biab / "Orvanel.mgu"), "former song");
    EXPECT_FALSE(std::filesystem::exists(biab / "scales.sty"));
    EXPECT_EQ(Cli("style-beats '" + (tmp / "none.sty").string() + "'").exit, 1);
}

TEST_F(CliGenerate, UsageErrors) {
    for (const std::string options :
         {"--tonic H", "--choruses 0", "--choruses 41", "--tempo 501", "--tonic C --circle",
          "--tonics 0,12", "--tonics 1,x", "--unknown", "--style metronome-4/4 --beats 3",
          "--style jazz", "--style ../JAZZ.STY", "--accents 1,2,3", "--silence -1", "extra",
          "--library notes.db"}) {
        const CliRun r = Cli("generate " + Base() + " " + options);
        EXPECT_EQ(r.exit, 2) << options;
        EXPECT_EQ(r.err.rfind("orvanel-cli: ", 0), 0u) << options;
        EXPECT_NE(r.err.find("usage: orvanel-cli"), std::string::npos) << options;
    }
    EXPECT_FALSE(std::filesystem::exists(biab / "Orvanel.mgu"));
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
    EXPECT_EQ(ReadAll(file), MetronomeStyleBytes(MetronomeSettings{{100, 80, 80, 80}, 3, 12}));
    const CliRun r = Cli("style-beats '" + file + "'");
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "3\n");
}

// Sheet music and MIDI of the same choices; no Band-in-a-Box folder needed, none touched.
TEST_F(CliGenerate, ExportWritesSheetAndMidi) {
    const std::string xml = (tmp / "ex.musicxml").string(), mid = (tmp / "ex.mid").string();
    const CliRun r = Cli("export " + Library() + " --instrument " + std::to_string(instrumentID) +
                         " --tonic C --musicxml '" + xml + "' --midi '" + mid + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + xml + "\nwrote " + mid +
                         "\nIonian \xE2\x80\x94 Plain \xE2\x80\x94 Quarters: 5 bars, 15 notes\n"); // in 3/4
    EXPECT_EQ(ReadAll(xml).rfind("<?xml", 0), 0u);
    EXPECT_NE(ReadAll(xml).find("<part-name>Flute</part-name>"), std::string::npos);
    EXPECT_EQ(ReadAll(mid).rfind("MThd", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(biab / "Orvanel.mgu"));

    std::filesystem::remove(xml);
    EXPECT_EQ(Cli("export " + Library() + " --midi '" + mid + "'").exit, 0);
    EXPECT_FALSE(std::filesystem::exists(xml));
}

TEST_F(CliGenerate, ExportRefusalsLeaveTheFormerFiles) {
    const std::string xml = (tmp / "ex.musicxml").string(), mid = (tmp / "ex.mid").string();
    { std::ofstream(xml) << "former sheet"; }
    { std::ofstream(mid) << "former midi"; }
    const std::string targets = " --musicxml '" + xml + "' --midi '" + mid + "'";
    const struct {
        std::string args;
        int exit;
        std::string message;
    } cases[] = {
        {"export " + Library() + " --mode 999" + targets, 1, "orvanel-cli: no mode with ID 999\n"},
        {"export " + Library() + " --pattern 999" + targets, 1,
         "orvanel-cli: no pattern with ID 999\n"},
        {"export " + Library() + " --musicxml '" + (tmp / "none" / "x.musicxml").string() + "'",
         1, "orvanel-cli: cannot write the file " + (tmp / "none" / "x.musicxml").string() + "\n"},
        {"export " + Library(), 2, ""},
        {"export " + Library() + " --tonic H" + targets, 2, ""},
        {"export " + Library() + " --midi", 2, ""},
        {"export " + Library() + " extra" + targets, 2, ""},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args;
        if (c.exit == 1)
            EXPECT_EQ(r.err, c.message);
        else
            EXPECT_NE(r.err.find("usage: orvanel-cli"), std::string::npos) << c.args;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadAll(xml), "former sheet");
    EXPECT_EQ(ReadAll(mid), "former midi");
    EXPECT_FALSE(std::filesystem::exists(tmp / "none"));
}

// The sound file of the same choices: usage errors, a missing sound font, and FLAC or WAV.
TEST_F(CliGenerate, RenderWritesTheSoundFileOrSaysWhyNot) {
    const std::string choice = Library() + " --instrument " + std::to_string(instrumentID) +
                               " --tonic C ";
    const std::string wav = (tmp / "ex.wav").string(), flac = (tmp / "ex.flac").string();
    const std::string missing = (tmp / "none.sf2").string();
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
    for (const auto& [option, file, magic] : {std::tuple{"--wav", wav, "RIFF"},
                                              std::tuple{"--flac", flac, "fLaC"}}) {
        const CliRun r = Cli("render " + choice + option + " '" + file + "'");
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out.rfind("wrote " + file + "\n", 0), 0u) << r.out;
        EXPECT_EQ(ReadAll(file).rfind(magic, 0), 0u);
    }
}

} // namespace
} // namespace orvanel
