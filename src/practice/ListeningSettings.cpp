/*
 * Moves the listening choices between a ListeningSettings and the library's settings, flags as 0
 * or 1 and inputs as strings. The reader and the writer must agree on names and codes.
 */
#include "practice/ListeningSettings.h"

#include "store/LibraryStore.h"

namespace orvanel {

ListeningSettings ReadListeningSettings(const TdmDB& db) {
    ListeningSettings s;
    // Just an exact 1 turns a flag on or selects sound; other numbers give off or MIDI.
    s.On = db.ReadConfigInt("ListenOn") == 1;
    s.Kind = db.ReadConfigInt("ListenKind") == 1 ? InputKind::Sound : InputKind::Midi;
    s.MidiInput = db.ReadConfigString(kMidiInputSetting);
    s.SoundInput = db.ReadConfigString(kSoundInputSetting);
    s.RecordTake = db.ReadConfigInt("ListenRecordTake") == 1;
    return s;
}

void WriteListeningSettings(TdmDB& db, const ListeningSettings& s) {
    // One transaction groups the five settings, which belong together.
    db.Transaction([&] {
        db.WriteConfigInt("ListenOn", s.On ? 1 : 0);
        db.WriteConfigInt("ListenKind", s.Kind == InputKind::Sound ? 1 : 0);
        db.WriteConfigString(kMidiInputSetting, s.MidiInput);
        db.WriteConfigString(kSoundInputSetting, s.SoundInput);
        db.WriteConfigInt("ListenRecordTake", s.RecordTake ? 1 : 0);
    });
}

} // namespace orvanel
