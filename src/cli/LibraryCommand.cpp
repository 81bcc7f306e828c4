// orvanel-cli library: what the library holds, in the order the lists show it.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "music/NoteValues.h"
#include "music/Pitch.h"
#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"

#include <iostream>

namespace orvanel::cli {
namespace {

// Signed reading suits figures that move up and down, unsigned reading plain steps: the bytes 2
// and 254 give "+2 -2" when signed and "2 254" when not. Zero never gets a plus sign.
std::string Numbers(const Bytes& bytes, bool signedValues) {
    std::string out;
    for (std::uint8_t b : bytes) {
        const int v = signedValues ? static_cast<std::int8_t>(b) : b;
        // The std::string around the sign matters: it makes the + join strings, where two plain
        // literals could not be added.
        out += (out.empty() ? "" : " ") + std::string(signedValues && v > 0 ? "+" : "") +
               std::to_string(v);
    }
    return out.empty() ? "(none)" : out;
}

// Degrees count from 0, so 0 is "I", 4 is "V" and 11 is "XII". Anything outside 0 to 11 gives "-"
// instead of reading past the array.
std::string DegreeName(int degree) {
    static const char* kRoman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                   "VII", "VIII", "IX",  "X",  "XI", "XII"};
    return degree >= 0 && degree < 12 ? kRoman[degree] : "-";
}

// Octaves are counted from 1 at note 0: 0 gives octave 1, 12 gives octave 2, and 60 gives 60 / 12
// + 1 = 6.
std::string NoteName(int note) {
    return std::string(TonicNames[((note % 12) + 12) % 12]) + std::to_string(note / 12 + 1);
}

// Bytes without a palette hint are shown as "#" and their number, so unknown values stay visible.
// Unlike Numbers, an empty list gives an empty string.
std::string NoteValues(const Bytes& data) {
    std::string out;
    for (std::uint8_t b : data) {
        // The range test comes before the cast, so PaletteHint is only asked about values below
        // kNoteTypeCount.
        std::string_view hint = b < kNoteTypeCount ? PaletteHint(static_cast<TNoteType>(b)) : "";
        out += (out.empty() ? "" : ", ") +
               (hint.empty() ? "#" + std::to_string(b) : std::string(hint));
    }
    return out;
}

void PrintScales(TdmDB& db) {
    const auto categories = db.ModeCategs().List();
    std::cout << "Scale categories (" << categories.size() << "):\n";
    for (const auto& c : categories) {
        std::cout << "  [" << c.ID << "] " << c.Name << "  steps " << Numbers(c.Data, false)
                  << "\n";
        // The modes are fetched per category and set below it; the number in brackets is the ID
        // that --mode takes.
        for (const auto& m : db.ModesOf(c.ID))
            std::cout << "      [" << m.ID << "] " << DegreeName(m.Degree) << " " << m.Name
                      << "  steps " << Numbers(m.Data, false) << "\n";
    }
}

void PrintSchemas(TdmDB& db) {
    const auto schemas = db.Schemas().List();
    std::cout << "Schemas (" << schemas.size() << "):\n";
    // The figures are printed signed because they can move either way, unlike the scale steps
    // above.
    for (const auto& s : schemas)
        std::cout << "  [" << s.ID << "] " << s.Name << "  up: step " << s.StepUp << ", figure "
                  << Numbers(s.SemiTonesUp, true) << "; down: step " << s.StepDown << ", figure "
                  << Numbers(s.SemiTonesDown, true) << "\n";
}

void PrintPatterns(TdmDB& db) {
    const auto patterns = db.Rhythms().List();
    std::cout << "Patterns (" << patterns.size() << "):\n";
    for (const auto& p : patterns)
        std::cout << "  [" << p.ID << "] " << NoteValues(p.Data) << "\n";
}

void PrintInstruments(TdmDB& db) {
    const auto instruments = db.Instruments().List();
    std::cout << "Instruments (" << instruments.size() << "):\n";
    // Transpose may be negative, and % keeps the sign in C++; adding 12 and taking % again brings
    // the index into 0 to 11, so -3 becomes 9.
    for (const auto& i : instruments)
        std::cout << "  [" << i.ID << "] " << i.Name << "  tone "
                  << TonicNames[((i.Transpose % 12) + 12) % 12] << ", range "
                  << NoteName(i.MinRange) << ".." << NoteName(i.MaxRange)
                  << (i.BiabTranspose.empty() ? "" : ", in Band-in-a-Box: " + i.BiabTranspose)
                  << "\n";
}

// The tonic and the circle's entries index TonicNames directly, without the wrapping used for
// instruments, so ReadRememberedSettings has to deliver 0 to 11.
void PrintSettings(const TdmDB& db) {
    const RememberedSettings s = ReadRememberedSettings(db);
    std::cout << "Remembered choices:\n"
              << "  category " << s.Scale << ", mode " << s.Mode << ", schema " << s.Schema
              << ", pattern " << s.Pattern << ", instrument " << s.InstrumentID << "\n"
              << "  tonic " << TonicNames[s.Tonic] << ", choruses " << s.Chorus << ", tempo "
              << s.Tempo << ", beats per bar " << int(s.BeatsPerBar) << "\n"
              << "  circle:";
    for (int t : s.Circle.Tonics)
        std::cout << " " << TonicNames[t];
    std::cout << "\n";
}

} // namespace

int RunLibrary(const Args& args) {
    Options options(args, "library");
    if (!options.Words().empty())
        throw UsageError("library takes no words");
    // Opened before the first line is printed, so if opening throws, nothing has reached stdout.
    TdmDB db(LibraryOption(options));
    std::cout << "Library " << db.Path().string() << "\n";
    PrintScales(db);
    PrintSchemas(db);
    PrintPatterns(db);
    PrintInstruments(db);
    PrintSettings(db);
    return 0;
}

} // namespace orvanel::cli
