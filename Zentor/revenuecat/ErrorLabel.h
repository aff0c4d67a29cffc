#pragma once

#include <QPointer>

#include "Zentor/look/LookWidget.h"

#include <optional>
#include <string>

class QLabel;
class QToolButton;

namespace zentor {

class NameMask;

// A warning line: the message after a warning symbol in the bad colour, its own "**bold**"
// styling drawn and everything else shown as written; under it, when there are details that
// say more than the message, a "Details" disclosure with the details as selectable plain
// text. Names are scrubbed while Hide Names is on.
class ErrorLabel : public LookWidget {
    Q_OBJECT

public:
    ErrorLabel(std::string message, std::optional<std::string> details, NameMask* mask, QWidget* parent = nullptr);

    // Details show only when present, not empty and not the message again.
    static bool showsDetails(const std::string& message, const std::optional<std::string>& details);
    // The message as rich text, scrubbed while names are hidden.
    static QString messageHtml(const std::string& message, NameMask* mask);

    QLabel* messageLabel() const { return message_; }
    QToolButton* detailsButton() const { return detailsButton_; }
    QLabel* detailsLabel() const { return details_; }

protected:
    void lookChangedEvent() override;

private:
    void applyColors();

    QPointer<NameMask> mask_;
    QLabel* icon_ = nullptr;
    QLabel* message_ = nullptr;
    QToolButton* detailsButton_ = nullptr;
    QLabel* details_ = nullptr;
};

}  // namespace zentor
