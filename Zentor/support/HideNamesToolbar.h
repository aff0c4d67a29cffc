#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace zentor {

class NameMask;

// The capsule shown in the toolbar while names are hidden.
class NamesHiddenBadge : public QWidget {
    Q_OBJECT

public:
    explicit NamesHiddenBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The toolbar content of the Hide Names switch: the badge while it is on, then the "Hide
// Names" button, whose symbol follows the switch and which flips it.
class HideNamesToolbar : public QWidget {
    Q_OBJECT

public:
    explicit HideNamesToolbar(NameMask* mask, QWidget* parent = nullptr);

    NamesHiddenBadge* badge() const { return badge_; }
    QToolButton* button() const { return button_; }

private:
    void follow();

    QPointer<NameMask> mask_;
    NamesHiddenBadge* badge_ = nullptr;
    QToolButton* button_ = nullptr;
};

}  // namespace zentor
