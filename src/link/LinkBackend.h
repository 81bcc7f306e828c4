#pragma once
// What the program's windows and orvanel-cli drive of Band-in-a-Box, whichever way it is
// reached: in this process through the link (TBiab32, on Windows and on the stand-in desktop),
// through orvanel-link running inside a Wine prefix, or not at all. Paths given and returned
// are this program's own paths; a backend converts them where Band-in-a-Box sees others.
//
// Events are raised on the calling thread, inside the call that caused them, as TBiab32 does.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orvanel {

class LinkBackend {
public:
    virtual ~LinkBackend() = default;

    // The full path of bbw.exe found through the registry, or empty.
    virtual std::string LocateBiab() = 0;
    // The Band-in-a-Box folder with a trailing separator; empty when it cannot be found.
    virtual std::string BiabPath() = 0;
    // Remembers a program file picked by hand for the next lookups.
    virtual void StoreBiabFilename(const std::string& file) = 0;
    // Where a file dialog asking for bbw.exe starts; empty for the dialog's own choice.
    virtual std::filesystem::path ProgramDialogFolder() const { return {}; }
    // Why Band-in-a-Box cannot be reached at all; empty when it can be tried.
    virtual std::string Unreachable() const { return {}; }

    virtual void Connect() = 0;
    virtual void LoadSong(const std::string& file) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void TempoStep(bool up) = 0;
    virtual std::string TempoText() = 0;

    // After an operation: whether a Band-in-a-Box window answers, whether an action waits for
    // the next connection, and the song Band-in-a-Box reported last.
    virtual bool Connected() = 0;
    virtual bool ActionPending() = 0;
    virtual std::string CurrentSong() = 0;

    std::function<void()> OnConnected;
    std::function<void()> OnDisconnected;
    std::function<void()> OnFileLoaded;
    std::function<void()> OnFileNotFound;

protected:
    static void Raise(const std::function<void()>& event) {
        if (event)
            event();
    }
};

// The link in this process (TBiab32), writing its relay program into `relayFolder` (the
// program file's folder when empty).
std::unique_ptr<LinkBackend> MakeDirectLink(const std::filesystem::path& relayFolder = {});

// A backend whose every operation fails with "Band-in-a-Box cannot be reached: <why>".
std::unique_ptr<LinkBackend> MakeUnreachableLink(std::string why);

} // namespace orvanel
