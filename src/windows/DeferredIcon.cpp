#include "windows/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <memory>

namespace orvanel {
namespace {

// Shared by an icon's copies, so the icon is made once whichever copy is drawn first.
struct Making {
    std::function<QIcon()> Make;
    QIcon Made;

    const QIcon& Icon() {
        if (Make) {
            Made = Make();
            Make = nullptr;
        }
        return Made;
    }
};

class DeferredEngine : public QIconEngine {
public:
    explicit DeferredEngine(std::shared_ptr<Making> making) : making_(std::move(making)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        making_->Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // `size` is in device pixels here (QIcon scales it before asking), so the made icon is
    // asked at a ratio of one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return making_->Icon().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return making_->Icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return making_->Icon().availableSizes(mode, state);
    }

    QString iconName() override { return making_->Icon().name(); }

    bool isNull() override { return !making_->Make && making_->Made.isNull(); }

    QString key() const override { return QStringLiteral("DeferredEngine"); }

    QIconEngine* clone() const override { return new DeferredEngine(making_); }

private:
    std::shared_ptr<Making> making_;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make) {
    auto making = std::make_shared<Making>();
    making->Make = std::move(make);
    return QIcon(new DeferredEngine(std::move(making)));
}

QIcon DeferringStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                                   const QWidget* widget) const {
    if (pixmap != SP_ToolBarHorizontalExtensionButton &&
        pixmap != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(pixmap, option, widget);
    // The option and the widget may be gone by then; the overflow button's icon needs neither.
    return DeferredIcon([base = QPointer<QStyle>(baseStyle()), pixmap] {
        return base ? base->standardIcon(pixmap) : QIcon();
    });
}

} // namespace orvanel
