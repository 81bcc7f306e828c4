// biab locate | load FILE | play | stop | tempo [up|down]: one link operation each, from the
// connection (starting Band-in-a-Box when it is not running) to the link's end. Band-in-a-Box
// is reached the way the main window reaches it (link/LinkChoice.h).

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "link/LinkChoice.h"

#include <filesystem>
#include <iostream>

namespace orvanel::cli {

namespace {

constexpr const char* kNotFound = "Band-in-a-Box was not found";

// A link that remembers what it reported.
struct Link {
    std::unique_ptr<LinkBackend> biab;
    bool notFound = false;
    bool loaded = false;

    explicit Link(const LinkChoiceSettings& settings) : biab(MakeChosenLink(settings)) {
        biab->OnFileNotFound = [this] { notFound = true; };
        biab->OnFileLoaded = [this] { loaded = true; };
    }

    // Fails unless a Band-in-a-Box window answers.
    void CheckConnected() const {
        if (notFound)
            throw std::runtime_error(kNotFound);
        if (!biab->Connected())
            throw std::runtime_error("Band-in-a-Box did not answer");
    }
};

int Locate(Link& link) {
    const std::string path = link.biab->LocateBiab();
    if (path.empty())
        throw std::runtime_error(kNotFound);
    std::cout << path << "\n";
    return 0;
}

int Load(Link& link, const std::string& file) {
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("the song file " + file + " was not found");
    link.biab->LoadSong(std::filesystem::absolute(file).string());
    link.CheckConnected();
    if (!link.loaded)
        throw std::runtime_error("Band-in-a-Box did not load " + file);
    std::cout << "loaded " << link.biab->CurrentSong() << "\n";
    return 0;
}

int Play(Link& link) {
    link.biab->Play();
    link.CheckConnected();
    if (link.biab->ActionPending())
        throw std::runtime_error("Band-in-a-Box did not start playing");
    return 0;
}

int Stop(Link& link) {
    link.biab->Connect();
    link.CheckConnected();
    link.biab->Stop();
    return 0;
}

int Tempo(Link& link, const Args& words) {
    link.biab->Connect();
    link.CheckConnected();
    if (words.size() == 2)
        link.biab->TempoStep(words[1] == "up");
    std::cout << link.biab->TempoText() << "\n";
    return 0;
}

bool IsTempo(const Args& words) {
    return words[0] == "tempo" &&
           (words.size() == 1 || (words.size() == 2 && (words[1] == "up" || words[1] == "down")));
}

} // namespace

LinkChoiceSettings LinkSettingsOption(const Options& options) {
    LinkChoiceSettings settings;
    if (auto prefix = options.Value("--wine-prefix"))
        settings.WinePrefix = *prefix;
    return settings;
}

int RunBiab(const Args& args) {
    const Options options(args, "biab");
    const Args& words = options.Words();
    const std::string action = words.empty() ? "" : words[0];
    const bool known = (action == "locate" && words.size() == 1) ||
                       (action == "load" && words.size() == 2) ||
                       ((action == "play" || action == "stop") && words.size() == 1);
    if (action == "tempo" && !IsTempo(words))
        throw UsageError("biab tempo takes up, down or nothing");
    if (!known && action != "tempo")
        throw UsageError("biab takes locate, load FILE, play, stop or tempo [up|down]");
    LinkChoiceSettings settings = LinkSettingsOption(options);
    settings.RelayFolder = ProgramFolder(); // the program's own folder may not be writable
    Link link(settings);
    if (action == "locate")
        return Locate(link);
    if (action == "load")
        return Load(link, words[1]);
    if (action == "play")
        return Play(link);
    if (action == "stop")
        return Stop(link);
    return Tempo(link, words);
}

} // namespace orvanel::cli
