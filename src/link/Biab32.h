#pragma once
// TBiab32: the remote control of Band-in-a-Box. It finds the running Band-in-a-Box (starting
// it when none runs), has it load a song, plays and stops it, and reads and steps its tempo
// control. A 32-bit Band-in-a-Box is driven directly with window messages and the shared block
// "PTWString"; one that does not answer the 32-bit handshake (the 16-bit program) is driven
// through the relay program pg16serv, which this component carries and starts.
//
// Every operation runs on the window thread and blocks on synchronous sends; a Band-in-a-Box
// that has gone makes a send fail (answer 0) after the platform's send time-out.

#include "biabfiles/BiabFile.h"
#include "link/BiabMessages.h"
#include "platform/SharedMemory.h"
#include "platform/Windowing.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orvanel {

// The relay program's file name beside the program (the same name on every system, like
// bbw.exe).
inline constexpr const char* kRelayFileName = "pg16serv.exe";

// The relay program carried inside the link (generated at build time).
const unsigned char* RelayImageData();
std::size_t RelayImageSize();

class TBiab32 {
public:
    using TNotifyEvent = std::function<void(TBiab32& sender)>;
    enum class TPendingAction { None, Play, LoadNow };

    TBiab32();
    // Tells Band-in-a-Box and the relay program that the link goes.
    virtual ~TBiab32();
    TBiab32(const TBiab32&) = delete;
    TBiab32& operator=(const TBiab32&) = delete;

    bool AutoPlay = true;  // kept for the main window; it changes nothing here
    bool StayOnTop = true; // Play makes ApplicationWindow topmost while it sends
    TNotifyEvent OnConnected;
    TNotifyEvent OnDisconnected; // the Biab window known to the link has gone or fell silent
    TNotifyEvent OnFileLoaded;
    TNotifyEvent OnFileNotFound;

    // The application's main window, made topmost by Play; none without windows.
    platform::WindowHandle ApplicationWindow = platform::kNoWindow;
    // Where the relay program is written and started from: this program's folder unless set.
    std::filesystem::path RelayFolder;

    // Locating: the full path of bbw.exe from the registry, or empty. Sets the Biab folder.
    std::string LocateBiab();
    // The Biab folder with its trailing separator; looks it up while it is empty.
    std::string BiabPath();
    // Remembers a program path picked by hand for the next lookups.
    void StoreBiabFilename(const std::string& fileName);

    void Connect();
    void Play();
    platform::LResult Stop();
    void LoadSong(const std::string& fileName);
    void LoadNow();
    void RefreshCurrentSong();
    void Disconnect();
    void TempoStep(bool up);
    std::string TempoText();

    platform::WindowHandle BiabWindow() const { return biabWindow_; }
    bool Is32() const { return is32_; }
    platform::WindowHandle ServerWindow() const { return serverWindow_; }
    platform::WindowHandle RelayWindow() const { return relayWindow_; }
    TPendingAction PendingAction() const { return pending_; }
    const std::string& FileToLoad() const { return fileToLoad_; }
    const std::string& CurrentSong() const { return currentSong_; }
    const TBiabFile* SongSummary() const { return songSummary_.get(); }

private:
    void Discover();
    void Handshake();
    void StartRelay();
    void FindTempoControls();
    void RunPendingAction();
    bool LoadThroughSongBlock();
    bool LoadThroughRelay();
    std::string CurrentSongFromBlock();
    std::string CurrentSongFromRelay();
    std::filesystem::path RelayPath() const;
    void Raise(const TNotifyEvent& event);

    std::string biabFolder_;
    platform::WindowHandle biabWindow_ = platform::kNoWindow;
    bool is32_ = false;
    platform::WindowHandle serverWindow_ = platform::kNoWindow;
    platform::WindowHandle relayWindow_ = platform::kNoWindow;
    std::unique_ptr<platform::TMemMap> exeInfo_;
    TPendingAction pending_ = TPendingAction::None;
    std::string fileToLoad_;
    std::string currentSong_;
    std::unique_ptr<TBiabFile> songSummary_;
    platform::WindowHandle tempoDisplay_ = platform::kNoWindow;
    platform::WindowHandle tempoStep_ = platform::kNoWindow;
    bool runningPending_ = false;
};

} // namespace orvanel
