#pragma once

#include <QListView>

namespace zentor {

// The bold board's list. Mouse presses and releases reach the item delegate before the
// selection sees them, so that a button drawn on a card takes its click without selecting it.
class BoldBoardList : public QListView {
    Q_OBJECT

public:
    explicit BoldBoardList(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool delegateTakes(QMouseEvent* event);
};

}  // namespace zentor
