#pragma once

#include <QAbstractButton>

#include "Zentor/look/AppLook.h"

#include <cstdint>

namespace zentor {

// A verdict chip of the bold summary card: a swatch, the count and the kind's name, at full
// strength while on and faded otherwise. A click shows or hides the kind.
class BoldVerdictChip : public QAbstractButton {
    Q_OBJECT

public:
    BoldVerdictChip(VerdictKind kind, QWidget* parent = nullptr);

    VerdictKind kind() const { return kind_; }
    void setState(std::int64_t count, bool on, const LookTheme& theme);
    std::int64_t count() const { return count_; }
    bool isOn() const { return on_; }
    // 1 while on, 0.45 otherwise.
    double faceOpacity() const { return on_ ? 1.0 : 0.45; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The chip's size with `name` in place of its name.
    QSize sizeFor(const QString& name) const;

    VerdictKind kind_;
    std::int64_t count_ = 0;
    bool on_ = false;
    LookTheme theme_;
};

}  // namespace zentor
