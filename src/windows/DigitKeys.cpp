/*
 * Decides what a key typed into a number box does: a normal edit, a stepped number or nothing. The
 * filter sees a key press before the box does, runs beforeKey_, then asks NumberBoxKey about the
 * text as it stands after that call. No result leaves the key to the box, unless it is a digit too
 * many; a result becomes the text and the key ends there. BoundedNumber is separate: the filter
 * does not call it.
 */
#include "windows/DigitKeys.h"

#include "store/LibraryStore.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

namespace orvanel {

std::optional<QString> NumberBoxKey(const QString& text, const QString& key) {
    if (key.isEmpty())
        return std::nullopt;
    const char32_t c = key.toUcs4().value(0);
    if (IsDigitKey(c))
        return std::nullopt;
    if (c == U'+' || c == U'-') {
        // A number already at the end of the range stays there.
        const long long n = text.trimmed().toLongLong();
        const long long end = c == U'+' ? std::numeric_limits<long long>::max()
                                        : std::numeric_limits<long long>::min();
        return QString::number(n == end ? n : n + (c == U'+' ? 1 : -1));
    }
    // Other control characters (Tab, Escape, Ctrl+letters) keep their usual meaning.
    if (c < 0x20 || c == 0x7f)
        return std::nullopt;
    return text;
}

int BoundedNumber(const QString& text, int lower, int upper) {
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    if (!ok || n < lower)
        return lower;
    return n > upper ? upper : static_cast<int>(n);
}

NumberBoxFilter::NumberBoxFilter(QLineEdit* box, std::function<void()> beforeKey, int maxTyped)
    : QObject(box), box_(box), beforeKey_(std::move(beforeKey)), maxTyped_(maxTyped) {
    box->installEventFilter(this);
}

bool NumberBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty())
        return false;
    if (beforeKey_)
        beforeKey_();
    const auto result = NumberBoxKey(box_->text(), key->text());
    if (!result) {
        const bool digit = key->text().at(0).isDigit();
        // Selected characters are about to be replaced, so they do not count: with a limit of 3,
        // "120" with its 2 selected counts as 2 and still takes a digit.
        const bool full =
            maxTyped_ > 0 && box_->text().size() - box_->selectedText().size() >= maxTyped_;
        return digit && full;
    }
    if (*result != box_->text())
        box_->setText(*result);
    return true;
}

} // namespace orvanel
