#pragma once
// The About box: the program's name, version and licence.

#include <QDialog>

namespace orvanel {

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

} // namespace orvanel
