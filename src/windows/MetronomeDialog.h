#pragma once
// The Metronome dialog: the click velocity of each of the four beats and the timebase of the
// built-in metronome style.

#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QSlider;

namespace orvanel {

class TfmMetronome : public QDialog {
    Q_OBJECT
public:
    TfmMetronome(const std::array<std::uint8_t, 4>& accents, std::uint8_t timebase,
                 QWidget* parent = nullptr);

    std::array<std::uint8_t, 4> Accents() const;
    // The timebase shown; when none is shown (a stored value that is neither 12 nor 16), the
    // one the dialog was opened with.
    std::uint8_t Timebase() const;

private:
    std::array<QSlider*, 4> sliders_{};
    QComboBox* cbxTimeBase_;
    std::uint8_t openedTimebase_;
};

} // namespace orvanel
