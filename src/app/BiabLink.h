#pragma once
// What the main window uses of the Band-in-a-Box link: the folder, a program path the user
// picked, loading a song, play, stop and the tempo by joystick. The program uses the
// real link, reached as orvanel-cli reaches it (link/LinkChoice.h); the window tests use a
// stand-in that needs no running Band-in-a-Box.

#include "link/JoystickTempo.h"
#include "link/LinkChoice.h"

#include <functional>
#include <memory>
#include <string>

namespace orvanel {

class BiabLink {
public:
    virtual ~BiabLink() = default;

    // The Band-in-a-Box folder with a trailing separator; empty when it cannot be found.
    virtual std::string BiabPath() = 0;
    // Remembers a Band-in-a-Box program file the user picked.
    virtual void StoreBiabFilename(const std::string& file) = 0;
    // Where the dialog asking for the program file opens; empty for the dialog's choice.
    virtual std::string ProgramDialogFolder() const { return {}; }
    // Why Band-in-a-Box cannot be reached at all (shown as a status); empty when it can.
    virtual std::string Unreachable() const { return {}; }
    // Has Band-in-a-Box (started when needed) load a song.
    virtual void LoadSong(const std::string& file) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // One tick of the joystick timer: reads the joystick, steps the tempo, reads it back.
    virtual JoystickTickResult JoystickTick() = 0;

    // Raised after each connection, and when the link is lost.
    std::function<void()> OnConnected;
    std::function<void()> OnDisconnected;
};

// The link to the real Band-in-a-Box, reached as `settings` choose (on the direct link, the
// relay program is written into their RelayFolder).
std::unique_ptr<BiabLink> MakeBiabLink(const LinkChoiceSettings& settings = {});
// The same over a backend already made (tests give one of their choice).
std::unique_ptr<BiabLink> MakeBiabLink(std::unique_ptr<LinkBackend> backend);

} // namespace orvanel
