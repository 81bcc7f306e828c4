/*
 * Runs the whole exchange with Band-in-a-Box, from finding its window to loading songs and
 * stepping the tempo. Connect searches, starts the program if needed and hands over to Handshake,
 * whose 32-bit test decides which route later loads, song queries and tempo steps take. A play or
 * load that met a dead window is remembered in pending_ and repeated by the next handshake. The
 * calls share the window handles, is32_ and fileToLoad_, so a handshake has to come before the
 * operations that depend on them.
 */
#include "link/Biab32.h"

#include "platform/Atoms.h"
#include "platform/Messages.h"
#include "platform/Process.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

namespace orvanel {

namespace {

using namespace platform;

constexpr std::size_t kMaxWindowText = 255;
constexpr auto kPauseBeforeLoad = std::chrono::milliseconds(800);

// Relay commands.
constexpr WParam kRelayHello = 1;
constexpr WParam kRelayLoad = 3;
constexpr WParam kRelayCurrentSong = 2;
constexpr WParam kRelayQuit = 6;

// Tempo clicks on the 16-bit spin control: x 5, y 0 (upper half) and x 0, y 16 (lower half).
constexpr LParam kSpinUpPoint = 5;
// Mouse messages carry y in the high 16 bits and x in the low 16: 16 * 65536 + 0 = 0x100000.
constexpr LParam kSpinDownPoint = 0x100000;

std::string Cut(std::string text) {
    if (text.size() > kMaxWindowText)
        text.resize(kMaxWindowText);
    return text;
}

// Compares in lower case and only at the start, so "Band-in-a-Box" passes and "My Band-in-a-Box"
// does not. The unsigned char parameter matters: std::tolower is undefined for negative values,
// which accented letters can give.
bool IsBiabTitle(std::string title) {
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return title.starts_with("band-") || title.starts_with("bar settings:");
}

WindowHandle FindTopLevel(const std::string& className, const std::string& title) {
    for (WindowHandle w : TopLevelWindows())
        if (WindowClassName(w) == className && WindowTitle(w) == title)
            return w;
    return kNoWindow;
}

// Writes the carried relay program; through a temporary name, so a program started at the
// same moment never finds half a file.
void WriteRelayProgram(const std::filesystem::path& path) {
    // The random suffix keeps two programs that write the relay at once from sharing one temporary
    // file.
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(std::random_device{}());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(RelayImageData()),
                  static_cast<std::streamsize>(RelayImageSize()));
        if (!out)
            throw std::runtime_error("cannot write the relay program " + path.string());
    }
    using std::filesystem::perms;
    // Rights are set before the rename, so the final name never appears without its execute
    // permission.
    std::filesystem::permissions(temporary, perms::owner_all | perms::group_read |
                                                perms::group_exec | perms::others_read |
                                                perms::others_exec);
    std::filesystem::rename(temporary, path);
}

} // namespace

TBiab32::TBiab32() = default;

// Disconnect leaves serverWindow_ set, so the quit message below still has a target; it is also
// the only message to the relay when no Band-in-a-Box window was known. It is posted rather than
// sent, so destruction does not wait for the relay's answer.
TBiab32::~TBiab32() {
    try {
        Disconnect();
        exeInfo_.reset();
        songSummary_.reset();
        if (relayWindow_ != kNoWindow)
            DestroyOwnWindow(relayWindow_);
        relayWindow_ = kNoWindow;
        if (serverWindow_ != kNoWindow)
            PostWindowMessage(serverWindow_, biabmsg::kRelayQuery, kRelayQuit, 0);
    } catch (...) {
        // Nothing can be reported from a destructor; the peers' own time-outs take over.
    }
}

void TBiab32::Raise(const TNotifyEvent& event) {
    if (event)
        event(*this);
}

void TBiab32::Discover() {
    // Cleared first, so a search without a match leaves no stale handle. The title only
    // preselects; the window is accepted only if it gives the expected answer to kAlive.
    biabWindow_ = kNoWindow;
    for (WindowHandle w : TopLevelWindows()) {
        const std::string title = Cut(WindowTitle(w));
        if (title.empty() || WindowClassName(w).empty() || !IsBiabTitle(title))
            continue;
        if (SendWindowMessage(w, biabmsg::kAlive) == biabmsg::kAliveAnswer) {
            biabWindow_ = w;
            return;
        }
    }
}

void TBiab32::Connect() {
    if (!exeInfo_)
        exeInfo_ = std::make_unique<TMemMap>(kExeInfoBlockName, kExeInfoBlockSize);
    Discover();
    if (biabWindow_ != kNoWindow) {
        Handshake();
        return;
    }
    const std::string path = LocateBiab();
    if (path.empty()) {
        Raise(OnFileNotFound);
        return;
    }
    StartProgram(path);
    // If no window answers even now, no event is raised and pending_ stays set for a later
    // handshake.
    Discover();
    if (biabWindow_ != kNoWindow)
        Handshake();
}

void TBiab32::Handshake() {
    is32_ = SendWindowMessage(biabWindow_, biabmsg::kHandshake32) == biabmsg::kHandshake32Answer;
    if (is32_) {
        SendWindowMessage(biabWindow_, biabmsg::kHello32);
        SendWindowMessage(biabWindow_, biabmsg::kHelloNext32);
    } else {
        StartRelay();
    }
    // Needs is32_, since the two kinds use different control classes. The pending action follows,
    // and OnConnected comes last, so its handler already sees the outcome.
    FindTempoControls();
    RunPendingAction();
    Raise(OnConnected);
}

std::filesystem::path TBiab32::RelayPath() const {
    const std::filesystem::path folder =
        RelayFolder.empty() ? OwnProgramPath().parent_path() : RelayFolder;
    return folder / kRelayFileName;
}

void TBiab32::StartRelay() {
    const std::filesystem::path relay = RelayPath();
    // A relay file already in place is started as it is, not overwritten.
    if (!std::filesystem::exists(relay))
        WriteRelayProgram(relay);
    // The window must exist before the program starts, because its handle goes on the command line
    // as decimal text. It answers 0 to every message.
    if (relayWindow_ == kNoWindow)
        relayWindow_ = CreateOwnWindow("", "TBiab32Relay", [](MessageId, WParam, LParam) {
            return std::optional<LResult>(0);
        });
    if (!StartProgram(relay.string() + " " + std::to_string(relayWindow_))) {
        DestroyOwnWindow(relayWindow_);
        relayWindow_ = kNoWindow;
        return;
    }
    serverWindow_ = FindTopLevel(kRelayServerClass, kRelayServerTitle);
    // The window handle travels as decimal text in a global atom, which another process can read
    // from the atom number alone.
    const Atom atom = AddGlobalAtom(std::to_string(biabWindow_));
    SendWindowMessage(serverWindow_, biabmsg::kRelayCommand, kRelayHello, atom);
}

void TBiab32::FindTempoControls() {
    // Without these handles TempoStep does nothing and TempoText gives "120".
    tempoDisplay_ = tempoStep_ = kNoWindow;
    if (is32_) {
        const WindowHandle title = FindDescendantByClass(biabWindow_, "TTitleWindow");
        if (title != kNoWindow)
            tempoDisplay_ = tempoStep_ = FindDescendantByClass(title, "TSpinEdit");
        return;
    }
    const WindowHandle title = FindDescendantByTitle(biabWindow_, "Title Area");
    if (title != kNoWindow) {
        tempoDisplay_ = FindDescendantByClass(title, "CPStatic");
        tempoStep_ = FindDescendantByClass(title, "CPSpin");
    }
}

// The action clears itself when it succeeds. It never connects again from here: a Band-in-a-Box
// that answers the handshake but not the action would otherwise be reconnected without end.
void TBiab32::RunPendingAction() {
    if (pending_ == TPendingAction::None || runningPending_)
        return;
    runningPending_ = true;
    try {
        if (pending_ == TPendingAction::Play)
            Play();
        else
            LoadNow();
    } catch (...) {
        // Without this reset, one exception would block every later pending action.
        runningPending_ = false;
        throw;
    }
    runningPending_ = false;
}

void TBiab32::Play() {
    const bool onTop = StayOnTop && ApplicationWindow != kNoWindow;
    if (onTop)
        SetWindowTopmost(ApplicationWindow, true);
    const LResult played = SendWindowMessage(biabWindow_, biabmsg::kPlay);
    if (ApplicationWindow != kNoWindow)
        SetWindowTopmost(ApplicationWindow, false);
    if (played != 0) {
        pending_ = TPendingAction::None;
        return;
    }
    if (SendWindowMessage(biabWindow_, biabmsg::kAlive) != 0) {
        ShowWindowAs(biabWindow_, kSwShowNormal);
        return;
    }
    if (biabWindow_ != kNoWindow)
        Raise(OnDisconnected); // the window we knew does not answer any more
    // Set before Connect, because its handshake runs the pending action and so calls Play again.
    pending_ = TPendingAction::Play;
    if (!runningPending_)
        Connect();
}

LResult TBiab32::Stop() {
    return SendWindowMessage(biabWindow_, biabmsg::kStop);
}

void TBiab32::LoadSong(const std::string& fileName) {
    fileToLoad_ = ShortPathName(fileName);
    if (biabWindow_ != kNoWindow && IsWindowAlive(biabWindow_)) {
        LoadNow();
        return;
    }
    if (biabWindow_ != kNoWindow)
        Raise(OnDisconnected); // the window we knew has gone
    pending_ = TPendingAction::LoadNow;
    biabWindow_ = kNoWindow;
    Connect();
}

void TBiab32::LoadNow() {
    // Stop and the 800 ms pause come before the check for a file, so a call with nothing to load
    // still stops playback and blocks for that time.
    Stop();
    std::this_thread::sleep_for(kPauseBeforeLoad);
    if (fileToLoad_.empty())
        return;
    const bool loaded = is32_ ? LoadThroughSongBlock() : LoadThroughRelay();
    if (loaded) {
        if (songSummary_)
            songSummary_->ReadSong(fileToLoad_);
        // Cleared only after ReadSong has used the name, and before OnFileLoaded, so a handler can
        // request another load without it being wiped here.
        fileToLoad_.clear();
        pending_ = TPendingAction::None;
        RefreshCurrentSong();
        Raise(OnFileLoaded);
        return;
    }
    // Still alive but the load was refused: its window is shown, and fileToLoad_ is kept so
    // LoadNow can be called again.
    if (SendWindowMessage(biabWindow_, biabmsg::kAlive) == biabmsg::kAliveAnswer) {
        ShowWindowAs(biabWindow_, kSwShowDefault);
        return;
    }
    // No reconnect happens here; the next handshake retries. The relay is closed too, as a 16-bit
    // handshake starts a new one.
    pending_ = TPendingAction::LoadNow;
    if (!is32_) {
        SendWindowMessage(serverWindow_, kWmClose);
        serverWindow_ = kNoWindow;
    }
}

bool TBiab32::LoadThroughSongBlock() {
    TMemMap block(kSongBlockName, kSongBlockSize);
    // The extra byte is the terminating zero: an 8-character path copies 9 bytes. The block must
    // stay open until the synchronous send returns.
    block.CopyIn(fileToLoad_.c_str(), fileToLoad_.size() + 1);
    const bool loaded = SendWindowMessage(biabWindow_, biabmsg::kLoadSong) > 0;
    block.Release();
    return loaded;
}

bool TBiab32::LoadThroughRelay() {
    const Atom atom = AddGlobalAtom(fileToLoad_);
    const bool loaded =
        SendWindowMessage(serverWindow_, biabmsg::kRelayCommand, kRelayLoad, atom) == 1;
    // Only a failed load deletes the atom on this side.
    if (!loaded)
        DeleteGlobalAtom(atom);
    return loaded;
}

void TBiab32::RefreshCurrentSong() {
    const std::string name = is32_ ? CurrentSongFromBlock() : CurrentSongFromRelay();
    // An unchanged name is not read again. An empty one keeps the old summary but clears
    // currentSong_, so the same song is reread when it reappears.
    if (!name.empty() && name != currentSong_) {
        if (!songSummary_)
            songSummary_ = std::make_unique<TBiabFile>();
        songSummary_->ReadSong(name);
    }
    currentSong_ = name;
}

std::string TBiab32::CurrentSongFromBlock() {
    TMemMap block(kSongBlockName, kSongBlockSize);
    SendWindowMessage(biabWindow_, biabmsg::kCurrentSong);
    // The block may hold anything; never read past its end.
    std::string name(block.Chars(), ::strnlen(block.Chars(), block.Size()));
    block.Release();
    return name;
}

std::string TBiab32::CurrentSongFromRelay() {
    const LResult answer =
        SendWindowMessage(serverWindow_, biabmsg::kRelayQuery, kRelayCurrentSong, 0);
    // Atoms are 16-bit and 0 is not one, so only 1 to 65535 can name a song.
    if (answer <= 0 || answer > 0xFFFF)
        return "";
    const auto atom = static_cast<Atom>(answer);
    std::string name = GlobalAtomName(atom, kMaxWindowText);
    DeleteGlobalAtom(atom);
    return name;
}

void TBiab32::Disconnect() {
    if (biabWindow_ == kNoWindow)
        return;
    SendWindowMessage(biabWindow_, biabmsg::kGoodbye);
    // Clearing the handle makes a second Disconnect return at once.
    biabWindow_ = kNoWindow;
    if (serverWindow_ != kNoWindow)
        PostWindowMessage(serverWindow_, kWmClose);
}

void TBiab32::TempoStep(bool up) {
    if (tempoStep_ == kNoWindow)
        return;
    if (is32_) {
        const WParam key = up ? kVkUp : kVkDown;
        SendWindowMessage(tempoStep_, kWmKeyDown, key, 0);
        SendWindowMessage(tempoStep_, kWmKeyUp, key, 0);
        return;
    }
    const LParam point = up ? kSpinUpPoint : kSpinDownPoint;
    SendWindowMessage(tempoStep_, kWmRButtonDown, 1, point);
    SendWindowMessage(tempoStep_, kWmRButtonUp, 0, point);
}

std::string TBiab32::TempoText() {
    if (tempoDisplay_ == kNoWindow)
        return "120";
    // A window that has gone answers 0, which gives an empty text.
    const LResult length =
        std::clamp<LResult>(SendWindowMessage(tempoDisplay_, kWmGetTextLength), 0, 0xFFFF);
    // One byte more for the terminator: "120" has length 3 and gets a 4-byte buffer. The later cut
    // at the first zero drops it and also covers a text that became shorter between the two
    // messages.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendWindowMessage(tempoDisplay_, kWmGetText, buffer.size(),
                      reinterpret_cast<LParam>(buffer.data()));
    buffer.resize(::strnlen(buffer.data(), buffer.size()));
    return buffer;
}

} // namespace orvanel
