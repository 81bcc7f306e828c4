// biab locate | load FILE | play | stop | tempo [up|down]: one link operation each, from the
// connection (starting Band-in-a-Box when it is not running) to the link's end.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "link/Biab32.h"

#include <filesystem>
#include <iostream>

namespace orvanel::cli {

namespace {

constexpr const char* kNotFound = "Band-in-a-Box was not found";

// A link that remembers what it reported.
struct Link {
    // The biab member owns the connection, and the two flags record what its handlers reported, so
    // a command can turn a silent outcome into an error after the call.
    TBiab32 biab;
    bool notFound = false;
    bool loaded = false;

    // Both handlers capture this, so a Link has to stay where it was constructed; the commands
    // here keep it as a local variable.
    Link() {
        biab.RelayFolder = ProgramFolder(); // the program's own folder may not be writable
        biab.OnFileNotFound = [this](TBiab32&) { notFound = true; };
        biab.OnFileLoaded = [this](TBiab32&) { loaded = true; };
    }

    // Fails unless a Band-in-a-Box window answers.
    void CheckConnected() const {
        // Tested before the window, so that a missing program is reported as such and not as one
        // that did not answer.
        if (notFound)
            throw std::runtime_error(kNotFound);
        if (biab.BiabWindow() == platform::kNoWindow)
            throw std::runtime_error("Band-in-a-Box did not answer");
    }
};

int Locate() {
    TBiab32 biab;
    const std::string path = biab.LocateBiab();
    if (path.empty())
        throw std::runtime_error(kNotFound);
    std::cout << path << "\n";
    return 0;
}

int Load(const std::string& file) {
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("the song file " + file + " was not found");
    Link link;
    // A relative name only holds for this process's working directory, so the link gets the full
    // path.
    link.biab.LoadSong(std::filesystem::absolute(file).string());
    // Comes before the test of loaded, because a failed connection also leaves loaded false and
    // would be reported as a song that did not load.
    link.CheckConnected();
    if (!link.loaded)
        throw std::runtime_error("Band-in-a-Box did not load " + file);
    std::cout << "loaded " << link.biab.CurrentSong() << "\n";
    return 0;
}

int Play() {
    Link link;
    link.biab.Play();
    link.CheckConnected();
    // An action still pending once Play returns is taken as playback that never started.
    if (link.biab.PendingAction() != TBiab32::TPendingAction::None)
        throw std::runtime_error("Band-in-a-Box did not start playing");
    return 0;
}

int Stop() {
    Link link;
    // Stop and Tempo connect and check first, so nothing is sent without a window; Load and Play
    // leave connecting to the link's operation and check afterwards.
    link.biab.Connect();
    link.CheckConnected();
    link.biab.Stop();
    return 0;
}

int Tempo(const Args& words) {
    // words[0] is "tempo" itself, so a direction makes two words. words[1] is read only when the
    // size is exactly 2.
    if (words.size() > 2 || (words.size() == 2 && words[1] != "up" && words[1] != "down"))
        throw UsageError("biab tempo takes up, down or nothing");
    Link link;
    link.biab.Connect();
    link.CheckConnected();
    if (words.size() == 2)
        link.biab.TempoStep(words[1] == "up");
    std::cout << link.biab.TempoText() << "\n";
    return 0;
}

} // namespace

int RunBiab(const Args& args) {
    const Options options(args, "biab");
    const Args& words = options.Words();
    const std::string action = words.empty() ? "" : words[0];
    // The word counts make "play now" fall through to the usage error, as does an empty action.
    // Tempo counts its own words.
    if (action == "locate" && words.size() == 1)
        return Locate();
    if (action == "load" && words.size() == 2)
        return Load(words[1]);
    if (action == "play" && words.size() == 1)
        return Play();
    if (action == "stop" && words.size() == 1)
        return Stop();
    if (action == "tempo")
        return Tempo(words);
    throw UsageError("biab takes locate, load FILE, play, stop or tempo [up|down]");
}

} // namespace orvanel::cli
