#include "app/BiabLink.h"
#include "platform/Joystick.h"

namespace orvanel {
namespace {

class RealLink : public BiabLink {
public:
    explicit RealLink(std::unique_ptr<LinkBackend> backend) : biab_(std::move(backend)) {
        biab_->OnConnected = [this] {
            if (OnConnected)
                OnConnected();
        };
        biab_->OnDisconnected = [this] {
            if (OnDisconnected)
                OnDisconnected();
        };
    }

    std::string BiabPath() override { return biab_->BiabPath(); }
    void StoreBiabFilename(const std::string& file) override { biab_->StoreBiabFilename(file); }
    std::string ProgramDialogFolder() const override {
        return biab_->ProgramDialogFolder().string();
    }
    std::string Unreachable() const override { return biab_->Unreachable(); }
    void LoadSong(const std::string& file) override { biab_->LoadSong(file); }
    void Play() override { biab_->Play(); }
    void Stop() override { biab_->Stop(); }
    JoystickTickResult JoystickTick() override {
        return orvanel::JoystickTick(platform::SystemJoystick(), *biab_);
    }

private:
    std::unique_ptr<LinkBackend> biab_;
};

} // namespace

std::unique_ptr<BiabLink> MakeBiabLink(const LinkChoiceSettings& settings) {
    return MakeBiabLink(MakeChosenLink(settings));
}

std::unique_ptr<BiabLink> MakeBiabLink(std::unique_ptr<LinkBackend> backend) {
    return std::make_unique<RealLink>(std::move(backend));
}

} // namespace orvanel
