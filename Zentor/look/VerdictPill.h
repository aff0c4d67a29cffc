#pragma once

#include <QColor>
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
    // Draws the pill at the leading edge of `rect`, centred vertically. Its fill is see-through,
    // made for the page under it; over another colour (a selected row's highlight) pass the
    // page's colour as `backdrop`, or the tone's text would stand on a mix it was not made for.
    static void paint(QPainter& painter, const QRect& rect, VerdictKind kind, const std::optional<std::string>& title,
                      const LookTheme& theme, const std::optional<QColor>& backdrop = std::nullopt);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    VerdictKind kind_;
    std::optional<std::string> title_;
};

}  // namespace zentor
