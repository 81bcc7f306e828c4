// orvanel-fuzz-seeds: writes the starting corpus of every fuzz target from the program's own
// writers, so the fuzzers begin from well-formed inputs.
//
//   orvanel-fuzz-seeds CORPUS_FOLDER STARTER_LIBRARY

#include "FuzzSupport.h"
#include "artwork/Bmp.h"
#include "artwork/NoteArt.h"
#include "biabfiles/MetronomeStyle.h"
#include "generator/FigureText.h"
#include "generator/SongAssembly.h"
#include "platform/posix/MessageWire.h"
#include "platform/posix/PosixSupport.h"
#include "platform/posix/WindowRecords.h"
#include "store/LibraryStore.h"
#include "styles/StyleCatalogue.h"

#include <iostream>
#include <map>

namespace {

using namespace orvanel;
namespace fs = std::filesystem;

// Each target has its own subfolder and its own count, so its files are named seed-1, seed-2 and
// so on. The counts live only in this object: a second run starts at 1 again and overwrites files
// of the same name.
class Corpus {
public:
    explicit Corpus(fs::path folder) : folder_(std::move(folder)) {}
    void Add(const std::string& target, std::string_view bytes) {
        const fs::path dir = folder_ / target;
        fs::create_directories(dir);
        fuzz::WriteBytes(dir / ("seed-" + std::to_string(++count_[target])), bytes);
    }
    // The length is passed along with the pointer, so zero bytes inside a seed are kept.
    void Add(const std::string& target, const Bytes& bytes) {
        Add(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    fs::path folder_;
    std::map<std::string, int> count_;
};

// Failure is thrown rather than returned, which main turns into a message and exit code 1.
std::string ReadText(const fs::path& file) {
    auto text = platform::posix::ReadFileText(file);
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    return *text;
}

// Songs takes the entry at index 1 and Libraries the one at index 2, so a change of order changes
// their seeds too.
const std::vector<Bytes> kPatterns = {{2}, {0, 24, 2, 2}, {3, 3, 5, 5, 5, 26}, {7, 13, 20, 28}};

void Songs(Corpus& c) {
    SongInputs in;
    in.Steps = {2, 2, 1, 2, 2, 2, 1};
    in.Schema.StepUp = in.Schema.StepDown = 1;
    in.Schema.SemiTonesUp = {2, 0xFF};
    in.Rhythm = PatternFromBlob(kPatterns[1]);
    GenerationParams p;
    p.Tonics = {0};
    c.Add("song_reader", BuildSong(in, p).Bytes);
    // The inputs stay as they were and only the parameters change, so the second song differs by
    // its three tonics, bar settings and style name.
    p.Tonics = {0, 5, 10};
    p.ChordPerBar = true;
    p.BeatsPerBar = 3;
    p.SilenceBars = 1;
    p.StyleFile = "JAZZ.STY";
    c.Add("song_reader", BuildSong(in, p).Bytes);
}

void Styles(Corpus& c) {
    for (std::uint8_t beats : {3, 4}) {
        MetronomeSettings m;
        m.BeatsPerBar = beats;
        c.Add("style_beats", MetronomeStyleBytes(m));
    }
    std::string catalogue;
    // Records are joined with nothing between them, as StyleCatalogueFuzz expects one entry for
    // each full record size. Only ZZWALTZ begins with Z and gets 3; the others get 4.
    for (const char* name : {"JAZZ", "Bossa", "ZZWALTZ", "_ROCK", "a b", "LONGNAMEX"})
        for (std::uint8_t b : EncodeCatalogueRecord(name, name[0] == 'Z' ? 3 : 4))
            catalogue.push_back(static_cast<char>(b));
    c.Add("style_catalogue", catalogue);
    // The list mixes both line endings, entries with and without a title, and a style that
    // StyleTreeFuzz does not put in its folder.
    const std::string list = "~Jazz\r\n@JAZZ.STY,\\Medium swing^4\r\n~ Latin\r\n@Bossa.sty\r\n"
                             "~Waltz\n@ZZWALTZ.STY,Slow waltz^3\n@MISSING.STY\n";
    // The three fields must come in the order StyleTreeFuzz reads them: list, favorites,
    // catalogue.
    c.Add("style_tree",
          fuzz::FieldWriter().Bytes(list).Bytes("JAZZ.STY\n_ROCK.STY\n").Bytes(catalogue).Result());
}

void Figures(Corpus& c) {
    // Besides an empty figure, these hold the ends of a signed byte: 0x80 is -128 and 0x7F is 127.
    for (const Bytes& figure : {Bytes{2, 2, 0xFD, 1}, Bytes{}, Bytes{9, 0xF7, 0x80, 0x7F}})
        c.Add("figure_text", FigureText(figure));
    c.Add("figure_text", "+2 +2 -3 +1 x 12 -");
}

void Pictures(Corpus& c) {
    // Each pattern serves twice: its raw bytes are the picture target's input, and the bitmap
    // drawn from it is the reader's.
    for (const Bytes& pattern : kPatterns) {
        c.Add("pattern_picture", pattern);
        c.Add("bmp_reader", PatternGraphic(pattern));
    }
    c.Add("bmp_reader", WriteBmp(Image(3, 2, Rgb{1, 2, 3})));
    c.Add("bmp_reader", WriteBmp(Image(5, 3, std::vector<Rgb>(200, Rgb{9, 9, 9}), 7)));
}

void Libraries(Corpus& c, const fs::path& starterLibrary) {
    // The leading "F" makes LibraryFuzz take all that follows as the library file itself.
    c.Add("library", "F" + ReadText(starterLibrary));
    // Rows: category, mode, schema, pattern, instrument, a setting, then the parameters.
    fuzz::FieldWriter rows;
    // AddRows reads fields by position only, so one left out here would shift all the later ones.
    // The first byte is the low byte of this name's length, here 5; a name of 70 bytes would begin
    // with 0x46, which is "F", and the input would be taken for a whole file.
    rows.Bytes("Major").Bytes(Bytes{2, 2, 1, 2, 2, 2, 1});
    // The mode has no field for its category, because AddRows uses the id it got when appending
    // the category.
    rows.Number(0).Bytes("Ionian").Bytes(Bytes{2, 2, 1, 2, 2, 2, 1});
    rows.Bytes("Thirds").Number(1).Number(1).Bytes(Bytes{2, 0xFE}).Bytes(Bytes{0xFE, 2});
    rows.Bytes(kPatterns[2]).Bytes(PatternGraphic(kPatterns[2]));
    rows.Bytes("Flute").Number(0).Number(60).Number(84);
    rows.Bytes("KeyCycles").Bytes("0,5,10");
    // In ParamsFrom's order: tonics 0 and 5, 4 beats, 2 choruses, 1 silent bar, flags, tempo 120.
    // Flags 3 is 1 + 2, which sets both DownFirst and ChordPerBar.
    rows.Bytes(Bytes{0, 5}).Number(4).Number(2).Number(1).Number(3).Number(120);
    c.Add("library", rows.Result());
}

void Desktop(Corpus& c) {
    using namespace platform;
    using namespace platform::posix;
    constexpr WindowHandle kWindow = 1000; // the first window of the fuzz target's desktop
    auto request = [&](std::uint32_t kind, MessageId m, WParam w, LParam l,
                       std::optional<std::string> buffer) {
        // This views the lambda's own copy of the buffer, which lives until the seed is written. A
        // missing buffer is passed as a null pointer, which keeps it distinct from an empty one.
        std::span<const char> bytes;
        if (buffer)
            bytes = *buffer;
        c.Add("desktop_messages",
              EncodeRequest(MakeRequest(kind, kWindow, m, w, l, buffer ? &bytes : nullptr), bytes));
    };
    request(kWireSend, kWmGetText, 16, 0, std::string(16, '\0'));
    request(kWireSend, kWmSetText, 0, 0, std::string("New title"));
    request(kWireSend, kWmGetTextLength, 0, 0, std::nullopt);
    request(kWireSend, kWmUser + 0xF3, 0, 0, std::string("C:\\Song.MGU"));
    request(kWireSend, kWmUser + 0xF4, 0, 0, std::string(2, '\0'));
    request(kWirePost, kWmClose, 0, 0, std::nullopt);
    // No buffer goes with this text message, so its LParam is a bare number.
    request(kWireSend, kWmSetText, 0, 0x4141414141, std::nullopt);

    WindowRecord r;
    r.pid = 1;
    r.socket = "orvanel-desktop-1-0000";
    r.className = "TTitleWindow";
    // The title holds an equals sign and a backslash followed by the letter n, not a line break.
    r.title = "Title=Area\\n";
    std::string chain;
    // Builds a chain four deep: 5000 lies under kWindow, 5001 under 5000, and so on to 5003.
    for (WindowHandle h = 5000; h < 5004; ++h) {
        r.handle = h;
        r.parent = h == 5000 ? kWindow : h - 1;
        chain += FormatWindowRecord(r) + "\n";
    }
    c.Add("window_records", chain);
    // Two windows that name each other as parent: following parents from either one never reaches
    // a top.
    r.handle = 6000;
    r.parent = 6001;
    std::string loop = FormatWindowRecord(r) + "\n";
    r.handle = 6001;
    r.parent = 6000;
    c.Add("window_records", loop + FormatWindowRecord(r));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvanel-fuzz-seeds CORPUS_FOLDER STARTER_LIBRARY\n";
        return 2;
    }
    // Seeds are written as each step runs, so an unreadable starter library leaves those of the
    // first four steps on disk and skips the desktop ones.
    try {
        Corpus corpus(argv[1]);
        Songs(corpus);
        Styles(corpus);
        Figures(corpus);
        Pictures(corpus);
        Libraries(corpus, argv[2]);
        Desktop(corpus);
    } catch (const std::exception& e) {
        std::cerr << "orvanel-fuzz-seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
