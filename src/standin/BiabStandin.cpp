// biab-standin: a stand-in Band-in-a-Box for trying the link without the real program. It
// answers the main window's messages as Band-in-a-Box does, loads songs with the song reader,
// and carries the tempo controls of the 32-bit program (or of the 16-bit one with --16bit).
// It runs until its main window receives WM_CLOSE or the process is ended.

#include "biabfiles/BiabFile.h"
#include "link/BiabMessages.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/SharedMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orvanel;
using namespace orvanel::platform;

const char* kUsage = R"(usage: biab-standin [OPTIONS]
  --folder DIR          its Band-in-a-Box folder (default: the current folder)
  --log FILE            append one line per message received: <hex message> <wParam> <lParam> -> <result>
                        (not the questions for window texts, which the desktop asks as well)
  --16bit               answer as the 16-bit program (no 32-bit handshake, 16-bit tempo controls)
  --refuse              refuse every song
  --title TEXT          the main window's title (default "Band-in-a-Box")
  --no-tempo-controls   leave out the tempo controls
  --register            write DIR/bbw.exe, a launcher of this host with these options, and
                        register it as the open command of Band-in-a-Box songs; then exit
)";

// The tempo shown until a song is loaded or a control is used; SetTempo keeps later values within
// the two bounds below.
constexpr int kStartTempo = 140;
constexpr int kMinTempo = 40;
constexpr int kMaxTempo = 300;

struct Options {
    std::filesystem::path folder = std::filesystem::current_path();
    std::string log;
    std::string title = "Band-in-a-Box";
    bool is16 = false;
    bool refuse = false;
    bool tempoControls = true;
    bool registerOnly = false;
    std::vector<std::string> hostArgs; // the options a launcher passes on
};

// Reads the options from left to right, so a repeated folder, log or title takes its last value.
// Each option that shapes the running host is also collected in hostArgs, from which Register
// builds the launcher.
Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so that the loop does not take it for an option of its own.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--folder") {
            // Made absolute because the launcher may be started from another current folder.
            o.folder = std::filesystem::absolute(value());
            o.hostArgs.insert(o.hostArgs.end(), {arg, o.folder.string()});
        } else if (arg == "--log") {
            o.log = std::filesystem::absolute(value()).string();
            o.hostArgs.insert(o.hostArgs.end(), {arg, o.log});
        } else if (arg == "--title") {
            o.title = value();
            o.hostArgs.insert(o.hostArgs.end(), {arg, o.title});
        } else if (arg == "--16bit" || arg == "--refuse" || arg == "--no-tempo-controls") {
            // The three switches share this branch, so each line keeps what an earlier switch set:
            // --16bit followed by --refuse leaves both on.
            o.is16 = o.is16 || arg == "--16bit";
            o.refuse = o.refuse || arg == "--refuse";
            o.tempoControls = o.tempoControls && arg != "--no-tempo-controls";
            o.hostArgs.push_back(arg);
        } else if (arg == "--register") {
            // Not added to hostArgs: a launcher carrying it would register again and exit instead
            // of running the host.
            o.registerOnly = true;
        } else if (arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    return o;
}

#ifndef _WIN32
// Wraps a text in single quotes, within which the shell expands nothing. A quote inside closes the
// text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
#endif

// Options kept beside a copy of this host (Windows has no script launchers).
std::filesystem::path OptionsFileOf(const std::filesystem::path& program) {
    // Appended to the full name and not put in place of the extension: bbw.exe gives
    // bbw.exe.options.
    std::filesystem::path file = program;
    return file += ".options";
}

// bbw.exe in the folder starts this host with the same options; the open command of the song
// type names it, the program path before " /" as Band-in-a-Box's installation writes it.
void Register(const Options& o, const std::filesystem::path& self) {
    const std::filesystem::path program = o.folder / "bbw.exe";
#ifdef _WIN32
    std::filesystem::copy_file(self, program, std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream out(OptionsFileOf(program), std::ios::trunc);
        // One option or value per line, the form in which Arguments reads them back.
        for (const std::string& a : o.hostArgs)
            out << a << '\n';
        if (!out)
            throw std::runtime_error("cannot write " + OptionsFileOf(program).string());
    }
#else
    {
        std::ofstream out(program, std::ios::trunc);
        // With exec the host takes over the shell's process, so whoever started the launcher holds
        // the host's own process. The arguments given to the launcher follow the kept options.
        out << "#!/bin/sh\nexec " << ShellQuoted(self.string());
        for (const std::string& a : o.hostArgs)
            out << ' ' << ShellQuoted(a);
        out << " \"$@\"\n";
        if (!out)
            throw std::runtime_error("cannot write " + program.string());
    }
    using std::filesystem::perms;
    // A newly written file is not executable, and the launcher has to be.
    std::filesystem::permissions(program, perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec);
#endif
    // Done last, so that a launcher that could not be written is not registered.
    RegistryWriteString(RegistryRoot::LocalMachine, R"(SOFTWARE\Classes\BBSONG\shell\open\command)",
                        "", program.string() + " /s %1");
}

// Holds the state behind the windows: the log, the current song and the tempo. The window
// callbacks keep a pointer to this object, so it must stay in place for as long as messages are
// handled; main keeps it on its stack around the message loop.
class Host {
public:
    // A log that cannot be opened leaves log_ null, and the host then runs without one.
    explicit Host(Options o) : o_(std::move(o)) {
        if (!o_.log.empty())
            log_ = std::fopen(o_.log.c_str(), "a");
    }
    ~Host() {
        if (log_)
            std::fclose(log_);
    }

    // Creates parents before their children, since each child needs its parent's handle. The
    // 16-bit layout shows the tempo in one window and takes clicks in another; in the 32-bit
    // layout a single window does both. Either way tempoText_ is the window that SetTempo writes
    // to.
    void CreateWindows() {
        main_ = Window(o_.title, "TBandWindow", kNoWindow, &Host::MainMessage, true);
        if (!o_.tempoControls)
            return;
        if (o_.is16) {
            const WindowHandle area = Window("Title Area", "CPPanel", main_, nullptr);
            tempoText_ = Window(TempoString(), "CPStatic", area, nullptr);
            Window("", "CPSpin", area, &Host::SpinMessage);
        } else {
            const WindowHandle title = Window("", "TTitleWindow", main_, nullptr);
            tempoText_ = Window(TempoString(), "TSpinEdit", title, &Host::SpinEditMessage);
        }
    }

private:
    using Handler = std::optional<LResult> (Host::*)(MessageId, WParam, LParam);

    // Creates a window whose messages go to the given member function first and to the default
    // handling when that gives no answer. A null handler leaves everything to the default. Each
    // message passes through Log with its final answer.
    WindowHandle Window(const std::string& title, const std::string& className, WindowHandle parent,
                        Handler handler, bool visible = false) {
        // The callback needs the handle, which exists only once creation returns. Sharing the
        // variable lets it see the value filled in afterwards; messages that arrive during
        // creation still find kNoWindow.
        auto window = std::make_shared<WindowHandle>(kNoWindow);
        *window = CreateOwnWindow(
            title, className,
            [this, window, handler](MessageId m, WParam w, LParam l) -> std::optional<LResult> {
                std::optional<LResult> answer;
                if (handler)
                    answer = (this->*handler)(m, w, l);
                // The default answers are given here, so that the log shows them.
                if (!answer)
                    answer = DefaultWindowMessage(*window, m, w, l);
                Log(m, w, l, *answer);
                return answer;
            },
            parent, visible);
        return *window;
    }

    void Log(MessageId m, WParam w, LParam l, LResult r) {
        if (!log_ || m == kWmGetText || m == kWmGetTextLength)
            return;
        // The casts give the arguments the exact types the format expects, whatever the width of
        // the message types on the platform.
        std::fprintf(log_, "0x%X %llu %lld -> %lld\n", m, static_cast<unsigned long long>(w),
                     static_cast<long long>(l), static_cast<long long>(r));
        // Written out at once, because the process may be ended without closing the file.
        std::fflush(log_);
    }

    // Answers the messages of the link and of the relay; an empty result hands the message to the
    // default handling in Window.
    std::optional<LResult> MainMessage(MessageId m, WParam, LParam l) {
        switch (m) {
        case biabmsg::kAlive:
            return biabmsg::kAliveAnswer;
        case biabmsg::kHandshake32:
            return o_.is16 ? 0 : biabmsg::kHandshake32Answer;
        case biabmsg::kPlay:
            playing_ = true;
            return 1;
        case biabmsg::kStop:
            playing_ = false;
            return 1;
        case biabmsg::kLoadSong:
            // A nonzero lParam is taken as the address of a nul-terminated path readable in this
            // process; 0 means the path waits in the shared block.
            return LoadSong(l != 0 ? std::string(reinterpret_cast<const char*>(l))
                                   : SongBlockText());
        case biabmsg::kCurrentSong:
            return WriteCurrentSong(l);
        // These are only acknowledged; they change nothing in the host.
        case biabmsg::kHello16:
        case biabmsg::kGoodbye:
        case biabmsg::kHello32:
        case biabmsg::kHelloNext32:
            return 1;
        case kWmClose:
            // Ends the loop main is waiting in, after which the host is destroyed and its log
            // closed.
            QuitMessageLoop(0);
            return 0;
        default:
            return std::nullopt;
        }
    }

    // The length is bounded by the block's size, in case no terminator was written.
    static std::string SongBlockText() {
        TMemMap block(kSongBlockName, kSongBlockSize);
        return std::string(block.Chars(), ::strnlen(block.Chars(), block.Size()));
    }

    // Answers 1 only for a song that was read and found valid. The current song and the tempo
    // change after those checks, so a refused or unreadable file leaves the previous song in
    // place.
    LResult LoadSong(const std::string& path) {
        if (o_.refuse || path.empty())
            return 0;
        TBiabFile song;
        try {
            song.ReadSong(path);
        } catch (const std::exception&) {
            return 0;
        }
        if (!song.Valid)
            return 0;
        currentSong_ = path;
        // A song without a positive tempo keeps the one already shown.
        if (song.Tempo > 0)
            SetTempo(song.Tempo);
        return 1;
    }

    // lParam 0: into "PTWString"; otherwise into the relay's buffer of 254 bytes.
    LResult WriteCurrentSong(LParam l) {
        if (currentSong_.empty())
            return 0;
        if (l != 0) {
            // Leaves room for the terminator; a longer path is cut to fit.
            const std::size_t n = std::min(currentSong_.size(), kRelaySongBufferSize - 1);
            std::memcpy(reinterpret_cast<char*>(l), currentSong_.data(), n);
            reinterpret_cast<char*>(l)[n] = '\0';
            return 1;
        }
        TMemMap block(kSongBlockName, kSongBlockSize);
        // Unlike the relay's buffer, the block never gets a shortened path: one that does not fit
        // with its terminator is answered with 0.
        if (currentSong_.size() + 1 > block.Size())
            return 0;
        block.CopyIn(currentSong_.c_str(), currentSong_.size() + 1);
        return 1;
    }

    // Only the key going down counts, so a press and its release make one step. Other keys and
    // messages get the default handling.
    std::optional<LResult> SpinEditMessage(MessageId m, WParam w, LParam) {
        if (m == kWmKeyDown && (w == kVkUp || w == kVkDown)) {
            SetTempo(tempo_ + (w == kVkUp ? 1 : -1));
            return 0;
        }
        return std::nullopt;
    }

    // The spin's upper half (y below 8) steps up, its lower half down.
    std::optional<LResult> SpinMessage(MessageId m, WParam, LParam l) {
        if (m == kWmRButtonDown) {
            // The y coordinate is in the upper 16 bits of lParam. The relay's 5 gives y = 0, a
            // step up; its 0x100000 gives y = 16, a step down.
            const int y = static_cast<int>((l >> 16) & 0xFFFF);
            SetTempo(tempo_ + (y < 8 ? 1 : -1));
            return 0;
        }
        return std::nullopt;
    }

    std::string TempoString() const { return std::to_string(tempo_); }

    void SetTempo(int tempo) {
        // At a bound a further step changes nothing: 300 + 1 stays 300.
        tempo_ = std::clamp(tempo, kMinTempo, kMaxTempo);
        // Without tempo controls there is no window to update, but the tempo is still kept.
        if (tempoText_ != kNoWindow)
            SetWindowTitle(tempoText_, TempoString());
    }

    Options o_;
    std::FILE* log_ = nullptr;
    WindowHandle main_ = kNoWindow;
    WindowHandle tempoText_ = kNoWindow;
    int tempo_ = kStartTempo;
    bool playing_ = false;
    std::string currentSong_;
};

} // namespace

// The command line, after the options kept beside this program when it is a registered copy.
std::vector<std::string> Arguments(int argc, char** argv) {
    // The program name comes first, as ParseOptions skips that entry. The kept options go before
    // the real command line, so a folder, log or title given there replaces the kept one.
    std::vector<std::string> arguments{argv[0]};
    // When no such file exists the stream fails to open and the loop below adds nothing.
    std::ifstream kept(OptionsFileOf(OwnProgramPath()));
    for (std::string line; std::getline(kept, line);)
        arguments.push_back(line);
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    return arguments;
}

int main(int argc, char** argv) {
    try {
        std::vector<std::string> arguments = Arguments(argc, argv);
        // ParseOptions expects the form of argv. The pointers lead into the strings of arguments,
        // which must not be changed or moved while they are in use.
        std::vector<char*> pointers;
        for (std::string& a : arguments)
            pointers.push_back(a.data());
        Options options = ParseOptions(static_cast<int>(pointers.size()), pointers.data());
        // Handled before a Host exists, so registering opens no window and no log.
        if (options.registerOnly) {
            Register(options, OwnProgramPath());
            return 0;
        }
        Host host(std::move(options));
        host.CreateWindows();
        return RunMessageLoop();
    } catch (const std::invalid_argument& e) {
        // Wrong options give exit code 2 and the usage text, other failures 1 and the message
        // alone. This handler has to come first, as std::invalid_argument is itself a
        // std::exception.
        std::cerr << "biab-standin: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "biab-standin: " << e.what() << "\n";
        return 1;
    }
}
