/*
 * Builds the metronome dialog in its constructor: four velocity sliders, each with its number
 * beside it, and a list of timebases. Accents and Timebase read the widgets when called, and the
 * values passed in are never written to. Cancel does not put the sliders back, so a caller has to
 * tell OK from Cancel by the dialog's result.
 */
#include "windows/MetronomeDialog.h"

#include "windows/Texts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace orvanel {

TfmMetronome::TfmMetronome(const std::array<std::uint8_t, 4>& accents, std::uint8_t timebase,
                           QWidget* parent)
    : QDialog(parent), openedTimebase_(timebase) {
    setObjectName("TfmMetronome");
    setWindowTitle(Tr("Metronome"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    static constexpr const char* kLabels[] = {
        "1st Beat :", "2nd Beat :", "3rd Beat :", "4th Beat :"};
    for (int i = 0; i < 4; ++i) {
        auto* slider = new QSlider(Qt::Horizontal, panel);
        slider->setObjectName(QString("slideT%1").arg(i + 1));
        // The slider clamps what it is given, so a stored accent of 0 becomes 1 and 200 becomes
        // 127; Accents then returns the clamped value even if nobody moved the slider.
        slider->setRange(1, 127);
        slider->setSingleStep(5);
        slider->setPageStep(5);
        slider->setTracking(true);
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setMinimumWidth(220);
        auto* value = new QLabel(panel);
        // Room for four digits keeps the sliders from changing width as the number goes from 9 to
        // 127.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance("0000"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The hint (and the number beside the slider) shows the slider's value.
        connect(slider, &QSlider::valueChanged, this, [slider, value](int v) {
            slider->setToolTip(QString::number(v));
            value->setText(QString::number(v));
        });
        slider->setValue(127);
        slider->setValue(accents[i]);
        // valueChanged fires only when the value really changes, so the hint and the number are
        // also set directly here.
        slider->setToolTip(QString::number(slider->value()));
        value->setText(QString::number(slider->value()));
        auto* label = new QLabel(Tr(kLabels[i]), panel);
        label->setBuddy(slider);
        grid->addWidget(label, i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(value, i, 2);
        sliders_[i] = slider;
    }

    cbxTimeBase_ = new QComboBox(this);
    cbxTimeBase_->setObjectName("cbxTimeBase");
    cbxTimeBase_->addItems({"12", "16"});
    // findText gives -1 for a timebase not in the list, which leaves the box without a selection;
    // Timebase relies on that.
    cbxTimeBase_->setCurrentIndex(cbxTimeBase_->findText(QString::number(timebase)));

    auto* btnOK = new QPushButton(Tr("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* btnCancel = new QPushButton(Tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    auto* timebaseLabel = new QLabel(Tr("Timebase :"), this);
    timebaseLabel->setBuddy(cbxTimeBase_);
    bottom->addWidget(timebaseLabel);
    bottom->addWidget(cbxTimeBase_);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(bottom);
    sliders_[0]->setFocus();
}

std::array<std::uint8_t, 4> TfmMetronome::Accents() const {
    std::array<std::uint8_t, 4> accents{};
    // The slider range of 1 to 127 fits a byte, so the cast loses nothing.
    for (int i = 0; i < 4; ++i)
        accents[i] = static_cast<std::uint8_t>(sliders_[i]->value());
    return accents;
}

std::uint8_t TfmMetronome::Timebase() const {
    // A stored 24, say, comes back as 24 unless the user picks an entry.
    if (cbxTimeBase_->currentIndex() < 0)
        return openedTimebase_;
    return static_cast<std::uint8_t>(cbxTimeBase_->currentText().toInt());
}

} // namespace orvanel
