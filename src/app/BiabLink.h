#pragma once
// What the main window uses of the Band-in-a-Box link: the folder, a program path the user
// picked, loading a song, play, stop and the tempo by joystick. The program uses the
// real link; the window tests use a stand-in that needs no running Band-in-a-Box.

#include "link/JoystickTempo.h"

#include <filesystem>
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

// The link to the real Band-in-a-Box; the relay program is written into `relayFolder` (the
// program file's folder when empty).
std::unique_ptr<BiabLink> MakeBiabLink(const std::filesystem::path& relayFolder = {});

} // namespace orvanel
