#include "export/WarmLilyPond.h"

#include "export/LilyPondProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvanel {

namespace fs = std::filesystem;

namespace {

constexpr int kCancelPollMs = 20;
constexpr const char* kReply = "orvanel-engraved ";

// Once loaded, LilyPond reads one folder per line and engraves the score.ly in it as it would
// a file of its command line (a fresh session each time, its messages in the folder's log),
// then answers one line.
constexpr const char* kServeLoop = R"(
  (ly:reset-all-fonts)
  (ly:parse-init "declarations-init.ly")
  (let loop ()
    (let ((folder ((@ (ice-9 rdelim) read-line))))
      (if (not (eof-object? folder))
          (let ((failed #f) (settings (ly:all-options)))
            (chdir folder)
            (ly:stderr-redirect "lilypond.log" "w")
            ((@@ (lily) lilypond-file) (lambda (key file) (set! failed #t)) "score.ly")
            (ly:check-expected-warnings)
            ((@@ (lily) session-terminate))
            (for-each (lambda (s) (ly:set-option (car s) (cdr s))) settings)
            (ly:reset-all-fonts)
            (flush-all-ports)
            (display (if failed "orvanel-engraved failed\n" "orvanel-engraved ok\n"))
            (force-output)
            (loop)))))
  (ly:exit 0 #f))
)";

enum class Reply { Ok, Failed, Gone };

} // namespace

// One LilyPond that serves inputs, talked to through a socket that is its standard input and
// output; its start-up messages are kept in a folder of its own.
class WarmLilyPond::Process {
public:
    Process() : folder_(lilypond::PrivateFolder()) {
        try {
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
                throw EngravingError("cannot talk to lilypond: " +
                                     std::string(std::strerror(errno)));
            socket_ = pair[0];
            const std::string code = std::string("(begin ") + lilypond::kSvgGlyphCache + kServeLoop;
            std::ofstream(folder_ / lilypond::kLogName); // messages before the first input
            const int log = ::open((folder_ / lilypond::kLogName).c_str(), O_WRONLY | O_CLOEXEC);
            try {
                pid_ = lilypond::Start(folder_,
                                       {FindLilyPond().string(), "-dno-point-and-click", "--svg",
                                        "-o", lilypond::kBaseName, "-e", code, "warm.ly"},
                                       pair[1], pair[1], log);
            } catch (...) {
                ::close(pair[1]);
                ::close(log);
                throw;
            }
            ::close(pair[1]);
            ::close(log);
        } catch (...) {
            Clear();
            throw;
        }
    }
    ~Process() { Clear(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Served() const { return served_; }

    // Hands LilyPond the folder holding score.ly and waits for its answer; once cancel is set,
    // throws EngravingCancelled (the process must then go).
    Reply Engrave(const fs::path& folder, const std::atomic<bool>* cancel) {
        const std::string line = folder.string() + "\n";
        if (::send(socket_, line.data(), line.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(line.size()))
            return Reply::Gone;
        for (;;) {
            if (const auto reply = LineFromBuffer()) {
                if (!reply->starts_with(kReply))
                    continue; // not for us
                served_ = true;
                return reply->substr(std::strlen(kReply)) == "ok" ? Reply::Ok : Reply::Failed;
            }
            if (cancel && cancel->load())
                throw EngravingCancelled();
            pollfd in{socket_, POLLIN, 0};
            const int ready = ::poll(&in, 1, cancel ? kCancelPollMs : -1);
            if (ready < 0 && errno != EINTR)
                return Reply::Gone;
            if (ready <= 0)
                continue;
            char chunk[512];
            const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
            if (n <= 0 && !(n < 0 && errno == EINTR))
                return Reply::Gone;
            if (n > 0)
                buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    std::optional<std::string> LineFromBuffer() {
        const std::size_t end = buffer_.find('\n');
        if (end == std::string::npos)
            return std::nullopt;
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
    }

    void Clear() {
        if (socket_ >= 0)
            ::close(socket_);
        if (pid_ > 0)
            lilypond::End(pid_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    int socket_ = -1;
    pid_t pid_ = -1;
    std::string buffer_;
    bool served_ = false;
};

WarmLilyPond::WarmLilyPond() {
    try {
        idle_.push_back(std::make_unique<Process>());
    } catch (const std::exception&) {
        // no lilypond, or no room for it: Engrave says so when asked
    }
}

WarmLilyPond::~WarmLilyPond() = default;

std::unique_ptr<WarmLilyPond::Process> WarmLilyPond::Take() {
    const std::lock_guard lock(mutex_);
    if (broken_)
        return nullptr;
    std::unique_ptr<Process> taken;
    if (idle_.empty()) {
        taken = std::make_unique<Process>();
    } else {
        taken = std::move(idle_.back());
        idle_.pop_back();
    }
    if (idle_.empty()) {
        try {
            idle_.push_back(std::make_unique<Process>());
        } catch (const std::exception&) {
            // the busy one serves; the next input starts its own
        }
    }
    return taken;
}

void WarmLilyPond::GiveBack(std::unique_ptr<Process> process) {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(process));
}

Engraving WarmLilyPond::Engrave(const std::string& lilypondInput, const std::atomic<bool>* cancel) {
    std::unique_ptr<Process> process = Take();
    if (!process)
        return orvanel::Engrave(lilypondInput, EngravedFormat::SvgPages, cancel);
    Engraving out(lilypond::PrivateFolder(), {});
    std::ofstream(out.Folder() / (std::string(lilypond::kBaseName) + ".ly"), std::ios::binary)
        << lilypondInput;
    // A cancelled engraving's process goes with the exception: ended at once.
    const Reply reply = process->Engrave(out.Folder(), cancel);
    if (reply == Reply::Gone) {
        {
            const std::lock_guard lock(mutex_);
            broken_ = broken_ || !process->Served();
        }
        return orvanel::Engrave(lilypondInput, EngravedFormat::SvgPages, cancel);
    }
    GiveBack(std::move(process));
    out.files_ = lilypond::OutputFiles(out.Folder(), EngravedFormat::SvgPages);
    if (reply == Reply::Failed || out.Files().empty())
        throw EngravingError(
            "lilypond could not engrave the score:" +
            lilypond::MessageTail(lilypond::ReadText(out.Folder() / lilypond::kLogName)));
    return out;
}

} // namespace orvanel
