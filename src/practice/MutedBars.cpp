/*
 * Checks a muted-bars rule and expands it into one flag per bar. CheckMutedBars refuses values out
 * of bounds, while MutedBars clamps them and goes on, so a caller that wants bad values reported
 * calls the check first.
 */
#include "practice/MutedBars.h"

#include "practice/PracticeError.h"
#include "practice/SeededDraw.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace orvanel {

void CheckMutedBars(const MutedBarsRule& rule) {
    if (rule.Kind == MutedBarsKind::EveryN && (rule.Every < 2 || rule.Every > 64))
        throw PracticeError("A muted bar comes every 2 to 64 bars, not every " +
                            std::to_string(rule.Every));
    if (rule.Kind == MutedBarsKind::RandomShare &&
        (rule.SharePercent < 1 || rule.SharePercent > 100))
        throw PracticeError("The share of muted bars must lie between 1 and 100 percent, not " +
                            std::to_string(rule.SharePercent));
}

std::vector<bool> MutedBars(const MutedBarsRule& rule, int bars) {
    std::vector<bool> muted(static_cast<std::size_t>(std::max(0, bars)), false);
    switch (rule.Kind) {
    case MutedBarsKind::None:
        break;
    case MutedBarsKind::EveryN:
        // Indexes count from 0, so the last bar of a group of four is index 3; ten bars mute 3 and
        // 7. The lower bound of 1 keeps the step from being 0, which would never end the loop.
        for (std::size_t bar = static_cast<std::size_t>(std::max(1, rule.Every)) - 1;
             bar < muted.size(); bar += static_cast<std::size_t>(std::max(1, rule.Every)))
            muted[bar] = true;
        break;
    case MutedBarsKind::RandomShare: {
        const int share = std::clamp(rule.SharePercent, 0, 100);
        // Adding 50 before dividing rounds to the nearest bar: 25 percent of 10 bars is (250 + 50)
        // / 100 = 3. At 100 percent the count equals the number of bars, so order is never read
        // past its end.
        const auto count =
            static_cast<std::size_t>((static_cast<long>(muted.size()) * share + 50) / 100);
        std::vector<std::size_t> order(muted.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Shuffling the bar indexes and taking the first count of them mutes exactly that many
        // different bars.
        SeededDraw(rule.Seed).Shuffle(order);
        for (std::size_t i = 0; i < count; ++i)
            muted[order[i]] = true;
        break;
    }
    }
    return muted;
}

} // namespace orvanel
