/*
 * Engraves LilyPond input by running the lilypond program found on PATH inside a private temporary
 * folder. Engrave writes the input there, RunIn starts the child process and waits for its end or
 * for the cancel flag, and the files produced are then listed in the returned Engraving. That
 * object owns the folder from before the first write, so a throw at a later step removes the
 * folder too. Callers must therefore read the files while the Engraving lives, as WriteEngravedPdf
 * does.
 */
#include "export/Engraving.h"

#include "biabfiles/FileBytes.h"
#include "export/LilyPondProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace orvanel {

namespace fs = std::filesystem;

namespace {

constexpr auto kCancelPoll = std::chrono::milliseconds(20);
constexpr const char* kSvgSettings = "svg-glyphs.ly";

// Runs the program in folder, its output in log, until it ends (its exit status) or cancel is
// set (ends it and its children at once).
int RunIn(const fs::path& folder, std::vector<std::string> args, const fs::path& log,
          const std::atomic<bool>* cancel, int niceness) {
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t pid = -1;
    try {
        // The parent's descriptors are closed whether or not the start succeeds; the child works
        // with its own copies.
        pid = lilypond::Start(folder, args, in, out, out);
    } catch (...) {
        ::close(in);
        ::close(out);
        throw;
    }
    ::close(in);
    ::close(out);
    if (niceness > 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), niceness); // best effort
    int status = 0;
    for (pid_t done = 0; done != pid;) {
        done = ::waitpid(pid, &status, cancel ? WNOHANG : 0);
        if (done == -1 && errno != EINTR)
            throw EngravingError("lost track of lilypond: " + std::string(std::strerror(errno)));
        // A result of 0 comes only from WNOHANG, which is used only when cancel is given, so the
        // pointer below is not null here. An interrupted wait gives -1 and is simply tried again.
        if (done != 0)
            continue;
        if (cancel->load()) {
            lilypond::End(pid);
            throw EngravingCancelled();
        }
        std::this_thread::sleep_for(kCancelPoll);
    }
    // A child ended by a signal has no exit status; -1 makes Engrave treat it as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

fs::path FindLilyPond() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH means the current directory. Directories usually carry the
        // execute bit as well, so access alone would accept a folder named lilypond.
        const fs::path program = fs::path(folder.empty() ? "." : folder) / "lilypond";
        if (::access(program.c_str(), X_OK) == 0 && !fs::is_directory(program))
            return program;
    }
    throw EngravingError("lilypond is not installed (no lilypond program on PATH); install the "
                         "lilypond package to see the score");
}

Engraving Engrave(const std::string& lilypondInput, EngravedFormat format,
                  const std::atomic<bool>* cancel, int niceness) {
    using namespace lilypond;
    const fs::path program = FindLilyPond();
    Engraving out(PrivateFolder(), {});
    const fs::path input = out.Folder() / (std::string(kBaseName) + ".ly");
    // The temporary stream closes at the end of the statement, so the input is on file before
    // LilyPond starts.
    std::ofstream(input, std::ios::binary) << lilypondInput;
    const fs::path log = out.Folder() / kLogName;
    std::vector<std::string> args{program.string(), "-dno-point-and-click", "-o", kBaseName};
    if (format == EngravedFormat::Pdf) {
        args.push_back("--pdf");
    } else {
        // The leading # switches LilyPond from its own syntax to Scheme, in which the glyph cache
        // is written.
        std::ofstream(out.Folder() / kSvgSettings, std::ios::binary) << "#" << kSvgGlyphCache;
        args.insert(args.end(), {"--svg", std::string("-dinclude-settings=") + kSvgSettings});
    }
    // The file name alone is enough, as LilyPond runs with the private folder as its working
    // directory.
    args.push_back(input.filename().string());
    const int exit = RunIn(out.Folder(), std::move(args), log, cancel, niceness);
    out.files_ = OutputFiles(out.Folder(), format);
    // A clean exit without any page counts as a failure too. The log is read here, before the
    // throw destroys out and its folder.
    if (exit != 0 || out.files_.empty())
        throw EngravingError("lilypond could not engrave the score:" + MessageTail(ReadText(log)));
    return out;
}

void WriteEngravedPdf(const std::string& lilypondInput, const fs::path& file,
                      const std::atomic<bool>* cancel) {
    const Engraving pdf = Engrave(lilypondInput, EngravedFormat::Pdf, cancel);
    // Engrave throws rather than return an empty list, so front() has a file to name, and the
    // target is touched only once the PDF exists.
    ReplaceFileBytes(file, lilypond::ReadText(pdf.Files().front()));
}

} // namespace orvanel
