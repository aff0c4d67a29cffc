/*
 * Lays out an icon and a text in a row and redraws the icon through setColor when the symbol or
 * the colour changes, so both parts keep the one stored colour.
 */
#include "Zentor/creation/CreateSymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

#include <cmath>

namespace zentor {

CreateSymbolLabel::CreateSymbolLabel(const std::string& symbol, const QString& text, double size, QFont::Weight weight,
                                     QWidget* parent)
    : QWidget(parent),
      symbol_(symbol),
      size_(size),
      color_(palette().color(QPalette::WindowText)),
      icon_(new QLabel(this)),
      text_(plainLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    text_->setFont(pixelFont(size, weight));
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    setColor(color_);
}

void CreateSymbolLabel::setSymbol(const std::string& symbol) {
    symbol_ = symbol;
    // The colour stays the same, but setColor is also what draws the icon from symbol_.
    setColor(color_);
}

void CreateSymbolLabel::setText(const QString& text) { text_->setText(text); }

void CreateSymbolLabel::setColor(const QColor& color) {
    color_ = color;
    // The icon takes a whole number, so 12.5 becomes 13, while the font gets the unrounded size.
    Symbols::apply(icon_, symbol_, static_cast<int>(std::lround(size_)), color);
    setTextColor(text_, color);
}

void CreateSymbolLabel::setWordWrap(bool wrap) { text_->setWordWrap(wrap); }

QString CreateSymbolLabel::text() const { return text_->text(); }

}  // namespace zentor
