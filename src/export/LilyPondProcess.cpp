#include "export/LilyPondProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace orvanel::lilypond {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMessageLines = 12; // LilyPond's last lines kept for an error
} // namespace

// LilyPond 2.24 writes each glyph of an SVG page by searching its whole SVG font with a fresh
// regular expression, which takes most of its time. This looks each glyph up once per font and
// hands LilyPond only that glyph's element, so the pages come out byte for byte the same, several
// times sooner. Versions without these functions are left as they are.
const char* const kSvgGlyphCache = R"((let ((svg (resolve-module '(lily output-svg)))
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

fs::path PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvanel-score-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw EngravingError("cannot make a temporary folder for engraving: " +
                             std::string(std::strerror(errno)));
    return pattern;
}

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

pid_t Start(const fs::path& folder, std::vector<std::string> args, int in, int out, int err) {
    Spawn s;
    posix_spawn_file_actions_addchdir_np(&s.actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&s.actions, in, 0);
    posix_spawn_file_actions_adddup2(&s.actions, out, 1);
    posix_spawn_file_actions_adddup2(&s.actions, err, 2);
    posix_spawn_file_actions_addclosefrom_np(&s.actions, 3);
    // A group of its own, so that ending it also ends what LilyPond started; no signal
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
    return pid;
}

void End(pid_t pid) {
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
}

// One SVG file per page: score.svg alone, or score-1.svg, score-2.svg...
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

} // namespace orvanel::lilypond
