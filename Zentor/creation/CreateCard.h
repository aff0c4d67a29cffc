#pragma once

#include <QColor>

#include "Zentor/look/LookWidget.h"

#include <functional>

class QVBoxLayout;

namespace zentor {

// A full-width panel around a column: the look's card (the system's secondary colour at 8 %
// in the classic look) with a one-point border inside its edge, in the tint when there is
// one. The fill never takes the tint.
class CreateCard : public LookWidget {
    Q_OBJECT

public:
    // The tint for the widget's present look and theme; empty: the card border.
    using Tint = std::function<QColor(const LookTheme& theme, bool styled)>;

    explicit CreateCard(Tint tint = {}, int spacing = 6, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void lookChangedEvent() override { update(); }

private:
    Tint tint_;
    QVBoxLayout* column_;
};

}  // namespace zentor
