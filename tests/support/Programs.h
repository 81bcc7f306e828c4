/*
 * Starts a program, waits for it within a time limit and returns its exit code and output, and
 * pauses, resumes or ends processes by id. RunProgram sends the child's output to files in a
 * TempDir and reads them back before that folder is removed on return. Windows and POSIX have
 * separate implementations behind the same signatures, so a change of behaviour in one needs its
 * counterpart in the other. SetEnvironment alters the test's own environment, which programs
 * started later inherit.
 */
#pragma once
// Running our programs from tests the same way on every system: no shell, the arguments passed
// as they are, the output caught in files (a program it starts may keep a pipe open long
// after it ended), a time limit; and ending or pausing a process by its id.
//
//   ProgramRun r = RunProgram(ORVANEL_CLI, {"generate", "--biab-folder", folder.string()});
//   ProgramRun r = RunProgram(ORVANEL_CLI, Words("generate --biab-folder 'My Songs'"));
//   SetEnvironment("ORVANEL_DESKTOP", folder.string());

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Needs windows.h first.
#include <tlhelp32.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program. RunProgram passes it on, so the child sees what
// SetEnvironment changed.
extern char** environ;
#endif

namespace orvanel::test {

struct ProgramRun {
    int exitCode = -1; // -1: it could not start, or was ended at the time limit
    std::string out;
    std::string err;
};

// Words split at blanks, single quotes grouping (as the tests write command lines).
inline std::vector<std::string> Words(std::string_view text) {
    // A quote joins what it touches instead of ending a word: a'b c'd gives the single word "ab
    // cd".
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so '' yields an empty argument
            // instead of vanishing.
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to store it; an unclosed quote also ends here.
    if (inWord)
        words.push_back(word);
    return words;
}

// A file that cannot be opened reads as an empty string, which is what RunProgram returns for
// output that was never created.
inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

#ifdef _WIN32

namespace detail {

inline std::wstring Wide(const std::string& text) {
    // MultiByteToWideChar reports a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures and the second fills. As the length is passed explicitly, no
    // terminator is counted.
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// One argument as the C runtime of the started program splits it back: quoted, with
// backslashes doubled before a quote.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote. One backslash and a quote become three
        // backslashes and a quote, read back as the original two characters; before other
        // characters they stay as they are.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// The handle is marked inheritable so that the child can write to it under the same value. The
// caller closes it.
inline HANDLE InheritableFile(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Applies to every thread of the process.
template <typename Action> void ForEachThread(std::int64_t process, Action action) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        // The snapshot lists the threads of the whole system, whatever process id is asked for,
        // hence this filter.
        if (entry.th32OwnerProcessID != static_cast<DWORD>(process))
            continue;
        // A thread may have ended since the snapshot; it then cannot be opened and is skipped.
        if (HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            action(thread);
            ::CloseHandle(thread);
        }
    }
    ::CloseHandle(snapshot);
}

} // namespace detail

inline ProgramRun RunProgram(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             std::chrono::seconds limit = std::chrono::seconds(60)) {
    TempDir temp;
    std::wstring command = detail::QuotedArgument(program.wstring());
    for (const std::string& argument : arguments)
        command += L" " + detail::QuotedArgument(detail::Wide(argument));
    HANDLE out = detail::InheritableFile(temp / "out");
    HANDLE err = detail::InheritableFile(temp / "err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    ProgramRun run;
    // CreateProcessW may write into the command line, so it needs the string's own buffer. With no
    // program name given, it takes the quoted first word; TRUE lets the child inherit the output
    // handles.
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &info)) {
        if (::WaitForSingleObject(info.hProcess, static_cast<DWORD>(limit.count() * 1000)) ==
            WAIT_OBJECT_0) {
            DWORD code = 0;
            ::GetExitCodeProcess(info.hProcess, &code);
            run.exitCode = static_cast<int>(code);
        } else {
            ::TerminateProcess(info.hProcess, 255);
        }
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
    run.out = ReadWholeFile(temp / "out");
    run.err = ReadWholeFile(temp / "err");
    // Files are read back in binary: line ends as the program wrote them in text mode.
    for (std::string* text : {&run.out, &run.err})
        for (std::size_t at; (at = text->find("\r\n")) != std::string::npos;)
            text->erase(at, 1);
    return run;
}

// TerminateProcess returns before the process is gone, so this waits up to ten seconds. An id that
// cannot be opened is ignored.
inline void KillProcess(std::int64_t process) {
    if (HANDLE handle =
            ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(process))) {
        ::TerminateProcess(handle, 1);
        ::WaitForSingleObject(handle, 10000);
        ::CloseHandle(handle);
    }
}

// Pauses every thread of the process: its windows stay but nothing answers.
inline void SuspendProcess(std::int64_t process) {
    detail::ForEachThread(process, [](HANDLE thread) { ::SuspendThread(thread); });
}

// Windows counts suspensions per thread, so two calls of SuspendProcess need two of these; on
// POSIX one SIGCONT is enough.
inline void ResumeProcess(std::int64_t process) {
    detail::ForEachThread(process, [](HANDLE thread) { ::ResumeThread(thread); });
}

#else

inline ProgramRun RunProgram(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             std::chrono::seconds limit = std::chrono::seconds(60)) {
    TempDir temp;
    const std::string programText = program.string();
    // argv needs writable characters, so the arguments are copied. The pointers stay valid only
    // while this vector and its strings are left unchanged.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{const_cast<char*>(programText.c_str())};
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string outFile = (temp / "out").string();
    const std::string errFile = (temp / "err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // These run in the child before the program starts. Reading from /dev/null ends at once, so a
    // program that asks for input does not wait for the terminal.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    ProgramRun run;
    const int spawned =
        ::posix_spawn(&pid, programText.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned == 0) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        pid_t done = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 5 ms
        // until it ends or the deadline passes.
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Still running at the deadline: after the kill, the blocking waitpid collects the child
        // so that no zombie remains, and exitCode stays -1.
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        } else if (done == pid && WIFEXITED(status)) {
            // Only a normal exit has a code; a child ended by a signal keeps -1.
            run.exitCode = WEXITSTATUS(status);
        }
    }
    run.out = ReadWholeFile(outFile);
    run.err = ReadWholeFile(errFile);
    return run;
}

// Unlike the Windows counterpart, this returns without waiting for the process to end.
inline void KillProcess(std::int64_t process) {
    ::kill(static_cast<pid_t>(process), SIGCONT);
    ::kill(static_cast<pid_t>(process), SIGKILL);
}

// SIGSTOP cannot be caught or ignored, so the program has no chance to react before it is paused.
inline void SuspendProcess(std::int64_t process) {
    ::kill(static_cast<pid_t>(process), SIGSTOP);
}

inline void ResumeProcess(std::int64_t process) {
    ::kill(static_cast<pid_t>(process), SIGCONT);
}

#endif

} // namespace orvanel::test
