#include "export/Engraving.h"

#include "biabfiles/FileBytes.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace orvanel {

namespace fs = std::filesystem;

namespace {

constexpr auto kCancelPoll = std::chrono::milliseconds(20);
constexpr const char* kBaseName = "score";
constexpr std::size_t kMessageLines = 12; // LilyPond's last lines kept for an error
constexpr const char* kSvgSettings = "svg-glyphs.ly";

// LilyPond 2.24 writes each glyph of an SVG page by searching its whole SVG font with a fresh
// regular expression, which takes most of its time. This looks each glyph up once per font and
// hands LilyPond only that glyph's element, so the pages come out byte for byte the same, several
// times sooner. Versions without these functions are left as they are.
constexpr const char* kSvgGlyphCache = R"(#(let ((svg (resolve-module '(lily output-svg)))
       (found (make-hash-table)))
   (if (and-map (lambda (name) (module-variable svg name))
                '(cache-font svg-defs cached-file-contents glyph-element-regexp extract-glyph
                  extract-glyph-info))
       (let ((svg-defs (module-ref svg 'svg-defs))
             (file-text (module-ref svg 'cached-file-contents))
             (element-regexp (module-ref svg 'glyph-element-regexp))
             (extract-glyph (module-ref svg 'extract-glyph))
             (extract-glyph-info (module-ref svg 'extract-glyph-info)))
         (define (glyph-element font-file name)
           (let ((key (cons font-file name)))
             (or (hash-ref found key)
                 (let* ((all (svg-defs (file-text font-file)))
                        (match (regexp-exec
                                (element-regexp ((@ (ice-9 regex) regexp-quote) name)) all))
                        (text (if match ((@ (ice-9 regex) match:substring) match) all)))
                   (hash-set! found key text)
                   text))))
         (module-set! svg 'cache-font
           (lambda (font-file size glyph)
             (if (list? glyph)
                 (extract-glyph-info (glyph-element font-file (car (reverse glyph))) glyph size)
                 (extract-glyph (glyph-element font-file glyph) glyph size)))))))
)";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder only this user can read, under the system's temporary folder.
fs::path PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvanel-score-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw EngravingError("cannot make a temporary folder for engraving: " +
                             std::string(std::strerror(errno)));
    return pattern;
}

// The last lines of LilyPond's messages, which name what went wrong.
std::string MessageTail(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    std::string tail;
    for (std::size_t i = lines.size() > kMessageLines ? lines.size() - kMessageLines : 0;
         i < lines.size(); ++i)
        tail += "\n" + lines[i];
    return tail;
}

struct Spawn {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    Spawn() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~Spawn() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
};

// Runs the program in folder, its output in log, until it ends (its exit status) or cancel is
// set (ends it and its children at once).
int RunIn(const fs::path& folder, std::vector<std::string> args, const fs::path& log,
          const std::atomic<bool>* cancel, int niceness) {
    Spawn s;
    posix_spawn_file_actions_addchdir_np(&s.actions, folder.c_str());
    posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&s.actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&s.actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&s.actions, 3);
    // A group of its own, so that cancelling also ends what LilyPond started; no signal
    // blocked, whatever the calling thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&s.attributes, &none);
    posix_spawnattr_setpgroup(&s.attributes, 0);
    posix_spawnattr_setflags(&s.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (const int failed =
            ::posix_spawn(&pid, argv[0], &s.actions, &s.attributes, argv.data(), environ))
        throw EngravingError("cannot start " + args[0] + ": " + std::strerror(failed));
    if (niceness > 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), niceness); // best effort
    int status = 0;
    for (pid_t done = 0; done != pid;) {
        done = ::waitpid(pid, &status, cancel ? WNOHANG : 0);
        if (done == -1 && errno != EINTR)
            throw EngravingError("lost track of lilypond: " + std::string(std::strerror(errno)));
        if (done != 0)
            continue;
        if (cancel->load()) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            throw EngravingCancelled();
        }
        std::this_thread::sleep_for(kCancelPoll);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// LilyPond writes one SVG file per page: score.svg alone, or score-1.svg, score-2.svg...
std::vector<fs::path> OutputFiles(const fs::path& folder, EngravedFormat format) {
    const std::string base = kBaseName;
    if (format == EngravedFormat::Pdf)
        return fs::exists(folder / (base + ".pdf")) ? std::vector{folder / (base + ".pdf")}
                                                    : std::vector<fs::path>{};
    if (fs::exists(folder / (base + ".svg")))
        return {folder / (base + ".svg")};
    std::vector<fs::path> pages;
    for (int page = 1; fs::exists(folder / (base + "-" + std::to_string(page) + ".svg")); ++page)
        pages.push_back(folder / (base + "-" + std::to_string(page) + ".svg"));
    return pages;
}

} // namespace

Engraving::Engraving(fs::path folder, std::vector<fs::path> files)
    : folder_(std::move(folder)), files_(std::move(files)) {}

Engraving::Engraving(Engraving&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), files_(std::move(other.files_)) {}

Engraving::~Engraving() {
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(folder_, ignored);
}

fs::path FindLilyPond() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path program = fs::path(folder.empty() ? "." : folder) / "lilypond";
        if (::access(program.c_str(), X_OK) == 0 && !fs::is_directory(program))
            return program;
    }
    throw EngravingError("lilypond is not installed (no lilypond program on PATH); install the "
                         "lilypond package to see the score");
}

Engraving Engrave(const std::string& lilypondInput, EngravedFormat format,
                  const std::atomic<bool>* cancel, int niceness) {
    const fs::path program = FindLilyPond();
    Engraving out(PrivateFolder(), {});
    const fs::path input = out.Folder() / (std::string(kBaseName) + ".ly");
    std::ofstream(input, std::ios::binary) << lilypondInput;
    const fs::path log = out.Folder() / "lilypond.log";
    std::vector<std::string> args{program.string(), "-dno-point-and-click", "-o", kBaseName};
    if (format == EngravedFormat::Pdf) {
        args.push_back("--pdf");
    } else {
        std::ofstream(out.Folder() / kSvgSettings, std::ios::binary) << kSvgGlyphCache;
        args.insert(args.end(), {"--svg", std::string("-dinclude-settings=") + kSvgSettings});
    }
    args.push_back(input.filename().string());
    const int exit = RunIn(out.Folder(), std::move(args), log, cancel, niceness);
    out.files_ = OutputFiles(out.Folder(), format);
    if (exit != 0 || out.files_.empty())
        throw EngravingError("lilypond could not engrave the score:" + MessageTail(ReadText(log)));
    return out;
}

void WriteEngravedPdf(const std::string& lilypondInput, const fs::path& file,
                      const std::atomic<bool>* cancel) {
    const Engraving pdf = Engrave(lilypondInput, EngravedFormat::Pdf, cancel);
    ReplaceFileBytes(file, ReadText(pdf.Files().front()));
}

} // namespace orvanel
