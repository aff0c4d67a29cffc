#include "Zentor/campaigns/screens/PlaceholderRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Zentor/look/LookHairline.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"

namespace zentor {

namespace {

// A text drawn redacted: a grey rounded bar the width of its glyphs, so the skeleton has the
// shape of real rows.
class RedactedText : public QLabel {
public:
    RedactedText(const QString& text, QWidget* parent) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(font());
        const double width = std::min<double>(metrics.horizontalAdvance(text()), contentsRect().width());
        const double height = metrics.height() * 0.8;
        const double left = alignment() & Qt::AlignRight ? contentsRect().right() - width : contentsRect().left();
        const QRectF bar(left, (this->height() - height) / 2.0, width, height);
        QColor grey = palette().color(QPalette::WindowText);
        grey.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey);
        painter.drawRoundedRect(bar, 3, 3);
    }
};

}  // namespace

std::vector<std::string> PlaceholderRows::rowTexts(int row) {
    return {row % 2 == 0 ? "Placeholder campaign name here" : "Another placeholder name", "$1,234.56", "1,234",
            "$1.23"};
}

PlaceholderRows::PlaceholderRows(const std::string& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderRows"));
    setAccessibleName(QString::fromStdString(message));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(8);
    header->addWidget(new BusySpinner(this), 0, Qt::AlignVCenter);
    message_ = plainLabel(message, this);
    message_->setObjectName(QStringLiteral("placeholderMessage"));
    QFont callout = message_->font();
    callout.setPointSizeF(callout.pointSizeF() - 1);
    message_->setFont(callout);
    setTextColor(message_, palette().color(QPalette::PlaceholderText));
    header->addWidget(message_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    column->addLayout(header);
    column->addWidget(new LookHairline(this));

    // Name, spend, installs and CPI, at the widths of the real columns.
    const int widths[] = {0, 90, 70, 76};
    for (int row = 0; row < rowCount; ++row) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("skeletonRow"));
        line->setFixedHeight(34);
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(16, 0, 16, 0);
        cells->setSpacing(12);
        const std::vector<std::string> texts = rowTexts(row);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto* text = new RedactedText(QString::fromStdString(texts[i]), line);
            if (widths[i] > 0) {
                text->setFixedWidth(widths[i]);
                text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                cells->addWidget(text);
            } else {
                text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                cells->addWidget(text, 1);
            }
        }
        rows_.push_back(line);
        column->addWidget(line);
        column->addWidget(new LookHairline(this));
    }
    column->addStretch(1);
}

}  // namespace zentor
