#include "app/BiabLink.h"

#include <stdexcept>

namespace orvanel {
namespace {

// Until the link to Band-in-a-Box is part of the build: no folder is found (the window asks
// for it) and remote control reports that it is unavailable.
class UnavailableLink : public BiabLink {
public:
    std::string BiabPath() override { return folder_; }
    void StoreBiabFilename(const std::string& file) override
    {
        const auto slash = file.find_last_of("/\\");
        folder_ = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    }
    void LoadSong(const std::string&) override { Unavailable(); }
    void Play() override { Unavailable(); }
    void Stop() override { Unavailable(); }
    void TempoStep(bool) override { Unavailable(); }
    std::string TempoText() override { return {}; }
    JoystickReading ReadJoystick() override { return {167, 0}; }

private:
    [[noreturn]] static void Unavailable()
    {
        throw std::runtime_error("The link to Band-in-a-Box is not part of this build yet");
    }
    std::string folder_;
};

} // namespace

std::unique_ptr<BiabLink> MakeBiabLink()
{
    return std::make_unique<UnavailableLink>();
}

} // namespace orvanel
