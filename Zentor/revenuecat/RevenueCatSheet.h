#pragma once

#include <QColor>
#include <QDialog>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/platform/InlineMarkdown.h"

#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zentor {

// The caption sizes of the tab and its sheets, and the smaller second caption.
inline constexpr double captionSize = 10;
inline constexpr double caption2Size = 9;

// What the RevenueCat tab's sheets share: window-modal, opened with open(), a fixed width,
// placed over the settings window, drawn in the look they are given with the classic look
// drawn as calm.
class RevenueCatSheet : public QDialog {
    Q_OBJECT

public:
    AppLook look() const { return look_; }
    // The look the sheet draws with: bold stays bold, every other look is calm.
    AppLook drawnLook() const { return look_ == AppLook::bold ? AppLook::bold : AppLook::calm; }
    LookTheme theme() const;

protected:
    RevenueCatSheet(AppLook look, const QString& objectName, int width, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // The sheet's own column: padded 20, with the given spacing.
    QVBoxLayout* column(int spacing);

private:
    AppLook look_;
};

// A rounded rectangle behind content: a fill with a 1-point border inside its edge.
class RoundedBox : public QWidget {
    Q_OBJECT

public:
    RoundedBox(const QColor& fill, const QColor& border, double radius, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
    double radius_;
};

// A label of the application's own text at `size` points, its "**bold**" (and, where asked,
// "`code`") drawn, wrapping.
QLabel* styledLabel(const std::string& text, double size, InlineSpans spans, QWidget* parent);
// A button of the destructive role: its text in the theme's bad colour.
void markDestructive(QPushButton* button, const LookTheme& theme);
// A wrapping label of our own plain text at `size` points in `color`.
QLabel* noteLabel(const std::string& text, double size, const QColor& color, QWidget* parent);

}  // namespace zentor
