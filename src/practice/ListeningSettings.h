#pragma once
// The listening choices remembered in the library's settings table: listening on or off, the
// kind of input and the input chosen of each kind (by name), and whether a take is recorded
// beside the practice log. Written when the user changes them. The inputs themselves are
// listed and opened by the listening layer.

#include <string>

namespace orvanel {

class TdmDB;

// What the musician plays into: a MIDI instrument or a microphone (or line input).
enum class InputKind { Midi, Sound };

inline constexpr const char* kMidiInputSetting = "ListenMidiInput";
inline constexpr const char* kSoundInputSetting = "ListenSoundInput";

struct ListeningSettings {
    bool On = false;                  // ListenOn
    InputKind Kind = InputKind::Midi; // ListenKind: 0 MIDI, 1 sound
    std::string MidiInput;            // ListenMidiInput
    std::string SoundInput;           // ListenSoundInput
    bool RecordTake = false;          // ListenRecordTake
    const std::string& Input() const { return Kind == InputKind::Midi ? MidiInput : SoundInput; }
};

ListeningSettings ReadListeningSettings(const TdmDB& db);
void WriteListeningSettings(TdmDB& db, const ListeningSettings& s);

} // namespace orvanel
