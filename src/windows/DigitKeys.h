#pragma once
// The number boxes (chorus, tempo, silent bars): only digits are typed, "+" and "-" step the
// number, and leaving a box brings its number within bounds.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace orvanel {

// The text after a key typed into a number box: nullopt lets the key through unchanged; an
// empty optional text never occurs. "+" and "-" give the number plus or minus one (an empty
// box counts as 0); other printable keys leave the text as it is (the key is swallowed).
std::optional<QString> NumberBoxKey(const QString& text, const QString& key);

// The number a box shows after leaving it: empty or below lower gives lower, above upper
// gives upper.
int BoundedNumber(const QString& text, int lower, int upper);

// Applies NumberBoxKey to every key typed into the box. beforeKey runs first on every
// printable key (the main window stops the joystick there). maxTyped, when above 0, limits
// how many characters can be typed; "+" and "-" still write their whole result.
class NumberBoxFilter : public QObject {
    Q_OBJECT
public:
    NumberBoxFilter(QLineEdit* box, std::function<void()> beforeKey = {}, int maxTyped = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    std::function<void()> beforeKey_;
    int maxTyped_;
};

} // namespace orvanel
