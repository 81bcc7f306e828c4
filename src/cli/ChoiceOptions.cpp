/*
 * Turns a command's options into the choice of one song. GoOptionsFrom collects them, using
 * ReadKeys, ReadStyle and ReadPractice for the groups with rules of their own, and leaves what was
 * not given unset so that the remembered settings apply. ChooseFromOptions then adds the folder
 * search, calls ChooseGo and makes the checks that need the remembered settings or the finished
 * choice. Values that break a rule here end in UsageError, while an unknown folder is a plain
 * std::runtime_error.
 */
#include "cli/ChoiceOptions.h"

#include "link/LinkChoice.h"
#include "music/Pitch.h"
#include "music/TempoBounds.h"
#include "practice/PracticeError.h"
#include "store/LibraryStore.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace orvanel::cli {

namespace {

// Both bounds are allowed: for 1 to 40, 40 passes and 41 is refused.
int InRange(const std::string& name, int value, int low, int high) {
    if (value < low || value > high)
        throw UsageError("option " + name + " takes " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not " + std::to_string(value));
    return value;
}

// Splits "a<sep>b<sep>c" into whole numbers; nothing when one is not a number.
std::optional<std::vector<int>> Numbers(const std::string& text, char separator) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    // Empty text gives an empty list rather than nothing, which is why IntList tests for both. A
    // separator at the very end adds no item, so "1,2," reads as 1 and 2.
    while (std::getline(in, item, separator)) {
        const std::optional<int> v = ParseInt(item);
        if (!v)
            return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

// A Band-in-a-Box style file name: a plain 8.3 name ending in ".sty".
std::string StyleFileName(const std::string& name) {
    std::string lower = name;
    // The lower-case copy serves only the test of the ending; the name is returned as typed. The
    // unsigned char parameter matters because std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool plain = name.find_first_of("/\\:") == std::string::npos;
    // The sizes include ".sty", so 5 to 12 means 1 to 8 characters before it; JAZZ.STY has 8 in
    // all. The size tests must stay ahead of substr, whose start would wrap around for a name
    // shorter than 4.
    if (!plain || name.size() < 5 || name.size() > 12 || lower.substr(lower.size() - 4) != ".sty")
        throw UsageError("a style is metronome-3/4, metronome-4/4 or a style file name such as "
                         "JAZZ.STY (at most 8 characters before .sty), not '" +
                         name + "'");
    return name;
}

void ReadKeys(const Options& o, GoOptions& g) {
    // Counts the key options given, so any two together are refused instead of one quietly
    // winning.
    const int given =
        (o.Value("--tonic") ? 1 : 0) + (o.Value("--tonics") ? 1 : 0) + (o.Flag("--circle") ? 1 : 0);
    if (given > 1)
        throw UsageError("choose one of --tonic, --tonics and --circle");
    if (auto name = o.Value("--tonic")) {
        g.Tonic = TonicFromName(*name);
        if (!g.Tonic)
            throw UsageError("a tonic is one of C Db D Eb E F Gb G Ab A Bb B, not '" + *name + "'");
    }
    // Takes numbers from 0 up, unlike --tonic, which takes a note name. The order and any repeats
    // are passed on as given.
    if (o.Value("--tonics"))
        g.Tonics = IntList(o, "--tonics", 0, kPitchClasses - 1);
    g.Circle = o.Flag("--circle");
}

void ReadStyle(const Options& o, GoOptions& g) {
    if (auto style = o.Value("--style")) {
        // These two names are matched exactly, including case; anything else must pass as a style
        // file name. Without --style the accompaniment stays unset and the remembered one counts.
        if (*style == "metronome-3/4" || *style == "metronome-4/4") {
            g.Accompaniment = *style == "metronome-3/4" ? kMetronome34 : kMetronome44;
        } else {
            g.Accompaniment = kExternalStyle;
            g.StyleFile = StyleFileName(*style);
        }
    }
    g.BeatsPerBar = IntInRange(o, "--beats", 1, 255);
    if (o.Value("--accents")) {
        const std::vector<int> a = IntList(o, "--accents", 1, 127);
        if (a.size() != 4)
            throw UsageError("option --accents takes four velocities");
        // The optional must hold an array before the copy can write into it, and the size test
        // above ensures that exactly four values arrive.
        g.Accents.emplace();
        std::copy(a.begin(), a.end(), g.Accents->begin());
    }
    // The upper bound of 255 is what lets the value fit the 8-bit field without loss.
    if (auto t = IntInRange(o, "--timebase", 1, 255))
        g.Timebase = static_cast<std::uint8_t>(*t);
}

// A practice value refused as the practice options dialog refuses it, named by its option.
template <typename Check> void CheckedAs(const std::string& option, Check check) {
    // The practice rules throw PracticeError; turning it into UsageError makes the refusal count
    // as wrong words on the command line and names the option at fault.
    try {
        check();
    } catch (const PracticeError& e) {
        throw UsageError("option " + option + ": " + e.what());
    }
}

void ReadPractice(const Options& o, GoOptions& g) {
    if (o.Value("--ladder") && o.Flag("--no-ladder"))
        throw UsageError("choose one of --ladder and --no-ladder");
    if (auto text = o.Value("--ladder")) {
        const auto n = Numbers(*text, ':');
        if (!n || n->size() < 3 || n->size() > 4)
            throw UsageError("option --ladder takes START:TARGET:STEP or "
                             "START:TARGET:STEP:CHORUSES (whole numbers), not '" +
                             *text + "'");
        // 60:120:5 fills the first three values and takes 1 for the fourth; 60:120:5:2 gives 2
        // instead.
        g.Ladder = TempoLadder{(*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1};
        CheckedAs("--ladder", [&] { CheckTempoLadder(*g.Ladder); });
        // Giving a ladder also switches it on for this run. With neither ladder option LadderOn
        // stays unset, which is different from the false that --no-ladder stores.
        g.LadderOn = true;
    }
    if (o.Flag("--no-ladder"))
        g.LadderOn = false;
    const int mutes = (o.Value("--mute-every") ? 1 : 0) + (o.Value("--mute-share") ? 1 : 0) +
                      (o.Flag("--no-mute") ? 1 : 0);
    if (mutes > 1)
        throw UsageError("choose one of --mute-every, --mute-share and --no-mute");
    if (auto every = o.Int("--mute-every")) {
        g.Muted = MutedBarsRule{MutedBarsKind::EveryN, *every};
        CheckedAs("--mute-every", [&] { CheckMutedBars(*g.Muted); });
    }
    if (auto share = o.Int("--mute-share")) {
        // The second value in the braces is the one EveryN uses, so the percentage is set by name
        // before the check.
        g.Muted = MutedBarsRule{MutedBarsKind::RandomShare};
        g.Muted->SharePercent = *share;
        CheckedAs("--mute-share", [&] { CheckMutedBars(*g.Muted); });
    }
    // An explicit None overrides the remembered rule; leaving Muted unset would keep it.
    if (o.Flag("--no-mute"))
        g.Muted = MutedBarsRule{MutedBarsKind::None};
}

} // namespace

std::optional<int> IntInRange(const Options& o, const std::string& name, int low, int high) {
    if (auto v = o.Int(name))
        return InRange(name, *v, low, high);
    return std::nullopt;
}

// The option must have been given, because its value is dereferenced without a test; the callers
// here ask for it first. One number out of bounds refuses the whole list.
std::vector<int> IntList(const Options& o, const std::string& name, int low, int high) {
    const auto values = Numbers(*o.Value(name), ',');
    if (!values)
        throw UsageError("option " + name + " takes whole numbers separated by commas");
    if (values->empty())
        throw UsageError("option " + name + " needs at least one number");
    for (int v : *values)
        InRange(name, v, low, high);
    return *values;
}

GoOptions GoOptionsFrom(const Options& o) {
    GoOptions g;
    if (auto folder = o.Value("--biab-folder"))
        g.BiabFolder = *folder;
    g.ModeID = o.Int("--mode");
    g.SchemaID = o.Int("--schema");
    g.PatternID = o.Int("--pattern");
    g.InstrumentID = o.Int("--instrument");
    ReadKeys(o, g);
    // The two switches can only turn a setting on. When absent they leave it unset, not false, so
    // the remembered value still holds.
    if (o.Flag("--down-first"))
        g.DownFirst = true;
    if (o.Flag("--chord-per-bar"))
        g.ChordPerBar = true;
    g.Choruses = IntInRange(o, "--choruses", kFewestChoruses, kMostChoruses);
    g.Tempo = IntInRange(o, "--tempo", kSlowestTempo, kFastestTempo);
    g.SilenceBars = IntInRange(o, "--silence", 0, kMaxSongBars);
    ReadStyle(o, g);
    g.RandomOrder = o.Flag("--random-order");
    if (auto seed = o.Int("--seed")) {
        // Must come before the cast, which would turn -1 into the largest 64-bit number.
        if (*seed < 0)
            throw UsageError("option --seed takes a number 0 or more");
        g.Seed = static_cast<std::uint64_t>(*seed);
    }
    g.WeakestFirst = o.Flag("--weakest-first");
    ReadPractice(o, g);
    return g;
}

GoChoice ChooseFromOptions(const Options& o, TdmDB& db, bool needFolder) {
    GoOptions g = GoOptionsFrom(o);
    g.NeedFolder = needFolder;
    // The lambda refers to o, so it may only run while the options live; ChooseGo is called below
    // within that time. Without needFolder no search is set up.
    if (needFolder)
        g.Locate = [&o] { return MakeChosenLink(LinkSettingsOption(o))->BiabPath(); };
    // The accompaniment that will be in force: the one given now, else the remembered one. So
    // --beats alone is accepted over a remembered style file, but refused together with
    // metronome-4/4.
    const bool metronome = g.Accompaniment ? *g.Accompaniment != kExternalStyle
                                           : ReadRememberedSettings(db).UseMetro != kExternalStyle;
    if (g.BeatsPerBar && metronome)
        throw UsageError("option --beats is for an external style; a metronome sets its own");
    GoChoice go = ChooseGo(db, ReadRememberedSettings(db), g);
    if (needFolder && go.Params.BiabFolder.empty())
        throw std::runtime_error("no Band-in-a-Box folder is remembered or found; give one "
                                 "with --biab-folder");
    const bool mutedAtRandom = go.Practice.Settings.Muted.Kind == MutedBarsKind::RandomShare;
    // Judged on the finished choice rather than on the options, because a random draw can also
    // come from what is remembered. A seed that would have nothing to repeat is refused, not
    // ignored.
    if (g.Seed && !go.RandomOrder && !mutedAtRandom)
        throw UsageError("option --seed repeats a random order of keys or of muted bars: give it "
                         "with --circle (or --tonics) and --random-order, or with --mute-share");
    // The song is still made, as the window makes it, in the order it has without the log.
    if (!go.LogProblem.empty())
        std::cerr << "orvanel-cli: the practice log could not be read: " << go.LogProblem << "\n";
    return go;
}

} // namespace orvanel::cli
