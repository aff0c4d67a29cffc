#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace zentor {

// One content-unavailable presentation: a title with a symbol, a description and at most
// one action.
struct UnavailableText {
    std::string title;
    std::string symbol;
    std::string description;
    std::string action;  // empty: no button

    friend bool operator==(const UnavailableText&, const UnavailableText&) = default;
};

// The platform's content-unavailable look: a centred symbol and title, a secondary
// description and an optional button.
class UnavailableView : public QWidget {
    Q_OBJECT

public:
    UnavailableView(const UnavailableText& text, std::function<void()> action, QWidget* parent = nullptr);

    const UnavailableText& text() const { return text_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* descriptionLabel() const { return description_; }
    QPushButton* actionButton() const { return button_; }

private:
    UnavailableText text_;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* button_ = nullptr;
};

}  // namespace zentor
