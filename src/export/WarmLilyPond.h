#pragma once
// LilyPond kept running between engravings. Its start-up (seconds, most of the time a short
// score takes) is paid before the input comes: the process loads itself once and then engraves
// each input it is handed. A spare process is kept warm beside the busy one, so that an
// engraving cancelled for a newer input (its process is ended at once) does not leave the newer
// one waiting for a start-up. Where a warm process cannot serve, each input is engraved by a
// LilyPond of its own, as Engrave does. (POSIX systems only.)

#include "export/Engraving.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvanel {

class WarmLilyPond {
public:
    // Starts warming a LilyPond at once (nothing when there is none: Engrave says so).
    WarmLilyPond();
    ~WarmLilyPond();
    WarmLilyPond(const WarmLilyPond&) = delete;
    WarmLilyPond& operator=(const WarmLilyPond&) = delete;

    // Engraves the input into SVG pages on a warm LilyPond; safe to call from several threads
    // (each call gets a process of its own). Throws as Engrave does: EngravingError (with
    // LilyPond's messages), EngravingCancelled once cancel is set (that process is ended).
    Engraving Engrave(const std::string& lilypondInput, const std::atomic<bool>* cancel = nullptr);

private:
    class Process;
    std::unique_ptr<Process> Take();
    void GiveBack(std::unique_ptr<Process> process);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Process>> idle_;
    bool broken_ = false; // a warm process died without serving: this LilyPond cannot stay warm
};

} // namespace orvanel
