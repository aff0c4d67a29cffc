#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "Zentor/look/LookWidget.h"

class QLineEdit;
class QPainter;

namespace zentor {

// A framed box: rounded by 6, `fill` behind, a one-point `outline` inside the shape.
void paintLookFieldBox(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& outline);

// A borderless single-line field on a framed box whose outline turns bad.fill while invalid.
class LookTextField : public LookWidget {
    Q_OBJECT

public:
    LookTextField(const QString& prompt, int width, Qt::Alignment alignment, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return edit_; }
    QString text() const;
    void setText(const QString& text);
    void setInvalid(bool invalid);
    bool invalid() const { return invalid_; }
    QColor outlineColor() const;

signals:
    void textChanged(const QString& text);

protected:
    void lookChangedEvent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* edit_;
    bool invalid_ = false;
};

// The bottom bar of a sheet: leading content, a flexible space, the buttons; on the card
// colour with a hairline along its top.
class LookSheetFooter : public LookWidget {
    Q_OBJECT

public:
    LookSheetFooter(QWidget* leading, QWidget* buttons, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zentor
