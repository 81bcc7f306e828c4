#pragma once
// A drop-down list as wide as a number of characters plus its icon, whatever its items hold.

#include <QComboBox>

namespace orvanel {

// The size QComboBox gives with AdjustToMinimumContentsLengthWithIcon, computed here because
// setting that policy, or the icon size, makes Qt build the list's popup at once; built on first
// opening instead, the lists cost start-up nothing.
class SizedComboBox : public QComboBox {
public:
    SizedComboBox(int characters, QWidget* parent);

    // In place of setIconSize: the size of the items' icons, in the box and in its popup.
    void SetItemIconSize(QSize size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;

private:
    QSize ItemIconSize() const;

    int characters_;
    QSize itemIconSize_; // invalid: the style's small icon size
};

} // namespace orvanel
