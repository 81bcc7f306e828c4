/*
 * Settles what one "Go !" will make, from the options given now, the remembered settings and the
 * database, in that order of preference. ChooseGo runs the steps, which fill one GoChoice and read
 * what earlier steps put there: the accompaniment needs the folder, and the key order needs the
 * rows, the tonics, the seed and the practice settings. Nothing is written to the Band-in-a-Box
 * folder here; a metronome style that has to be written is just noted in the parameters. Choices
 * that cannot be carried out throw.
 */
#include "choice/GoChoice.h"

#include "music/TempoBounds.h"
#include "practice/KeyOrder.h"
#include "practice/PracticeError.h"
#include "practice/PracticeLog.h"
#include "practice/PracticeSession.h"
#include "practice/PracticeSettings.h"
#include "practice/SeededDraw.h"
#include "store/LibraryStore.h"
#include "styles/StyleBeats.h"

#include <algorithm>
#include <charconv>

namespace orvanel {

namespace fs = std::filesystem;

namespace {

// The chosen ID when its row exists, else the first row's; -1 for an empty table.
std::int32_t ChosenOrFirst(const std::vector<std::int32_t>& ids, std::int32_t chosen) {
    // With rows 3, 5 and 9, a chosen 5 stays 5, while a 7 whose row is gone becomes 3.
    if (std::find(ids.begin(), ids.end(), chosen) != ids.end())
        return chosen;
    return ids.empty() ? -1 : ids.front();
}

std::vector<std::int32_t> ModeIDs(TdmDB& db, std::int32_t category) {
    std::vector<std::int32_t> ids;
    for (const ModeRow& m : db.ModesOf(category))
        ids.push_back(m.ID);
    return ids;
}

bool ExistingFolder(const fs::path& folder) {
    // The error code keeps a folder that cannot be looked at from throwing; it counts as not
    // there.
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

// The exercise's rows: the chosen ones, else the remembered ones when they still exist, else
// the first of their tables (as the window's lists show them at start).
void ChooseRows(TdmDB& db, const RememberedSettings& s, const GoOptions& o, GenerationParams& p) {
    // The scale is settled first because the remembered mode is looked for among that scale's
    // modes only; if the scale falls back to the first, the mode usually does too. IDs given in
    // the options are taken without a look at the tables, and so is the remembered instrument.
    const std::int32_t scale = ChosenOrFirst(db.ModeCategs().IDs(), s.Scale);
    p.ModeID = o.ModeID.value_or(ChosenOrFirst(ModeIDs(db, scale), s.Mode));
    p.SchemaID = o.SchemaID.value_or(ChosenOrFirst(db.Schemas().IDs(), s.Schema));
    p.PatternID = o.PatternID.value_or(ChosenOrFirst(db.Rhythms().IDs(), s.Pattern));
    p.InstrumentID = o.InstrumentID.value_or(s.InstrumentID);
}

std::vector<int> ChooseTonics(TdmDB& db, const RememberedSettings& s, const GoOptions& o) {
    // A list of tonics wins over the circle, and the circle over a single tonic.
    if (o.Tonics)
        return *o.Tonics;
    if (!o.Circle)
        return {o.Tonic.value_or(s.Tonic)};
    std::vector<int> circle = LoadCircle(db).Tonics;
    if (circle.empty())
        throw std::runtime_error("the stored circle plays no tonic");
    return circle;
}

void ChooseAccompaniment(const RememberedSettings& s, const GoOptions& o, GoChoice& go) {
    GenerationParams& p = go.Params;
    go.Accompaniment = o.Accompaniment.value_or(s.UseMetro);
    // A metronome sets its own style file and beats and returns early, so o.BeatsPerBar counts for
    // an external style only.
    if (go.Accompaniment != kExternalStyle) {
        const MetronomeSettings style{o.Accents.value_or(s.MetroAccents),
                                      MetronomeBeats(go.Accompaniment),
                                      o.Timebase.value_or(s.Timebase)};
        go.Style = WrittenStyle{go.Accompaniment, style};
        p.StyleFile = kMetronomeStyleName;
        p.BeatsPerBar = style.BeatsPerBar;
        return;
    }
    p.StyleFile = o.StyleFile.value_or(s.FileSty);
    if (p.StyleFile.empty())
        throw std::runtime_error("the external style has no file name; choose one");
    // A remembered style keeps its remembered beats. One named now gets the beats read from its
    // file, or 4 when the file is not in the folder. Beats given in the options replace either: a
    // style read as 3 with an option of 6 plays 6.
    p.BeatsPerBar = s.BeatsPerBar;
    // A style named now gives its own beats when the folder holds it.
    if (o.StyleFile) {
        const fs::path file = p.BiabFolder / p.StyleFile;
        std::error_code ec;
        p.BeatsPerBar =
            !p.BiabFolder.empty() && fs::is_regular_file(file, ec) ? ReadStyleBeats(file) : 4;
    }
    p.BeatsPerBar = o.BeatsPerBar.value_or(p.BeatsPerBar);
}

void ChooseMetronomeWrite(const GoOptions& o, GoChoice& go) {
    // Params.MetronomeStyle is set only when the file has to be written, so these returns mean
    // "write nothing".
    if (!o.NeedFolder || !go.Style || go.Params.BiabFolder.empty())
        return;
    std::error_code ec;
    // If the check itself fails, exists is false and the style is written again.
    const bool exists = fs::exists(go.Params.BiabFolder / kMetronomeStyleName, ec);
    if (MetronomeStyleToWrite(o.LastWritten, *go.Style, exists))
        go.Params.MetronomeStyle = go.Style->Style;
}

void ChoosePractice(const PracticeSettings& remembered, const GoOptions& o, GoChoice& go) {
    PracticeSettings& s = go.Practice.Settings;
    s = remembered;
    // Naming a ladder also switches it on, unless LadderOn says otherwise.
    s.LadderOn = o.LadderOn.value_or(s.LadderOn || o.Ladder.has_value());
    s.Ladder = o.Ladder.value_or(s.Ladder);
    s.Muted = o.Muted.value_or(s.Muted);
    // Only values given now are checked; remembered ones pass as they are.
    if (o.Ladder)
        CheckTempoLadder(s.Ladder);
    if (o.Muted)
        CheckMutedBars(s.Muted);
}

void ChooseKeyOrder(TdmDB& db, const GoOptions& o, GoChoice& go) {
    KeyOrderChoice order;
    // Random order needs several keys to act on. The circle's stored wish is looked up only when
    // the options do not ask for random order themselves.
    order.RandomOrder = go.ManyKeys && (o.RandomOrder || (o.Circle && LoadCircle(db).RandomOrder));
    order.Seed = go.Practice.Seed;
    const bool weakestFirst = o.WeakestFirst || go.Practice.Settings.WeakestFirst;
    if (weakestFirst) {
        const GenerationParams& p = go.Params;
        // On a PracticeError, Weakest stays unset, so unless the order is random the tonics below
        // are left as chosen. Other exceptions go on to the caller.
        try {
            order.Weakest =
                WeakestFirstTempi(db, PracticeLog::Beside(db.Path()).EntriesOf(
                                          {p.ModeID, p.SchemaID, p.PatternID, p.InstrumentID}));
        } catch (const PracticeError& e) {
            // The song is still made, in the order it would have without the log.
            go.LogProblem = e.what();
        }
    }
    go.RandomOrder = order.RandomOrder;
    go.Ordered = order.RandomOrder || order.Weakest.has_value();
    if (go.Ordered)
        go.Params.Tonics = KeysToPlay(go.Params.Tonics, go.ManyKeys, order);
}

} // namespace

std::uint8_t MetronomeBeats(int accompaniment) {
    // Any value but kMetronome44 gives 3, so kExternalStyle must be sorted out before the call.
    return accompaniment == kMetronome44 ? 4 : 3;
}

int BoxNumber(const std::string& text, int low, int high) {
    int value = low;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number. Between 1 and 10, "7" gives 7 and "25" gives 10, but "7x",
    // an empty text and a number too large for an int all give 1.
    if (error != std::errc() || at != end)
        value = low;
    return std::clamp(value, low, high);
}

bool MetronomeStyleToWrite(const std::optional<WrittenStyle>& lastWritten, const WrittenStyle& now,
                           bool fileExists) {
    // An empty lastWritten differs from any style, so the first time always writes.
    return !fileExists || lastWritten != now;
}

fs::path ChooseBiabFolder(const std::optional<fs::path>& chosen,
                          const std::function<std::string()>& locate,
                          const std::string& remembered) {
    // A folder chosen outright must exist; it never gives way to another one. The located and
    // remembered folders are tried in turn, and an empty path means that none was found.
    if (chosen) {
        if (!ExistingFolder(*chosen))
            throw std::runtime_error("the Band-in-a-Box folder " + chosen->string() +
                                     " does not exist");
        return *chosen;
    }
    if (locate)
        if (const fs::path found = locate(); ExistingFolder(found))
            return found;
    return ExistingFolder(remembered) ? fs::path(remembered) : fs::path();
}

GenerationParams ChooseExercise(TdmDB& db, const RememberedSettings& s, const GoOptions& o) {
    GenerationParams p;
    ChooseRows(db, s, o, p);
    p.Tonics = ChooseTonics(db, s, o);
    p.DownFirst = o.DownFirst.value_or(false);
    p.ChordPerBar = o.ChordPerBar.value_or(s.AddChord);
    // The remembered chorus count and tempo are texts, so BoxNumber brings them into range;
    // numbers from the options are not clamped here.
    p.Choruses = o.Choruses.value_or(BoxNumber(s.Chorus, kFewestChoruses, kMostChoruses));
    p.Tempo = o.Tempo.value_or(BoxNumber(s.Tempo, kSlowestTempo, kFastestTempo));
    p.SilenceBars = o.SilenceBars.value_or(s.SilenceBars);
    return p;
}

GoChoice ChooseGo(TdmDB& db, const RememberedSettings& s, const GoOptions& o) {
    GoChoice go;
    go.Params = ChooseExercise(db, s, o);
    // This goes by how the keys were asked for, not by their number: a list of one tonic counts as
    // many keys.
    go.ManyKeys = o.Circle || o.Tonics.has_value();
    // When no folder is needed, the path is passed on without a check that it exists.
    go.Params.BiabFolder = o.NeedFolder ? ChooseBiabFolder(o.BiabFolder, o.Locate, s.BiabFolder)
                                        : o.BiabFolder.value_or(s.BiabFolder);
    ChooseAccompaniment(s, o, go);
    ChooseMetronomeWrite(o, go);
    // A drawn seed is kept short, so that it can be typed back.
    go.Practice.Seed = o.Seed.value_or(FreshSeed() % 1000000);
    ChoosePractice(ReadPracticeSettings(db), o, go);
    // Last, because it reorders the tonics and reads the rows, the seed and the practice settings
    // chosen above.
    ChooseKeyOrder(db, o, go);
    return go;
}

std::string KeysLine(const GoChoice& go) {
    const bool mutedAtRandom = go.Practice.Settings.Muted.Kind == MutedBarsKind::RandomShare;
    // The seed is shown only where chance played a part. With seed 42, muted bars at random and
    // unordered keys give "muted bars (seed 42)"; a weakest-first order alone gives the keys
    // without a seed; with neither the line is empty.
    std::string line = go.Ordered      ? "keys: " + KeysLabel(go.Params.Tonics)
                       : mutedAtRandom ? "muted bars"
                                       : "";
    if (go.RandomOrder || (!line.empty() && mutedAtRandom))
        line += " (seed " + std::to_string(go.Practice.Seed) + ")";
    return line;
}

} // namespace orvanel
