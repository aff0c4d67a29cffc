#pragma once

#include <QWidget>

namespace zentor {

class LoadingValue;

// A value view that may still be loading: while it is, the value keeps its place but is not
// drawn, and a LoadingValue sits over it at the leading edge, so nothing moves when the number
// arrives. Otherwise the value shows unchanged.
class PlaceholderValue : public QWidget {
    Q_OBJECT

public:
    // Takes `value` as its child.
    PlaceholderValue(QWidget* value, bool placeholder, QWidget* parent = nullptr);

    QWidget* value() const { return value_; }
    bool placeholder() const { return placeholder_; }
    // The indicator (hidden when the value shows).
    LoadingValue* loading() const { return loading_; }

private:
    QWidget* value_;
    LoadingValue* loading_;
    bool placeholder_;
};

}  // namespace zentor
