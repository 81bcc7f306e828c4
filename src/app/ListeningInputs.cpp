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

// The inputs of one kind; none, with the reason, when its library cannot be loaded.
std::vector<std::string> Present(InputKind kind, std::string& none) {
    try {
        none = NoneSaid(kind);
        return InputNames(kind);
    } catch (const ListeningError& e) {
        none = e.what();
        return {};
    }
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
    lists.Midi = Present(InputKind::Midi, lists.NoMidi);
    lists.Sound = Present(InputKind::Sound, lists.NoSound);
#endif
    return lists;
}

} // namespace orvanel
