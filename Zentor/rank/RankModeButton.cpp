#include "Zentor/rank/RankModeButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

#include <cmath>

namespace zentor {

namespace {

QFont modeButtonFont() { return pixelFont(12.5, QFont::DemiBold); }
constexpr double modeButtonPadX = 12;
constexpr double modeButtonPadY = 6;

}  // namespace

RankModeButton::RankModeButton(DetailMode mode, std::string symbol, QWidget* parent)
    : QAbstractButton(parent),
      mode_(mode),
      symbol_(std::move(symbol)),
      theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)) {
    const QString title = QString::fromStdString(rawValue(mode));
    setText(title);
    setObjectName(QStringLiteral("modeButton.") + title);
    setAccessibleName(title);
    setProperty(Symbols::property, QString::fromStdString(symbol_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void RankModeButton::setState(bool selected, const LookTheme& theme) {
    selected_ = selected;
    theme_ = theme;
    // Tells assistive technology which mode is shown.
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

QSize RankModeButton::sizeHint() const {
    const double width = LookPainting::symbolTitleWidth(text(), modeButtonFont()) + 2 * modeButtonPadX;
    const double height = QFontMetricsF(modeButtonFont()).height() + 2 * modeButtonPadY;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void RankModeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) LookPainting::fillCapsule(painter, QRectF(rect()), theme_.accent);
    const QColor ink = selected_ ? QColor(Qt::white) : theme_.text2;
    LookPainting::drawSymbolTitle(painter, QPointF(modeButtonPadX, height() / 2.0), symbol_, text(), modeButtonFont(),
                                  ink);
}

}  // namespace zentor
