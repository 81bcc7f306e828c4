#pragma once
// A picture of the best tempo reached in each of the twelve keys: one bar per key, coloured
// from red (slowest) to green (fastest); keys never played are drawn as empty dashed boxes,
// and the weakest key is framed and marked. A tempo scale at the left reads the bars' heights.
// Under the keys listened to, the share of notes right at the tempo shown.

#include "practice/KeyTempi.h"
#include "practice/PracticeLog.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace orvanel {

// The tempi marked on the chart's scale for the fastest tempo shown: round steps from the
// first one up to the first at or above it, at most five marks; none when nothing was played.
std::vector<int> TempoScaleMarks(int fastest);

class KeyTempoChart : public QWidget {
    Q_OBJECT
public:
    explicit KeyTempoChart(QWidget* parent = nullptr);

    void SetTempi(const KeyTempi& best, std::optional<int> weakest);
    // The keys listened to: the share of notes right at their clean tempo, written under
    // their name (a cross for those never played cleanly).
    void SetClean(const CleanKeys& clean);
    const CleanKeys& Clean() const { return clean_; }
    const KeyTempi& Tempi() const { return best_; }
    std::optional<int> Weakest() const { return weakest_; }

    QSize sizeHint() const override { return {560, 240}; }
    QSize minimumSizeHint() const override { return {360, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeyTempi best_;
    std::optional<int> weakest_;
    CleanKeys clean_;
};

} // namespace orvanel
