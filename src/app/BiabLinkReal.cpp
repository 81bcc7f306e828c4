/*
 * Puts the BiabLink interface over a TBiab32 object, which does the work; calls go down to it and
 * its connection events come back up through the interface's callbacks.
 */
#include "app/BiabLink.h"
#include "link/Biab32.h"
#include "platform/Joystick.h"

namespace orvanel {
namespace {

class RealLink : public BiabLink {
public:
    explicit RealLink(const std::filesystem::path& relayFolder) {
        biab_.RelayFolder = relayFolder;
        biab_.AutoPlay = false;
        biab_.StayOnTop = true;
        // The callback is looked up when the event comes, so one set after construction is still
        // called.
        biab_.OnConnected = [this](TBiab32&) {
            if (OnConnected)
                OnConnected();
        };
        biab_.OnDisconnected = [this](TBiab32&) {
            if (OnDisconnected)
                OnDisconnected();
        };
    }

    std::string BiabPath() override { return biab_.BiabPath(); }
    void StoreBiabFilename(const std::string& file) override { biab_.StoreBiabFilename(file); }
    void LoadSong(const std::string& file) override { biab_.LoadSong(file); }
    void Play() override { biab_.Play(); }
    void Stop() override { biab_.Stop(); }
    JoystickTickResult JoystickTick() override {
        // Without the qualifier the name would find this member, which hides the free function.
        return orvanel::JoystickTick(platform::SystemJoystick(), biab_);
    }

private:
    TBiab32 biab_;
};

} // namespace

std::unique_ptr<BiabLink> MakeBiabLink(const std::filesystem::path& relayFolder) {
    return std::make_unique<RealLink>(relayFolder);
}

} // namespace orvanel
