#pragma once

#include <string>

#include <QDialog>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/platform/InlineMarkdown.h"

class QLabel;
class QVBoxLayout;

namespace zentor {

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

// A label of the application's own text at `size` points, its "**bold**" (and, where asked,
// "`code`") drawn, wrapping.
QLabel* styledLabel(const std::string& text, double size, InlineSpans spans, QWidget* parent);
// A wrapping label of our own plain text at `size` points in `color`.
QLabel* noteLabel(const std::string& text, double size, const QColor& color, QWidget* parent);

}  // namespace zentor
