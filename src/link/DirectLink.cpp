// The link in this process: TBiab32 as it is, on Windows and on the stand-in desktop.

#include "link/Biab32.h"
#include "link/LinkBackend.h"

#include <stdexcept>

namespace orvanel {

namespace {

// The callbacks given to biab_ capture this, so an instance must stay at one address for its whole
// life; MakeDirectLink creates it on the heap and hands out only the pointer.
class DirectLink : public LinkBackend {
public:
    explicit DirectLink(const std::filesystem::path& relayFolder) {
        biab_.RelayFolder = relayFolder;
        biab_.AutoPlay = false;
        // Each lambda reads its handler when the event fires, not here, so a handler assigned
        // after construction is still reached and one left unset is skipped by Raise.
        biab_.OnConnected = [this](TBiab32&) { Raise(OnConnected); };
        biab_.OnDisconnected = [this](TBiab32&) { Raise(OnDisconnected); };
        biab_.OnFileLoaded = [this](TBiab32&) { Raise(OnFileLoaded); };
        biab_.OnFileNotFound = [this](TBiab32&) { Raise(OnFileNotFound); };
    }

    std::string LocateBiab() override { return biab_.LocateBiab(); }
    std::string BiabPath() override { return biab_.BiabPath(); }
    void StoreBiabFilename(const std::string& file) override { biab_.StoreBiabFilename(file); }
    void Connect() override { biab_.Connect(); }
    void LoadSong(const std::string& file) override { biab_.LoadSong(file); }
    void Play() override { biab_.Play(); }
    void Stop() override { biab_.Stop(); }
    void TempoStep(bool up) override { biab_.TempoStep(up); }
    std::string TempoText() override { return biab_.TempoText(); }
    bool Connected() override { return biab_.BiabWindow() != platform::kNoWindow; }
    bool ActionPending() override { return biab_.PendingAction() != TBiab32::TPendingAction::None; }
    std::string CurrentSong() override { return biab_.CurrentSong(); }

private:
    TBiab32 biab_;
};

// Operations throw while the state queries answer quietly, so a caller can ask Connected,
// ActionPending and CurrentSong at any time without catching anything.
class UnreachableLink : public LinkBackend {
public:
    explicit UnreachableLink(std::string why) : why_(std::move(why)) {}

    std::string LocateBiab() override { Fail(); }
    // Empty, so the song can still be written where the user points.
    std::string BiabPath() override { return ""; }
    // Keeps nothing and does not throw, so the caller gets no sign that the path was dropped.
    void StoreBiabFilename(const std::string&) override {}
    std::string Unreachable() const override { return why_; }
    void Connect() override { Fail(); }
    void LoadSong(const std::string&) override { Fail(); }
    void Play() override { Fail(); }
    void Stop() override { Fail(); }
    void TempoStep(bool) override { Fail(); }
    std::string TempoText() override { Fail(); }
    bool Connected() override { return false; }
    bool ActionPending() override { return false; }
    std::string CurrentSong() override { return ""; }

private:
    // Being noreturn lets LocateBiab and TempoText, which must give back a string, end in this
    // call without a return statement.
    [[noreturn]] void Fail() const {
        throw std::runtime_error("Band-in-a-Box cannot be reached: " + why_);
    }
    std::string why_;
};

} // namespace

std::unique_ptr<LinkBackend> MakeDirectLink(const std::filesystem::path& relayFolder) {
    return std::make_unique<DirectLink>(relayFolder);
}

std::unique_ptr<LinkBackend> MakeUnreachableLink(std::string why) {
    return std::make_unique<UnreachableLink>(std::move(why));
}

} // namespace orvanel
