// pg16serv: the relay between the link and a 16-bit Band-in-a-Box. The link names the
// Band-in-a-Box window and the song through global atoms; the relay passes them on with the
// message numbers of the 32-bit channel, but with its own buffers behind lParam (far pointers
// on the 16-bit system) instead of the shared block.
//
//   pg16serv <link window handle in decimal>

#include "link/BiabMessages.h"
#include "platform/Atoms.h"
#include "platform/Messages.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string>

namespace {

using namespace orvanel::platform;

using namespace orvanel::biabmsg;

constexpr auto kLinkCheckInterval = std::chrono::milliseconds(1000);

WindowHandle ParseHandle(const std::string& text) {
    WindowHandle handle = kNoWindow;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), handle);
    return error == std::errc() && end == text.data() + text.size() ? handle : kNoWindow;
}

class Relay {
public:
    explicit Relay(WindowHandle link) : link_(link) {}

    bool Running() const { return running_; }
    WindowHandle Link() const { return link_; }

    LResult Handle(MessageId message, WParam wParam, LParam lParam) {
        switch (message) {
        case kRelayCommand:
            return Command(wParam, TakeAtomName(lParam));
        case kRelayQuery:
            return Query(wParam);
        case kWmClose:
            Close();
            return 0;
        default:
            return 0;
        }
    }

    // Leaving, for whatever reason: Band-in-a-Box is told first.
    void Close() {
        SayGoodbye();
        running_ = false;
    }

private:
    static std::string TakeAtomName(LParam lParam) {
        const auto atom = static_cast<Atom>(lParam & 0xFFFF);
        std::string name = GlobalAtomName(atom, 255);
        DeleteGlobalAtom(atom);
        return name;
    }

    LResult Command(WParam command, const std::string& name) {
        switch (command) {
        case 1: {
            const WindowHandle biab = ParseHandle(name);
            const LResult answer = SendWindowMessageBuffer(biab, kHello16, 0, data_).value_or(0);
            biab_ = biab;
            return answer;
        }
        case 3: {
            std::string path = name;
            path.push_back('\0');
            return SendWindowMessageBuffer(biab_, kLoadSong, 0, path).value_or(0);
        }
        case 5:
            SayGoodbye();
            return 0;
        case 7:
        case 8:
            Click(ParseHandle(name), command == 7 ? 5 : 0x100000);
            return 0;
        default:
            return 0;
        }
    }

    LResult Query(WParam command) {
        if (command == 6) {
            Close();
            return 0;
        }
        if (command != 2)
            return 0;
        std::array<char, orvanel::kRelaySongBufferSize> buffer{};
        if (SendWindowMessageBuffer(biab_, kCurrentSong, 0, buffer).value_or(0) <= 0)
            return 0;
        return AddGlobalAtom(std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size())));
    }

    static void Click(WindowHandle window, LParam point) {
        SendWindowMessage(window, kWmRButtonDown, 1, point);
        SendWindowMessage(window, kWmRButtonUp, 0, point);
    }

    void SayGoodbye() {
        if (biab_ == kNoWindow)
            return;
        SendWindowMessageBuffer(biab_, kGoodbye, 0, data_);
        biab_ = kNoWindow;
    }

    WindowHandle link_;
    WindowHandle biab_ = kNoWindow;
    std::array<char, 10> data_{};
    bool running_ = true;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 0;
    try {
        Relay relay(ParseHandle(argv[1]));
        const WindowHandle form =
            CreateOwnWindow("Pg16BitsServer", "TPg16BitsServer",
                            [&relay](MessageId m, WParam w, LParam l) -> std::optional<LResult> {
                                return relay.Handle(m, w, l);
                            });
        // The link destroys its window when it goes; a relay left behind by a link that died
        // leaves as well rather than live on unseen.
        while (relay.Running()) {
            WaitForMessages(kLinkCheckInterval);
            if (relay.Running() && !IsWindowAlive(relay.Link()))
                relay.Close();
        }
        DestroyOwnWindow(form);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}
