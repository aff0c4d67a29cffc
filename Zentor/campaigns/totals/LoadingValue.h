#pragma once

#include <QWidget>

namespace zentor {

class SpinnerTurn;

// Stands in for a number still loading: a small turning ring and "Loading…" in the secondary
// colour, on one line at its ideal size. It draws both itself, so assistive technology reads
// one element, "Loading", rather than its parts or a progress value.
class LoadingValue : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* text = "Loading\u2026";
    static constexpr int ringSize = 10;
    static constexpr int spacing = 5;

    explicit LoadingValue(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpinnerTurn* turn_;
};

}  // namespace zentor
