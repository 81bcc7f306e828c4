#pragma once
// A drop-down list as wide as a number of characters plus its icon, whatever its items hold.

#include <QComboBox>

namespace orvanel {

// The size QComboBox gives with AdjustToMinimumContentsLengthWithIcon, computed here because
// setting that policy makes Qt build the list's popup at once; built on first opening instead,
// the lists cost start-up nothing.
class SizedComboBox : public QComboBox {
public:
    SizedComboBox(int characters, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int characters_;
};

} // namespace orvanel
