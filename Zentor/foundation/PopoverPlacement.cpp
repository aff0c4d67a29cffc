#include "Zentor/foundation/PopoverPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zentor {

namespace {

constexpr int popoverGap = 4;

// Watches the anchor and every widget up to its window: any of them moving moves the anchor
// on the screen, while Qt tells only the one that moved.
class PopoverFollower : public QObject {
public:
    PopoverFollower(QWidget* popup, QWidget* anchor) : QObject(popup), popup_(popup), anchor_(anchor) {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == popup_) {
            if (type == QEvent::Show) watchAnchor();
            if (type == QEvent::Show || type == QEvent::Resize) place();
        } else if (type == QEvent::Move || type == QEvent::Resize) {
            place();
        }
        return false;
    }

private:
    void watchAnchor() {
        for (QWidget* widget = anchor_; widget != nullptr; widget = widget->parentWidget()) {
            // Installing twice would still call once; removing first keeps the list short.
            widget->removeEventFilter(this);
            widget->installEventFilter(this);
            if (widget->isWindow()) break;
        }
    }

    void place() {
        if (popup_ && anchor_ && popup_->isVisible()) placeBelow(popup_, anchor_);
    }

    QPointer<QWidget> popup_;
    QPointer<QWidget> anchor_;
};

}  // namespace

void placeBelow(QWidget* popup, const QWidget* anchor) {
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + popoverGap));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - popup->height() - popoverGap);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    if (popup->pos() != at) popup->move(at);
}

void keepPlacedBelow(QWidget* popup, QWidget* anchor) { new PopoverFollower(popup, anchor); }

}  // namespace zentor
