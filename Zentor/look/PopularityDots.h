#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

#include <cstdint>
#include <optional>

class QPainter;

namespace zentor {

// A keyword's search popularity as five dots, as many lit as the value (all dim without one).
class PopularityDots : public LookWidget {
    Q_OBJECT

public:
    explicit PopularityDots(std::optional<std::int64_t> value, QWidget* parent = nullptr);

    std::optional<std::int64_t> value() const { return value_; }
    void setValue(std::optional<std::int64_t> value);

    // "Search popularity 3 of 5" / "Popularity unknown".
    static QString help(std::optional<std::int64_t> value);
    // "Popularity 3 of 5" / "Popularity unknown".
    static QString spokenLabel(std::optional<std::int64_t> value);
    static QSize size();
    static void paint(QPainter& painter, const QRect& rect, std::optional<std::int64_t> value, ColorScheme scheme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::optional<std::int64_t> value_;
};

}  // namespace zentor
