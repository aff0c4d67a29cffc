/*
 * Pairs an icon label with a text label and remembers symbol, size and colour, because a change of
 * symbol or colour has to draw the icon anew.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <string>

class QLabel;

namespace zentor {

// A system symbol and a text side by side, in one colour.
class CreateSymbolLabel : public QWidget {
    Q_OBJECT

public:
    CreateSymbolLabel(const std::string& symbol, const QString& text, double size, QFont::Weight weight,
                      QWidget* parent = nullptr);

    void setSymbol(const std::string& symbol);
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setWordWrap(bool wrap);
    QString text() const;
    std::string symbol() const { return symbol_; }
    QColor color() const { return color_; }
    QLabel* textLabel() const { return text_; }

private:
    std::string symbol_;
    // Kept for redrawing the icon; the text's font is set once, in the constructor.
    double size_;
    QColor color_;
    QLabel* icon_;
    QLabel* text_;
};

}  // namespace zentor
