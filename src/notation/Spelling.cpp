#include "notation/Spelling.h"

#include "music/Pitch.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace orvanel {

namespace {

constexpr std::array<int, 7> kLetterPitch = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kLetterFifths = {0, 2, 4, -1, 1, 3, 5};
constexpr std::array<int, 7> kSharpOrder = {3, 0, 4, 1, 5, 2, 6}; // F C G D A E B
constexpr std::array<int, 7> kMajorSteps = {2, 2, 1, 2, 2, 2, 1};
constexpr int kMaxSignature = 6; // seven sharps or flats read worse than the enharmonic key

int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Alteration that brings a letter to a pitch class, in -6..5.
int AlterTo(int letter, int pitchClass) {
    const int d = WrapPitchClass(pitchClass - kLetterPitch[letter]);
    return d > 5 ? d - 12 : d;
}

NoteName NameOfFifths(int fifths) {
    const int index = ((fifths + 1) % 7 + 7) % 7;
    return {kSharpOrder[index], FloorDiv(fifths + 1, 7)};
}

NoteName ParseTonicName(std::string_view text) {
    static constexpr std::string_view kLetters = "CDEFGAB";
    NoteName n{static_cast<int>(kLetters.find(text[0])), 0};
    for (char c : text.substr(1))
        n.Alter += c == 'b' ? -1 : 1;
    return n;
}

// The tonic as TonicNames shows it, then its enharmonic name when it has a black key.
std::vector<NoteName> TonicCandidates(int tonic) {
    const NoteName shown = ParseTonicName(TonicNames[tonic]);
    std::vector<NoteName> names = {shown};
    if (shown.Alter == -1)
        names.push_back({(shown.Letter + 6) % 7, 1});
    return names;
}

// Pitch-class offsets of the degrees above the tonic.
std::vector<int> DegreeOffsets(const StepList& steps) {
    std::vector<int> offsets;
    int sum = 0;
    for (int s : steps) {
        offsets.push_back(WrapPitchClass(sum));
        sum += s;
    }
    return offsets;
}

// Index of the major-scale degree the steps start on, when they are a mode of the major scale.
std::optional<int> MajorRotation(const StepList& steps) {
    if (steps.size() != kMajorSteps.size())
        return std::nullopt;
    for (int m = 0; m < 7; ++m) {
        bool same = true;
        for (int k = 0; k < 7 && same; ++k)
            same = steps[k] == kMajorSteps[(k + m) % 7];
        if (same)
            return m;
    }
    return std::nullopt;
}

// Letter steps above the tonic for an interval in semitones, where the scale does not
// settle it: flats for the minor intervals, a raised fourth or fifth only where the
// scale has no perfect fourth or fifth to share the letter with.
int IntervalLetters(int interval, const std::array<bool, 12>& present) {
    static constexpr std::array<int, 12> kLetters = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    if (interval == 6 && !present[5])
        return 3;
    if (interval == 8 && !present[7])
        return 4;
    return kLetters[interval];
}

struct Candidate {
    std::array<NoteName, 12> names;
    int cost = 0;
};

// Names every pitch class from the tonic: degree letters for a seven-note scale, interval
// letters otherwise (and for the pitch classes outside the scale).
std::optional<Candidate> NameFrom(NoteName tonic, const std::vector<int>& offsets,
                                  bool letterPerDegree) {
    const int tonicPc = WrapPitchClass(kLetterPitch[tonic.Letter] + tonic.Alter);
    std::array<bool, 12> present{};
    for (int o : offsets)
        present[o] = true;
    Candidate c;
    for (int i = 0; i < 12; ++i) {
        const int letter = (tonic.Letter + IntervalLetters(i, present)) % 7;
        c.names[WrapPitchClass(tonicPc + i)] = {letter, AlterTo(letter, tonicPc + i)};
    }
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        const int pc = WrapPitchClass(tonicPc + offsets[k]);
        const int letter =
            letterPerDegree ? static_cast<int>((tonic.Letter + k) % 7) : c.names[pc].Letter;
        const int alter = AlterTo(letter, pc);
        if (std::abs(alter) > 2)
            return std::nullopt;
        c.names[pc] = {letter, alter};
        c.cost += std::abs(alter) > 1 ? 10 : std::abs(alter);
    }
    return c;
}

} // namespace

int LetterPitchClass(int letter) {
    return kLetterPitch[letter];
}

std::string NoteNameText(const NoteName& name) {
    std::string text(1, "CDEFGAB"[name.Letter]);
    text.append(static_cast<std::size_t>(std::abs(name.Alter)), name.Alter < 0 ? 'b' : '#');
    return text;
}

int FifthsOf(const NoteName& name) {
    return kLetterFifths[name.Letter] + 7 * name.Alter;
}

int SignatureAlter(int fifths, int letter) {
    const int index = static_cast<int>(std::find(kSharpOrder.begin(), kSharpOrder.end(), letter) -
                                       kSharpOrder.begin());
    if (fifths > 0)
        return index < fifths ? 1 : 0;
    return 6 - index < -fifths ? -1 : 0;
}

ScaleSpelling SpellScale(const StepList& steps, int tonicPitchClass) {
    const int tonic = WrapPitchClass(tonicPitchClass);
    const std::vector<int> offsets = DegreeOffsets(steps);
    ScaleSpelling s;
    if (auto m = MajorRotation(steps)) {
        // The parent major key, moved to its enharmonic key when it would need more than
        // seven sharps or flats.
        const int modeFifths = kLetterFifths[*m];
        int parent = FifthsOf(ParseTonicName(TonicNames[tonic])) - modeFifths;
        if (parent > kMaxSignature)
            parent -= 12;
        if (parent < -kMaxSignature)
            parent += 12;
        s.Fifths = parent;
        s.Tonic = NameOfFifths(parent + modeFifths);
        s.ByPitchClass = NameFrom(s.Tonic, offsets, true)->names;
        return s;
    }
    const bool letterPerDegree = steps.size() == 7;
    std::optional<Candidate> best;
    for (const NoteName& name : TonicCandidates(tonic)) {
        auto c = NameFrom(name, offsets, letterPerDegree);
        if (c && (!best || c->cost < best->cost)) {
            best = c;
            s.Tonic = name;
        }
    }
    if (!best) { // no letter per degree fits: name by intervals
        s.Tonic = TonicCandidates(tonic).front();
        best = NameFrom(s.Tonic, offsets, false);
    }
    s.ByPitchClass = best->names;
    return s;
}

WrittenPitch Spell(const ScaleSpelling& spelling, int pitch) {
    const NoteName name = spelling.ByPitchClass[WrapPitchClass(pitch)];
    return {name, FloorDiv(pitch - name.Alter - kLetterPitch[name.Letter], 12) - 1};
}

} // namespace orvanel
