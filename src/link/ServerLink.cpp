/*
 * Drives Band-in-a-Box through a separate server process, exchanging single lines of text with it.
 * The process is started by the first request, not by the constructor, and again by the next
 * request after it was lost. Operations that need the server go through Request, which writes one
 * line and reads until the answer arrives, raising events met on the way. Paths are converted on
 * the way out and back when a Wine prefix is known. An error answer leaves the server running,
 * whereas silence, an ended process or an unknown line discards it through Lost.
 */
#ifndef _WIN32

#include "link/ServerLink.h"

#include "link/LinkProtocol.h"
#include "link/ServerProcess.h"
#include "link/WinePaths.h"

#include <optional>
#include <sstream>
#include <stdexcept>

namespace orvanel {

namespace {

using namespace linkproto;

std::string Seconds(std::chrono::milliseconds wait) {
    std::ostringstream text;
    text << static_cast<double>(wait.count()) / 1000.0;
    return text.str();
}

class ServerLink : public LinkBackend {
public:
    explicit ServerLink(LinkServerCommand command) : command_(std::move(command)) {
        // Without a prefix paths_ stays empty, and paths then pass in both directions unchanged.
        if (!command_.WinePrefix.empty())
            paths_.emplace(command_.WinePrefix);
    }

    std::string LocateBiab() override {
        const std::string found = Request(std::string(kLocate));
        if (found.empty())
            return "";
        const auto path = paths_ ? paths_->ToLinux(found) : std::filesystem::path(found);
        if (!path)
            throw std::runtime_error("Band-in-a-Box is registered at " + found +
                                     ", on no drive of the Wine prefix " +
                                     command_.WinePrefix.string());
        // Set only after a successful lookup, so BiabPath asks again after a failed one. For
        // /x/bb/bbw.exe it holds "/x/bb/".
        biabFolder_ = path->parent_path().string() + "/";
        return path->string();
    }

    std::string BiabPath() override {
        if (biabFolder_.empty())
            LocateBiab();
        return biabFolder_;
    }

    void StoreBiabFilename(const std::string& file) override {
        Request(std::string(kStore) + " " + ServerPath(file));
    }

    std::filesystem::path ProgramDialogFolder() const override {
        return paths_ ? command_.WinePrefix / "drive_c" : std::filesystem::path();
    }

    void Connect() override { Request(std::string(kConnect)); }
    void LoadSong(const std::string& file) override {
        Request(std::string(kLoad) + " " + ServerPath(file));
    }
    void Play() override { Request(std::string(kPlay)); }
    void Stop() override { Request(std::string(kStop)); }
    void TempoStep(bool up) override {
        Request(std::string(kTempo) + " " + std::string(up ? kUp : kDown));
    }
    std::string TempoText() override { return Request(std::string(kTempo)); }

    // Asks the server rather than reading connected_, so even this query can start the process and
    // can throw.
    bool Connected() override { return State().first == kConnected; }
    bool ActionPending() override { return State().second != kPendingNone; }

    std::string CurrentSong() override {
        const std::string song = Request(std::string(kSong));
        // Unlike LocateBiab, a song on no known drive does not throw; the server's own spelling is
        // returned instead.
        const auto path = paths_ && !song.empty() ? paths_->ToLinux(song) : std::nullopt;
        return path ? path->string() : song;
    }

private:
    // This program's path as the server names it.
    std::string ServerPath(const std::string& file) const {
        // A line break would split the request in two, and the answers would no longer match the
        // requests.
        if (file.find_first_of("\r\n") != std::string::npos)
            throw std::runtime_error("a path with a line break cannot be passed to "
                                     "Band-in-a-Box: " +
                                     file);
        if (!paths_)
            return file;
        const auto windows = paths_->ToWindows(file);
        if (!windows)
            throw std::runtime_error(file + " is on no drive of the Wine prefix " +
                                     command_.WinePrefix.string());
        return *windows;
    }

    std::pair<std::string, std::string> State() {
        std::istringstream words(Request(std::string(kState)));
        std::string connected, pending;
        words >> connected >> pending;
        return {connected, pending};
    }

    std::string LogNote() const { return " (see " + command_.ErrorLog.string() + ")"; }

    // Forgets a server that ended or fell silent; the next request starts another.
    [[noreturn]] void Lost(const std::string& why) {
        if (server_)
            server_->Kill();
        // The server is dropped and connected_ cleared before the event is raised, so a handler
        // that sends a request starts a new process instead of using the dead one.
        server_.reset();
        const bool wasConnected = connected_;
        connected_ = false;
        if (wasConnected)
            Raise(OnDisconnected);
        throw std::runtime_error("Band-in-a-Box under Wine cannot be reached: " + why + LogNote());
    }

    void Start() {
        try {
            server_ = std::make_unique<ServerProcess>(command_.Arguments, command_.Environment,
                                                      command_.ErrorLog);
        } catch (const std::runtime_error& e) {
            // The constructor threw, so server_ is still empty here; this is why Lost tests it
            // before Kill.
            Lost(e.what());
        }
        std::string greeting;
        const auto deadline = ServerProcess::Clock::now() + command_.StartWait;
        switch (server_->ReadLine(greeting, deadline)) {
        case ServerProcess::ReadResult::TimedOut:
            // Lost never returns, so these cases do not fall through into the next.
            Lost("the link server did not start within " + Seconds(command_.StartWait) + " s");
        case ServerProcess::ReadResult::Ended:
            Lost("the link server ended as it started");
        case ServerProcess::ReadResult::Line:
            break;
        }
        // The whole line must match, number included, so a server that greets with another number
        // is turned away.
        if (WithoutCarriageReturn(greeting) != kGreeting)
            Lost("the link server started with \"" + greeting + "\" instead of its greeting");
    }

    void OnEvent(std::string_view name) {
        // The flag is updated before the handler runs, and names not listed here are ignored.
        if (name == kConnected) {
            connected_ = true;
            Raise(OnConnected);
        } else if (name == kDisconnected) {
            connected_ = false;
            Raise(OnDisconnected);
        } else if (name == kFileLoaded) {
            Raise(OnFileLoaded);
        } else if (name == kFileNotFound) {
            Raise(OnFileNotFound);
        }
    }

    // Sends one request; the value of its answer. Events on the way are raised.
    std::string Request(const std::string& request) {
        if (!server_)
            Start();
        if (!server_->WriteLine(request))
            Lost("the link server has ended");
        // One deadline covers the entire exchange: event lines do not extend it, and time spent in
        // handlers counts against it.
        const auto deadline = ServerProcess::Clock::now() + command_.RequestWait;
        for (;;) {
            std::string line;
            switch (server_->ReadLine(line, deadline)) {
            case ServerProcess::ReadResult::TimedOut:
                // The server is given up rather than kept, because a late answer would be taken
                // for that of the next request.
                Lost("the link server did not answer within " + Seconds(command_.RequestWait) +
                     " s");
            case ServerProcess::ReadResult::Ended:
                Lost("the link server has ended");
            case ServerProcess::ReadResult::Line:
                break;
            }
            const std::string_view text = WithoutCarriageReturn(line);
            if (auto event = AfterWord(text, kEvent)) {
                // The answer to this request is still unread while the handler runs, so a handler
                // that sent a request of its own would receive this one's answer.
                OnEvent(*event);
            } else if (auto value = AfterWord(text, kOk)) {
                // Copied into a string because the view points into line, which ends with this
                // pass of the loop.
                return std::string(*value);
            } else if (auto message = AfterWord(text, kError)) {
                throw std::runtime_error(std::string(*message));
            } else {
                // After a line of no known kind, requests and answers can no longer be paired
                // reliably.
                Lost("the link server answered \"" + std::string(text) + "\"");
            }
        }
    }

    LinkServerCommand command_;
    std::optional<WinePaths> paths_;
    std::unique_ptr<ServerProcess> server_;
    std::string biabFolder_;
    // The last state heard through events; it decides whether losing the server raises
    // OnDisconnected.
    bool connected_ = false;
};

} // namespace

std::unique_ptr<LinkBackend> MakeServerLink(LinkServerCommand command) {
    return std::make_unique<ServerLink>(std::move(command));
}

} // namespace orvanel

#endif
