/*
 * Runs LilyPond as a child process through posix_spawn. A caller takes a working folder from
 * PrivateFolder, hands it to Start with three open descriptors, and later passes the returned
 * process id to End. End relies on Start having made the child the leader of its own group,
 * because it signals the group by that same id.
 */
#include "export/LilyPondProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orvanel::lilypond {

namespace fs = std::filesystem;

fs::path PrivateFolder() {
    // mkdtemp replaces the six X in place, so pattern then holds the name of the folder that was
    // made.
    std::string pattern = (fs::temp_directory_path() / "orvanel-score-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw EngravingError("cannot make a temporary folder for engraving: " +
                             std::string(std::strerror(errno)));
    return pattern;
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
    // The actions run in the order they are added: closing from 3 up before the copies would take
    // away the descriptors to be copied.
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
    // posix_spawn returns the error number itself, so the message is made from failed and not from
    // errno.
    if (const int failed =
            ::posix_spawn(&pid, argv[0], &s.actions, &s.attributes, argv.data(), environ))
        throw EngravingError("cannot start " + args[0] + ": " + std::strerror(failed));
    return pid;
}

void End(pid_t pid) {
    ::kill(-pid, SIGKILL);
    int status = 0;
    // A signal can interrupt the wait; without another try the ended child would stay uncollected.
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
}

} // namespace orvanel::lilypond
