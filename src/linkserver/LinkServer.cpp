/*
 * Carries out request lines on the link object and reports through a single line writer. Handle
 * has Answer parse the line and run the operation, then writes the resulting answer; callbacks the
 * link raises meanwhile write their event lines at once, so these come before the answer.
 * Exceptions from parsing or from the operation become error answers, and the server goes on to
 * the next request.
 */
#include "linkserver/LinkServer.h"

#include "link/LinkProtocol.h"
#include "linkserver/LinkRequest.h"

#include <exception>

namespace orvanel {

namespace {

using namespace linkproto;

std::string Ok(std::string_view value = {}) {
    // An empty value leaves out the blank as well, so the answer is the bare word.
    return value.empty() ? std::string(kOk) : std::string(kOk) + " " + std::string(value);
}

// A message on one line.
std::string OneLine(std::string text) {
    // A line break inside a message would make the client read the rest as another answer or
    // event.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string_view PendingWord(TBiab32::TPendingAction pending) {
    switch (pending) {
    case TBiab32::TPendingAction::Play:
        return kPendingPlay;
    case TBiab32::TPendingAction::LoadNow:
        return kPendingLoad;
    case TBiab32::TPendingAction::None:
        break;
    }
    return kPendingNone;
}

} // namespace

LinkServer::LinkServer(LineWriter write) : write_(std::move(write)) {
    biab_.AutoPlay = false;
    // These callbacks capture this, so they hold only while the object stays at its address.
    // write_ is declared before biab_ and so destroyed after it: an event raised while the link is
    // being destroyed still finds its writer.
    biab_.OnConnected = [this](TBiab32&) { Event(kConnected); };
    biab_.OnDisconnected = [this](TBiab32&) { Event(kDisconnected); };
    biab_.OnFileLoaded = [this](TBiab32&) { Event(kFileLoaded); };
    biab_.OnFileNotFound = [this](TBiab32&) { Event(kFileNotFound); };
}

void LinkServer::Event(std::string_view name) {
    write_(std::string(kEvent) + " " + std::string(name));
}

bool LinkServer::Handle(std::string_view line) {
    bool quit = false;
    std::string answer;
    try {
        answer = Answer(line, quit);
    } catch (const std::exception& e) {
        // ELinkRequest is a std::exception too, so a malformed line gets its answer here like a
        // failed operation.
        answer = std::string(kError) + " " + OneLine(e.what());
    }
    // Outside the try block: an exception from the writer itself goes to the caller. A quit is
    // answered as well before false is returned.
    write_(answer);
    return !quit;
}

std::string LinkServer::Answer(std::string_view line, bool& quit) {
    const LinkRequest request = ParseLinkRequest(line);
    switch (request.Kind) {
    case LinkRequestKind::Locate:
        return Ok(biab_.LocateBiab());
    case LinkRequestKind::Store:
        biab_.StoreBiabFilename(request.Path);
        return Ok();
    case LinkRequestKind::Connect:
        biab_.Connect();
        return Ok();
    case LinkRequestKind::Load:
        biab_.LoadSong(request.Path);
        return Ok();
    case LinkRequestKind::Play:
        biab_.Play();
        return Ok();
    case LinkRequestKind::Stop:
        biab_.Stop();
        return Ok();
    case LinkRequestKind::TempoUp:
    case LinkRequestKind::TempoDown:
        // Both directions share this call; true means up.
        biab_.TempoStep(request.Kind == LinkRequestKind::TempoUp);
        return Ok();
    case LinkRequestKind::TempoRead:
        return Ok(OneLine(biab_.TempoText()));
    case LinkRequestKind::State: {
        // The connection is read from the window handle at this moment, and the answer holds two
        // words: the connection, then the pending action.
        const bool connected = biab_.BiabWindow() != platform::kNoWindow;
        return Ok(std::string(connected ? kConnected : kUnconnected) + " " +
                  std::string(PendingWord(biab_.PendingAction())));
    }
    case LinkRequestKind::Song:
        return Ok(biab_.CurrentSong());
    case LinkRequestKind::Quit:
        quit = true;
        return Ok();
    }
    return Ok();
}

} // namespace orvanel
