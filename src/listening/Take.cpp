/*
 * Reads a recorded take by its file extension, then scores its notes against the exercise. The
 * FromSound flag set on reading later decides whether loudness reaches the report.
 */
#include "listening/Take.h"

#include "listening/ListeningError.h"
#include "listening/MidiTake.h"
#include "listening/SoundTake.h"
#include "listening/TakeAlignment.h"

#include <algorithm>
#include <cctype>

namespace orvanel {

namespace {

std::string LowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

Take ReadTake(const std::filesystem::path& file, const ExpectedPlay& play) {
    const std::string ext = LowerExtension(file);
    if (ext == ".mid" || ext == ".midi")
        return {ReadMidiTake(file), false};
    if (ext == ".wav" || ext == ".flac") {
        const Sound sound = ReadSound(file);
        // No expected notes are passed, only their range: where the take lies against the exercise
        // is worked out later, in AssessTake.
        return {HearNotes(sound.Samples, sound.SampleRate, RangeOf(play)), true};
    }
    throw ListeningError("a take is a MIDI file (.mid) or a sound file (.wav, .flac): " +
                         file.string());
}

TakeReport AssessTake(const ExpectedPlay& play, const Take& take, bool fromStart) {
    // A take from the start is compared on the exercise's own times; otherwise the offset is found
    // from its notes first.
    const double offset = fromStart ? 0 : FindTakeOffset(play, take.Notes);
    // Stays empty for a MIDI take.
    std::vector<double> levels;
    if (take.FromSound)
        for (const HeardNote& h : take.Notes)
            levels.push_back(h.Level);
    return ReportTake(play, Assess(play, take.Notes, offset), levels);
}

} // namespace orvanel
