#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

#include <optional>
#include <string>

class QPainter;

namespace zentor {

// A verdict as a pale capsule in its tone: the kind's symbol and its label (or a title that
// replaces the label). It keeps its ideal size.
class VerdictPill : public LookWidget {
    Q_OBJECT

public:
    VerdictPill(VerdictKind kind, std::optional<std::string> title = std::nullopt, QWidget* parent = nullptr);

    void setVerdict(VerdictKind kind, std::optional<std::string> title = std::nullopt);

    static std::string symbol(VerdictKind kind);
    // "Behind", "Low share", "Leading", "Too few impressions".
    static std::string label(VerdictKind kind);
    static QString shownText(VerdictKind kind, const std::optional<std::string>& title);
    static QSize sizeFor(VerdictKind kind, const std::optional<std::string>& title);
    // Draws the pill at the leading edge of `rect`, centred vertically.
    static void paint(QPainter& painter, const QRect& rect, VerdictKind kind, const std::optional<std::string>& title,
                      const LookTheme& theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    VerdictKind kind_;
    std::optional<std::string> title_;
};

}  // namespace zentor
