/*
 * Turns an assessment into a report and prints that report as a table or as JSON. ReportTake
 * gathers the figures per key and puts the notes that were not right together with the extra ones
 * in tick order, and MistakeOf gives each its names, bar and beat. Both printers read nothing but
 * the finished report. They leave out the offset of missed and extra notes, which have no pair to
 * measure it from.
 */
#include "listening/TakeReport.h"

#include "music/Pitch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvanel {

namespace {

// Small negative values can round to zero and keep their sign: -0.3 with no decimals prints "-0",
// which becomes "0" here.
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    return s == "-0" || s == "-0.0" ? s.substr(1) : s;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A negative Note means that no note was expected and a negative HeardPitch that none was heard;
// each leaves its name empty, which the printers show as "-" or null. Both names use the key
// signature of the passage at the verdict's tick.
Mistake MistakeOf(const ExpectedPlay& play, const NoteVerdict& v) {
    Mistake m;
    const Passage& p = play.Passages()[play.PassageAt(v.Tick)];
    m.Key = p.Key;
    m.Chorus = p.Chorus;
    m.Bar = play.BarAt(v.Tick);
    m.Beat = play.BeatAt(v.Tick);
    m.Expected = v.Note >= 0 ? NoteName(play.Notes()[v.Note].Pitch, p.Fifths) : "";
    m.Heard = v.HeardPitch >= 0 ? NoteName(v.HeardPitch, p.Fifths) : "";
    m.Kind = v.Kind;
    m.OffsetMs = v.OffsetMs;
    return m;
}

} // namespace

std::string NoteName(double pitch, int fifths) {
    const long key = std::lround(pitch);
    // Integer division rounds towards zero, so negative keys off a multiple of twelve need one
    // octave less: 60 gives 60 / 12 - 1 = 4, while -1 gives 0 - 1 - 1 = -2.
    const long octave = key / kPitchClasses - 1 - (key < 0 && key % kPitchClasses != 0);
    const long pc = ((key % kPitchClasses) + kPitchClasses) % kPitchClasses;
    return std::string(PitchClassName(static_cast<int>(pc), fifths)) + std::to_string(octave);
}

TakeReport ReportTake(const ExpectedPlay& play, const Assessment& a,
                      const std::vector<double>& levels) {
    TakeReport r;
    r.Keys = FiguresPerKey(play, a, levels);
    std::vector<NoteVerdict> wrong;
    for (const NoteVerdict& v : a.Notes)
        if (v.Kind != Verdict::Right)
            wrong.push_back(v);
    wrong.insert(wrong.end(), a.Extras.begin(), a.Extras.end());
    // Stable, so on the same tick a missed or wrong note stays ahead of an extra one, which was
    // appended after it.
    std::stable_sort(wrong.begin(), wrong.end(),
                     [](const NoteVerdict& x, const NoteVerdict& y) { return x.Tick < y.Tick; });
    for (const NoteVerdict& v : wrong)
        r.Mistakes.push_back(MistakeOf(play, v));
    return r;
}

std::string TakeReportText(const TakeReport& r) {
    std::string out =
        "key  chorus  tempo  notes  right      median ms  spread ms  drift ms  extra\n";
    for (const KeyFigures& k : r.Keys) {
        char line[160];
        // The strings made by Fixed are temporaries that live until this call ends, so their
        // c_str() may be passed here but not kept. A row longer than the buffer is cut, not
        // overrun.
        std::snprintf(line, sizeof line, "%-4s %6d %6d %6d %6d %4s%%  %9s  %9s  %8s  %5d\n",
                      k.Key.c_str(), k.Chorus, k.Tempo, k.Notes, k.Right,
                      Fixed(k.RightPercent(), 0).c_str(), Fixed(k.MedianOffsetMs, 0).c_str(),
                      Fixed(k.TimingSpreadMs, 0).c_str(),
                      k.DriftMs ? Fixed(*k.DriftMs, 0).c_str() : "-", k.Extras);
        out += line;
    }
    // A take without mistakes ends here, with no heading for an empty table.
    if (r.Mistakes.empty())
        return out + "no mistakes\n";
    out += "\nmistakes:\nkey  chorus  bar  beat  expected  heard  verdict  ms\n";
    for (const Mistake& m : r.Mistakes) {
        char line[160];
        std::snprintf(
            line, sizeof line, "%-4s %6d %4d %5s  %-8s  %-5s  %-7s  %s\n", m.Key.c_str(), m.Chorus,
            m.Bar, Fixed(m.Beat, 2).c_str(), m.Expected.empty() ? "-" : m.Expected.c_str(),
            m.Heard.empty() ? "-" : m.Heard.c_str(), std::string(VerdictName(m.Kind)).c_str(),
            m.Kind == Verdict::Missed || m.Kind == Verdict::Extra ? "-"
                                                                  : Fixed(m.OffsetMs, 0).c_str());
        out += line;
    }
    return out;
}

std::string TakeReportJson(const TakeReport& r) {
    std::string out = "{\"keys\":[";
    for (std::size_t i = 0; i < r.Keys.size(); ++i) {
        const KeyFigures& k = r.Keys[i];
        // The std::string around the first literal makes the joining work, since two plain
        // literals cannot be added. The comma goes before every entry but the first.
        out += (i ? "," : "") + std::string("{\"key\":") + JsonText(k.Key) +
               ",\"chorus\":" + std::to_string(k.Chorus) + ",\"tempo\":" + std::to_string(k.Tempo) +
               ",\"notes\":" + std::to_string(k.Notes) + ",\"right\":" + std::to_string(k.Right) +
               ",\"extra\":" + std::to_string(k.Extras) +
               ",\"median_offset_ms\":" + Fixed(k.MedianOffsetMs, 1) +
               ",\"spread_ms\":" + Fixed(k.TimingSpreadMs, 1) +
               ",\"drift_ms\":" + (k.DriftMs ? Fixed(*k.DriftMs, 1) : "null") + "}";
    }
    out += "],\"mistakes\":[";
    for (std::size_t i = 0; i < r.Mistakes.size(); ++i) {
        const Mistake& m = r.Mistakes[i];
        out += (i ? "," : "") + std::string("{\"key\":") + JsonText(m.Key) +
               ",\"chorus\":" + std::to_string(m.Chorus) + ",\"bar\":" + std::to_string(m.Bar) +
               ",\"beat\":" + Fixed(m.Beat, 2) +
               ",\"expected\":" + (m.Expected.empty() ? "null" : JsonText(m.Expected)) +
               ",\"heard\":" + (m.Heard.empty() ? "null" : JsonText(m.Heard)) +
               ",\"verdict\":" + JsonText(std::string(VerdictName(m.Kind))) + ",\"offset_ms\":" +
               (m.Kind == Verdict::Missed || m.Kind == Verdict::Extra ? "null"
                                                                      : Fixed(m.OffsetMs, 1)) +
               "}";
    }
    return out + "]}\n";
}

} // namespace orvanel
