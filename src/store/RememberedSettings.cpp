/*
 * Loads and saves the choices kept in the settings table, and converts the custom circle to and
 * from its text form. Reading replaces many missing or out-of-range values with defaults. Each
 * writer groups its settings in one transaction, so they are saved together or not at all.
 * WriteRememberedSettings leaves the circle, the metronome accents and the timebase alone; those
 * have their own writers, though ReadRememberedSettings loads them too.
 */
#include "store/RememberedSettings.h"

#include "store/LibraryStore.h"

#include <algorithm>
#include <cctype>

namespace orvanel {
namespace {

// The value is cut to its low byte before the range check. An empty setting reads as -1, becomes
// 255 and gives the fallback; 300 becomes 44 and passes a limit of 127.
std::uint8_t LowByteAtMost(int value, int most, std::uint8_t fallback) {
    const auto low = static_cast<std::uint8_t>(value & 0xFF);
    return low > most ? fallback : low;
}

// A missing row and an empty stored text both read as "", so both give the fallback.
std::string TextOr(const TdmDB& db, const char* name, const char* fallback) {
    std::string text = db.ReadConfigString(name);
    return text.empty() ? fallback : text;
}

std::string MetroKey(int beat) {
    return "KeyMetro" + std::to_string(beat);
}

// The two digits of an entry as a tonic, when they are digits naming one.
std::optional<int> EntryTonic(char tens, char units) {
    // isdigit is undefined for negative values, which a plain char outside ASCII may have, hence
    // the casts.
    if (!std::isdigit(static_cast<unsigned char>(tens)) ||
        !std::isdigit(static_cast<unsigned char>(units)))
        return std::nullopt;
    const int tonic = (tens - '0') * 10 + (units - '0');
    if (tonic >= kCircleSize)
        return std::nullopt;
    return tonic;
}

} // namespace

const std::vector<int>& CircleOfFifths() {
    // Each tonic is the one before plus 5, modulo 12: after 10 comes 15 - 12 = 3.
    static const std::vector<int> tonics = {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7};
    return tonics;
}

const std::vector<int>& CircleOfFourths() {
    // Each tonic is the one before plus 7, modulo 12, which gives the other circle backwards after
    // the leading 0.
    static const std::vector<int> tonics = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    return tonics;
}

std::vector<CircleEntry> ParseCircleText(const std::string& text) {
    std::vector<CircleEntry> entries;
    // An entry counts while both of its digits lie within the text; a missing mark is "N".
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        // An entry that names no tonic is skipped and reading goes on three characters later.
        // "00O05N07" gives 0 played, then 5 and 7 not played.
        if (auto tonic = EntryTonic(text[i], text[i + 1]))
            entries.push_back({*tonic, i + 2 < text.size() && text[i + 2] == 'O'});
    }
    return entries;
}

std::string CircleText(const std::vector<CircleEntry>& entries) {
    std::string text;
    for (const CircleEntry& e : entries) {
        // Both digits are written even for small tonics, as in "05O", because ParseCircleText
        // relies on entries being three characters long.
        text += static_cast<char>('0' + e.Tonic / 10);
        text += static_cast<char>('0' + e.Tonic % 10);
        text += e.Played ? 'O' : 'N';
    }
    return text;
}

CircleChoice LoadCircle(const TdmDB& db) {
    CircleChoice c;
    // WriteCircleSettings stores the enum's own number, so Custom must stay 2 and Fourths 1 for a
    // saved choice to load again. Other numbers, and the -1 of an empty setting, give fifths.
    switch (db.ReadConfigInt("KeyIdxCycles")) {
    case 2:
        c.Kind = CircleKind::Custom;
        // Keeps the stored order and drops entries not marked as played, so the list may end up
        // empty.
        for (const CircleEntry& e : ParseCircleText(db.ReadConfigString("KeyCycles")))
            if (e.Played)
                c.Tonics.push_back(e.Tonic);
        c.Hint = "Generate custom circle";
        break;
    case 1:
        c.Kind = CircleKind::Fourths;
        c.Tonics = CircleOfFourths();
        c.Hint = "Generate circle of fourths";
        break;
    default:
        c.Kind = CircleKind::Fifths;
        c.Tonics = CircleOfFifths();
        c.Hint = "Generate circle of fifths";
        break;
    }
    c.RandomOrder = db.ReadConfigInt("KeyRandomOrder") == 1;
    return c;
}

RememberedSettings ReadRememberedSettings(const TdmDB& db) {
    RememberedSettings s;
    // These five IDs are kept as read, without a check that the entry still exists; -1 means that
    // no choice is stored.
    s.Mode = db.ReadConfigInt("KeyMode");
    s.Scale = db.ReadConfigInt("KeyScale");
    s.Pattern = db.ReadConfigInt("KeyPattern");
    s.Schema = db.ReadConfigInt("KeySchema");
    s.InstrumentID = db.ReadConfigInt("KeyInstru");
    const int tonic = db.ReadConfigInt("KeyTonic");
    s.Tonic = tonic >= 0 && tonic < kCircleSize ? tonic : 0;
    s.Chorus = TextOr(db, "KeyChorus", "3");
    s.Tempo = TextOr(db, "KeyTempo", "80");
    s.AddChord = db.ReadConfigInt("KeyAddChord") == 1;
    s.FileSty = db.ReadConfigString("KeyFileSty");
    s.UseMetro = db.ReadConfigInt("KeyUseMetro");
    for (int beat = 1; beat <= 4; ++beat)
        s.MetroAccents[beat - 1] = LowByteAtMost(db.ReadConfigInt(MetroKey(beat)), 127, 80);
    s.Timebase = LowByteAtMost(db.ReadConfigInt("KeyTimebase"), 16, 16);
    s.BeatsPerBar = LowByteAtMost(db.ReadConfigInt("KeySignature"), 4, 4);
    s.StyleCategory = db.ReadConfigString("KeyCatStyle");
    s.BiabFolder = db.ReadConfigString("KeyBbwExe");
    // Turns the -1 of an empty setting into no silent bars.
    s.SilenceBars = std::max(0, db.ReadConfigInt("KeySilence"));
    s.Circle = LoadCircle(db);
    // An empty or negative setting leaves the default that RememberedSettings gives AutoLoad; 0
    // turns it off and a positive number turns it on.
    if (const int autoLoad = db.ReadConfigInt("KeyAutoLoad"); autoLoad >= 0)
        s.AutoLoad = autoLoad > 0;
    return s;
}

void WriteRememberedSettings(TdmDB& db, const RememberedSettings& s) {
    db.Transaction([&] {
        // A negative ID means no choice, so the row is left as it is and the choice saved earlier
        // survives.
        const auto writeChoice = [&](const char* name, std::int32_t id) {
            if (id >= 0)
                db.WriteConfigInt(name, id);
        };
        writeChoice("KeyScale", s.Scale);
        writeChoice("KeyMode", s.Mode);
        writeChoice("KeyInstru", s.InstrumentID);
        writeChoice("KeySchema", s.Schema);
        writeChoice("KeyPattern", s.Pattern);
        db.WriteConfigInt("KeyUseMetro", s.UseMetro);
        db.WriteConfigInt("KeyTonic", s.Tonic);
        db.WriteConfigString("KeyChorus", s.Chorus);
        db.WriteConfigString("KeyTempo", s.Tempo);
        db.WriteConfigString("KeyFileSty", s.FileSty);
        db.WriteConfigString("KeyBbwExe", s.BiabFolder);
        db.WriteConfigInt("KeySilence", s.SilenceBars);
        db.WriteConfigInt("KeySignature", s.BeatsPerBar);
        db.WriteConfigInt("KeyAddChord", s.AddChord ? 1 : 0);
        db.WriteConfigInt("KeyAutoLoad", s.AutoLoad ? 1 : 0);
        db.WriteConfigString("KeyCatStyle", s.StyleCategory);
    });
}

void WriteCircleSettings(TdmDB& db, CircleKind kind, const std::vector<CircleEntry>& custom,
                         bool randomOrder) {
    db.Transaction([&] {
        // The custom list is saved whatever the kind, so choosing fifths or fourths does not lose
        // it.
        db.WriteConfigString("KeyCycles", CircleText(custom));
        db.WriteConfigInt("KeyIdxCycles", static_cast<int>(kind));
        db.WriteConfigInt("KeyRandomOrder", randomOrder ? 1 : 0);
    });
}

void WriteMetronomeSettings(TdmDB& db, const std::array<std::uint8_t, 4>& accents,
                            std::uint8_t timebase) {
    db.Transaction([&] {
        // Beats count from 1 in the setting names and from 0 in the array: KeyMetro1 holds
        // accents[0]. On loading, an accent above 127 reads back as 80 and a timebase above 16 as
        // 16.
        for (int beat = 1; beat <= 4; ++beat)
            db.WriteConfigInt(MetroKey(beat), accents[beat - 1]);
        db.WriteConfigInt("KeyTimebase", timebase);
    });
}

} // namespace orvanel
