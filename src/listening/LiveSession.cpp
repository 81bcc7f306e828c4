/*
 * Judges a performance while it plays. Each round takes the notes heard up to now, passes them
 * through the follower, records the verdicts and closes the passages whose notes are all judged;
 * closing a chorus may also move the ladder's tempo. Start repeats rounds on a thread of its own,
 * while other threads read results through copies made under mutex_. The follower is used outside
 * that lock, so rounds must not overlap: call Stop before Finish.
 */
#include "listening/LiveSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace orvanel {
namespace {

// Often enough that a MIDI note's verdict follows it within a few milliseconds.
constexpr auto kRound = std::chrono::milliseconds(2);

bool HeardAtPitch(Verdict v) {
    return v == Verdict::Right || v == Verdict::Early || v == Verdict::Late;
}

} // namespace

// follower_ keeps a reference to play_, so play_ has to be constructed first.
LiveSession::LiveSession(const Performance& performance, std::unique_ptr<LiveInput> input,
                         PlayClock clock, std::optional<CleanChorusLadder> ladder)
    : play_(performance), follower_(play_), input_(std::move(input)), clock_(std::move(clock)),
      ladder_(std::move(ladder)) {
    // For each passage, the index just past its last note, comparable with the number of notes
    // judged: passages of 8, 0 and 4 notes end at 8, 8 and 12.
    passageEnds_.assign(play_.Passages().size(), 0);
    for (std::size_t i = 0; i < play_.Notes().size(); ++i)
        passageEnds_[static_cast<std::size_t>(play_.Notes()[i].Passage)] = i + 1;
    // A passage without notes ends where the one before it did.
    for (std::size_t p = 1; p < passageEnds_.size(); ++p)
        passageEnds_[p] = std::max(passageEnds_[p], passageEnds_[p - 1]);
    // One slot per expected note from the start, so a verdict is stored by note index and a later
    // one overwrites it.
    judged_.Notes.resize(play_.Notes().size());
    if (ladder_)
        ladderStart_ = ladder_->Tempo();
}

LiveSession::~LiveSession() {
    // The thread uses this object, so it must be joined before the members go.
    Stop();
}

void LiveSession::Start() {
    stop_ = false;
    // Any earlier thread must have been stopped first: assigning to a std::thread that is still
    // joinable terminates the program.
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            Step();
            std::this_thread::sleep_for(kRound);
        }
    });
}

void LiveSession::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void LiveSession::Step() {
    Round(clock_());
}

void LiveSession::Finish() {
    // Moving the time on by the 300 ms window closes the notes still waiting: at clock 10.0 the
    // round runs at 10.3, and unplayed notes due before 10.0 become missed.
    Round(clock_() + kMatchWindowMs / 1000);
}

void LiveSession::Round(double now) {
    // Heard notes go before Advance, so that a note played within its window is matched before the
    // clock can declare it missed.
    for (const HeardNote& n : input_->Take(now)) {
        int index = 0;
        {
            // The lock covers only the append, since Record takes mutex_ itself.
            const std::lock_guard lock(mutex_);
            index = static_cast<int>(heard_.size());
            heard_.push_back(n);
        }
        Record(follower_.Hear(n), index);
    }
    // No heard note stands behind these verdicts, hence -1.
    Record(follower_.Advance(now), -1);
    EndPassages();
}

// Timing judged in the time heard: the follower's offsets are on the performance's own tempos.
void LiveSession::Record(std::vector<NoteVerdict> verdicts, int heard) {
    if (verdicts.empty())
        return;
    const double scale = scale_.load() * ladderScale_.load();
    const std::lock_guard lock(mutex_);
    for (NoteVerdict& v : verdicts) {
        // At half tempo the scale is 0.5, so 30 ms on the performance's clock were 60 ms to the
        // player, beyond the 50 ms allowed as on time.
        v.OffsetMs /= scale;
        // The follower judged the unscaled offset, so a heard note's verdict is decided again;
        // missed notes and extras keep theirs.
        if (v.Note >= 0 && v.HeardPitch >= 0) {
            v.Kind = JudgeNote(play_.Notes()[static_cast<std::size_t>(v.Note)].Pitch, v.HeardPitch,
                               v.OffsetMs);
            v.Heard = heard;
        }
        if (v.Note >= 0)
            judged_.Notes[static_cast<std::size_t>(v.Note)] = v;
        else
            judged_.Extras.push_back(v);
        news_.Verdicts.push_back(v);
    }
    // Copied under the lock so that Running can read the count without touching the follower.
    judgedCount_ = follower_.Judged();
}

void LiveSession::EndPassages() {
    const std::size_t judged = follower_.Judged();
    std::vector<std::size_t> ended;
    {
        const std::lock_guard lock(mutex_);
        // Several passages can end in one round: one without notes shares the end of the passage
        // before it.
        while (passagesDone_ < passageEnds_.size() && judged >= passageEnds_[passagesDone_] &&
               passageEnds_[passagesDone_] > 0) {
            ended.push_back(passagesDone_++);
            // Kept before EndChorus can change ladderScale_, so it holds the scale this passage
            // was played at; Figures later turns a tempo of 120 at scale 0.9 into 108.
            passageScales_.push_back(scale_.load() * ladderScale_.load());
        }
    }
    if (ended.empty())
        return;
    // Called without the lock, which Figures takes itself, and after passagesDone_ has moved,
    // since Figures counts only finished passages.
    const std::vector<KeyFigures> figures = Figures();
    const auto& passages = play_.Passages();
    for (std::size_t p : ended) {
        std::optional<ChorusEnd> chorus;
        const bool lastOfChorus =
            p + 1 == passages.size() || passages[p + 1].Chorus != passages[p].Chorus;
        // EndChorus locks mutex_ too, so it has to run before the lock below is taken.
        if (lastOfChorus)
            chorus = EndChorus(passages[p].Chorus);
        const std::lock_guard lock(mutex_);
        // Matched by key and chorus, because the figures leave out empty passages and their
        // positions differ from p.
        for (const KeyFigures& f : figures)
            if (f.Key == passages[p].Key && f.Chorus == passages[p].Chorus)
                news_.KeysEnded.push_back(f);
        if (chorus)
            news_.ChorusesEnded.push_back(*chorus);
    }
}

ChorusEnd LiveSession::EndChorus(int chorus) {
    ChorusEnd end;
    end.Chorus = chorus;
    int notes = 0, right = 0;
    std::vector<double> offsets;
    {
        const std::lock_guard lock(mutex_);
        // Goes over the whole chorus, which may hold several passages, one for each key.
        for (std::size_t i = 0; i < play_.Notes().size(); ++i) {
            const ExpectedNote& e = play_.Notes()[i];
            if (play_.Passages()[static_cast<std::size_t>(e.Passage)].Chorus != chorus)
                continue;
            const NoteVerdict& v = judged_.Notes[i];
            ++notes;
            right += v.Kind == Verdict::Right;
            if (HeardAtPitch(v.Kind))
                offsets.push_back(v.OffsetMs);
        }
    }
    end.Figures.RightPercent = notes > 0 ? 100.0 * right / notes : 0;
    end.Figures.MedianOffsetMs = Median(offsets);
    // The scale is relative to the tempo the ladder began at, not to the previous chorus: from 80,
    // a decision of 88 gives 1.1.
    if (ladder_) {
        end.Ladder = ladder_->AfterChorus(end.Figures);
        // After the last chorus there is no next one to play at the tempo decided.
        if (chorus < play_.Passages().back().Chorus && ladderStart_ > 0)
            ladderScale_ = static_cast<double>(end.Ladder->Tempo) / ladderStart_;
    }
    return end;
}

LiveNews LiveSession::TakeNews() {
    const std::lock_guard lock(mutex_);
    // Handing over and emptying happen under one lock, so each piece of news is delivered once and
    // none is lost in between.
    return std::exchange(news_, {});
}

RunningFigure LiveSession::Running() const {
    const std::lock_guard lock(mutex_);
    RunningFigure r;
    const std::size_t judged = judgedCount_;
    if (judged == 0)
        return r;
    // The passage shown is that of the last note judged, so it changes only when a note of the
    // next one gets its verdict.
    const int passage = play_.Notes()[judged - 1].Passage;
    const Passage& p = play_.Passages()[static_cast<std::size_t>(passage)];
    r.Key = p.Key;
    r.Chorus = p.Chorus;
    for (std::size_t i = 0; i < judged; ++i)
        if (play_.Notes()[i].Passage == passage) {
            ++r.Judged;
            r.Right += judged_.Notes[i].Kind == Verdict::Right;
        }
    return r;
}

std::vector<KeyFigures> LiveSession::Figures() const {
    const std::lock_guard lock(mutex_);
    Assessment done;
    // Limiting this to finished passages also keeps out the slots not judged yet, whose Note is
    // still -1 and would be used as an index in FiguresPerKey.
    for (std::size_t i = 0; i < judged_.Notes.size(); ++i)
        if (static_cast<std::size_t>(play_.Notes()[i].Passage) < passagesDone_)
            done.Notes.push_back(judged_.Notes[i]);
    for (const NoteVerdict& v : judged_.Extras)
        if (static_cast<std::size_t>(play_.PassageAt(v.Tick)) < passagesDone_)
            done.Extras.push_back(v);
    // A MIDI velocity is no loudness whose spread would mean anything.
    std::vector<double> levels;
    // One level per heard note, in heard_'s order, because a verdict's Heard index is used to look
    // it up.
    if (input_->FromSound())
        for (const HeardNote& n : heard_)
            levels.push_back(n.Level);
    std::vector<KeyFigures> figures = FiguresPerKey(play_, done, levels);
    // The tempo each key was heard at: its own, as the Tempo box and the closed ladder moved it.
    for (KeyFigures& f : figures)
        for (std::size_t p = 0; p < passagesDone_; ++p)
            if (play_.Passages()[p].Key == f.Key && play_.Passages()[p].Chorus == f.Chorus)
                f.Tempo = static_cast<int>(std::lround(f.Tempo * passageScales_[p]));
    return figures;
}

std::vector<HeardNote> LiveSession::Heard() const {
    const std::lock_guard lock(mutex_);
    // A copy, made while the lock is held, as the rounds may go on appending to heard_.
    return heard_;
}

} // namespace orvanel
