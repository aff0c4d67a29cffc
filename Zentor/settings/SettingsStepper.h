#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QToolButton;

namespace zentor {

// A labelled stepper over an integer: "Target rank: #3" with − and + buttons; the arrow keys
// step it when it has the focus. It shows the value it is given as it is, also outside its
// range; a step lands within the range. Only a user's step is reported.
class SettingsStepper : public QWidget {
    Q_OBJECT

public:
    // `format` holds "%1" where the value goes.
    SettingsStepper(QString format, std::int64_t minimum, std::int64_t maximum, std::int64_t step, std::int64_t value,
                    QWidget* parent = nullptr);

    std::int64_t value() const { return value_; }
    // Shows a value without reporting it.
    void setValue(std::int64_t value);
    QString text() const;

    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void stepped(std::int64_t value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void stepTo(std::int64_t value);
    void refresh();

    QString format_;
    std::int64_t minimum_;
    std::int64_t maximum_;
    std::int64_t step_;
    std::int64_t value_;
    QLabel* label_ = nullptr;
    QToolButton* down_ = nullptr;
    QToolButton* up_ = nullptr;
};

}  // namespace zentor
