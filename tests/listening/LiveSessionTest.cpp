// Listening while the preview plays: a take of the exercise with mistakes put in, let out as
// a stand-in clock advances, gives the verdicts put in, each key's and chorus's figures once
// its notes are judged, and with the closed ladder the tempo of each next chorus.

#include "listening/LiveSession.h"

#include "listening/TakeFixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace orvanel::test {
namespace {

// The clock the preview would give, moved by the test.
struct StandInClock {
    double Now = 0;
    PlayClock Clock() {
        return [this] { return Now; };
    }
};

// Steps the session through the whole performance in rounds of 10 ms; each expected note's
// last verdict, and the news gathered.
struct Followed {
    std::map<int, Verdict> Verdicts;
    std::map<int, double> OffsetsMs;
    int Extras = 0;
    std::vector<KeyFigures> Keys;
    std::vector<ChorusEnd> Choruses;
};

Followed StepThrough(LiveSession& s, StandInClock& clock) {
    Followed f;
    const double end = s.Play().Notes().back().Time + 1;
    for (clock.Now = 0; clock.Now < end; clock.Now += 0.01) {
        s.Step();
        LiveNews news = s.TakeNews();
        for (const NoteVerdict& v : news.Verdicts)
            if (v.Note >= 0) {
                f.Verdicts[v.Note] = v.Kind;
                f.OffsetsMs[v.Note] = v.OffsetMs;
            } else
                ++f.Extras;
        f.Keys.insert(f.Keys.end(), news.KeysEnded.begin(), news.KeysEnded.end());
        f.Choruses.insert(f.Choruses.end(), news.ChorusesEnded.begin(), news.ChorusesEnded.end());
    }
    return f;
}

std::vector<Verdict> InOrder(const std::map<int, Verdict>& v) {
    std::vector<Verdict> out;
    for (const auto& [note, kind] : v)
        out.push_back(kind);
    return out;
}

TEST(LiveSession, GivesTheVerdictsPutInAndEachKeysFiguresAtItsEnd) {
    const std::vector<Slip> put = {{2, Put::Wrong, 1},     {5, Put::Octave, 12},
                                   {7, Put::Missing},      {9, Put::Extra, 120},
                                   {11, Put::Offset, 100}, {-3, Put::Offset, -70}};
    const Performance performance = ScalePerformance({0, 7});
    const ExpectedPlay play(performance);
    StandInClock clock;
    LiveSession s(performance, std::make_unique<TakeInput>(MakeTake(play, put)), clock.Clock());
    const Followed f = StepThrough(s, clock);

    EXPECT_EQ(InOrder(f.Verdicts), VerdictsPut(play, put));
    EXPECT_EQ(f.Extras, ExtrasPut(put));
    const std::vector<KeyFigures> whole = FiguresPerKey(play, Assess(play, MakeTake(play, put)));
    ASSERT_EQ(f.Keys.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
        EXPECT_EQ(f.Keys[k].Key, whole[k].Key);
        EXPECT_EQ(f.Keys[k].Right, whole[k].Right);
        EXPECT_EQ(f.Keys[k].Notes, whole[k].Notes);
        EXPECT_NEAR(f.Keys[k].MedianOffsetMs, whole[k].MedianOffsetMs, 0.01);
    }
    EXPECT_EQ(s.Figures().size(), whole.size());
    const RunningFigure last = s.Running();
    EXPECT_EQ(last.Key, whole.back().Key);
    EXPECT_EQ(last.Right, whole.back().Right);
}

// Played faster than its own tempos, a note's timing is judged in the time the player heard.
TEST(LiveSession, JudgesTimingInTheTimeHeardWhenTheTempoIsScaled) {
    const double scale = 1.5;
    const Performance performance = ScalePerformance({0});
    const ExpectedPlay play(performance);
    // ms off as heard, and where that lies on the performance's own clock.
    const std::vector<std::pair<double, Verdict>> cases = {
        {40, Verdict::Right}, {-45, Verdict::Right}, {60, Verdict::Late}, {-100, Verdict::Early}};
    std::vector<Slip> put;
    for (std::size_t i = 0; i < cases.size(); ++i)
        put.push_back({static_cast<int>(2 + 3 * i), Put::Offset, cases[i].first * scale});
    StandInClock clock;
    LiveSession s(performance, std::make_unique<TakeInput>(MakeTake(play, put)), clock.Clock());
    s.SetTempoScale(scale);
    const Followed f = StepThrough(s, clock);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int note = static_cast<int>(2 + 3 * i);
        EXPECT_EQ(f.Verdicts.at(note), cases[i].second) << cases[i].first;
        EXPECT_NEAR(f.OffsetsMs.at(note), cases[i].first, 0.5);
    }
}

// Choruses clean, wrong, wrong, clean: up, stays, back, up; each chorus's figures said.
TEST(LiveSession, TheClosedLadderSetsEachNextChorusTempo) {
    PerformanceOptions options;
    options.ChorusTempos = {100};
    const Performance performance = ScalePerformance({0}, options, 100, 4);
    const ExpectedPlay play(performance);
    std::vector<Slip> put;
    for (std::size_t i = 0; i < play.Notes().size(); ++i) {
        const int chorus = play.Passages()[play.Notes()[i].Passage].Chorus;
        if ((chorus == 2 || chorus == 3) && i % 4 == 1)
            put.push_back({static_cast<int>(i), Put::Wrong, 1});
    }
    StandInClock clock;
    LiveSession s(performance, std::make_unique<TakeInput>(MakeTake(play, put)), clock.Clock(),
                  CleanChorusLadder({100, 130, 10, 1}, {}));
    const Followed f = StepThrough(s, clock);
    ASSERT_EQ(f.Choruses.size(), 4u);
    const std::vector<std::pair<LadderMove, int>> expected = {{LadderMove::Up, 110},
                                                              {LadderMove::StayNotClean, 110},
                                                              {LadderMove::Back, 100},
                                                              {LadderMove::Up, 110}};
    for (std::size_t c = 0; c < expected.size(); ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_EQ(f.Choruses[c].Chorus, static_cast<int>(c + 1));
        ASSERT_TRUE(f.Choruses[c].Ladder);
        EXPECT_EQ(f.Choruses[c].Ladder->Move, expected[c].first);
        EXPECT_EQ(f.Choruses[c].Ladder->Tempo, expected[c].second);
    }
    EXPECT_DOUBLE_EQ(f.Choruses[0].Figures.RightPercent, 100);
    EXPECT_LT(f.Choruses[1].Figures.RightPercent, 95);
}

// On its own thread the session follows the clock without being asked, and stops when told.
TEST(LiveSession, ListensOnItsOwnThread) {
    const Performance performance = ScalePerformance({0});
    const ExpectedPlay play(performance);
    std::atomic<double> now{0};
    LiveSession s(performance, std::make_unique<TakeInput>(MakeTake(play, {})),
                  [&now] { return now.load(); });
    s.Start();
    now = play.Notes().back().Time + 1;
    std::size_t judged = 0;
    for (int i = 0; i < 500 && judged < play.Notes().size(); ++i) {
        judged += s.TakeNews().Verdicts.size();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    s.Stop();
    EXPECT_EQ(judged, play.Notes().size());
    EXPECT_EQ(s.Heard().size(), play.Notes().size());
}

} // namespace
} // namespace orvanel::test
