#pragma once

#include "Zentor/revenuecat/RevenueCatSheet.h"

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QPushButton;

namespace zentor {

// Asks before the browser sign-in: what Vantiro reads and what to choose on RevenueCat's
// page. It holds no state and does not close itself: `done` gets the answer (true: sign in)
// and the presenter closes it. Return answers yes; Escape does nothing; closing the window
// answers no.
class ConnectSheet : public RevenueCatSheet {
    Q_OBJECT

public:
    ConnectSheet(std::function<void(bool)> done, AppLook look, QWidget* parent = nullptr);

    // The four things to choose on RevenueCat's page, with their bold marks; the third names
    // the web domain of the callback page.
    static std::vector<std::string> steps(const std::string& callbackDomain);
    // The domain of this run's callback page.
    static std::string callbackDomain();

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* signInButton() const { return signIn_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    std::function<void(bool)> done_;
    QPushButton* cancel_ = nullptr;
    QPushButton* signIn_ = nullptr;
};

// Asks before disconnecting, and offers RevenueCat's security page for revoking the access
// there. `done` gets the answer (true: disconnect); Escape and closing the window answer no;
// neither button is the default.
class DisconnectSheet : public RevenueCatSheet {
    Q_OBJECT

public:
    DisconnectSheet(std::function<void(bool)> done, AppLook look, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* disconnectButton() const { return disconnect_; }
    QPushButton* securityButton() const { return security_; }

protected:
    void reject() override;

private:
    std::function<void(bool)> done_;
    QPushButton* cancel_ = nullptr;
    QPushButton* disconnect_ = nullptr;
    QPushButton* security_ = nullptr;
};

}  // namespace zentor
