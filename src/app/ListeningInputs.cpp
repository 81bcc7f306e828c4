#include "app/ListeningInputs.h"

#ifdef ORVANEL_HAS_LISTENING
#include "listening/InputDevices.h"
#include "listening/ListeningError.h"
#endif

namespace orvanel {
namespace {

std::function<InputLists()>& StandIn() {
    static std::function<InputLists()> present;
    return present;
}

#ifdef ORVANEL_HAS_LISTENING
// The listening layer's own words for a kind without inputs.
std::string NoneSaid(InputKind kind) {
    try {
        ChooseInput(kind, {}, "");
    } catch (const ListeningError& e) {
        return e.what();
    }
    return {};
}
#endif

} // namespace

void SetPresentInputsForTests(std::function<InputLists()> present) {
    StandIn() = std::move(present);
}

InputLists PresentInputs() {
    if (StandIn())
        return StandIn()();
    InputLists lists;
#ifdef ORVANEL_HAS_LISTENING
    lists.Available = true;
    lists.Midi = MidiInputNames();
    lists.Sound = SoundInputNames();
    lists.NoMidi = NoneSaid(InputKind::Midi);
    lists.NoSound = NoneSaid(InputKind::Sound);
#endif
    return lists;
}

} // namespace orvanel
