#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QToolButton;

namespace zentor {

class NameMask;

// One line over the campaign list when reading RevenueCat failed: the failure, a way to the
// RevenueCat settings and, on request, the technical details.
class RCErrorBanner : public LookWidget {
    Q_OBJECT

public:
    // What the banner shows, every text through the name mask while Hide Names is on.
    struct Content {
        QString message;
        QString tooltip;             // the details when there are any, else the message
        bool detailsButton = false;  // details that say more than the message
        std::optional<QString> details;
        friend bool operator==(const Content&, const Content&) = default;
    };
    // `mask` scrubs a non-empty text while names are hidden; none shows the texts as they are.
    using Mask = std::function<std::string(const std::string&)>;
    static Content content(const std::string& message, const std::optional<std::string>& details, const Mask& mask);

    // `mask` may be null (names are never hidden then).
    RCErrorBanner(NameMask* mask, QWidget* parent = nullptr);

    void setFailure(const std::string& message, const std::optional<std::string>& details);
    bool detailsShown() const { return showDetails_; }
    void toggleDetails();

signals:
    // The user asked for the RevenueCat settings.
    void openSettings();

protected:
    void lookChangedEvent() override;

private:
    void refresh();

    NameMask* mask_;
    std::string message_;
    std::optional<std::string> details_;
    bool showDetails_ = false;
    QLabel* icon_;
    QLabel* messageLabel_;
    QPushButton* settings_;
    QToolButton* detailsButton_;
    QLabel* detailsText_;
};

}  // namespace zentor
