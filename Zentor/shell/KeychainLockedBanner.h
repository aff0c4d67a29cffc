#pragma once

#include <QFrame>

#include <string>

class QLabel;
class QPushButton;

namespace zentor {

// The band shown above the sidebar and the detail while the keychain is locked: a lock, the
// message and "Try again".
class KeychainLockedBanner : public QFrame {
    Q_OBJECT

public:
    explicit KeychainLockedBanner(const std::string& message, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const std::string& message);
    QPushButton* retryButton() const { return retry_; }

signals:
    void retry();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* message_ = nullptr;
    QPushButton* retry_ = nullptr;
};

}  // namespace zentor
