#include "Zentor/revenuecat/RevenueCatTabParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/ViewParts.h"

namespace zentor::RevenueCatTabParts {

StatusDot::StatusDot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(9, 9); }

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(rect()));
}

QPushButton* tabButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* textLabel(const QString& text, double size, QFont::Weight weight, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(pixelFont(size, weight));
    return label;
}

QLineEdit* secureField(const std::string& text, const std::string& placeholder, const char* accessibleName,
                       const char* name, const LookTheme& theme, AppLook look, QWidget* parent) {
    auto* field = new QLineEdit(QString::fromStdString(text), parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(QString::fromStdString(placeholder));
    field->setAccessibleName(QString::fromUtf8(accessibleName));
    CalmInputStyle::apply(field, theme, look);
    return field;
}

}  // namespace zentor::RevenueCatTabParts
