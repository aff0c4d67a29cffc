#include "Zentor/shell/KeychainLockedBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

namespace {
const QColor orange(255, 149, 0);
}

KeychainLockedBanner::KeychainLockedBanner(const std::string& message, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("keychainLockedBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);

    auto* lock = new QLabel(this);
    Symbols::apply(lock, "lock.fill", 16);
    row->addWidget(lock, 0, Qt::AlignVCenter);

    message_ = plainLabel(message, this);
    message_->setObjectName(QStringLiteral("keychainMessage"));
    message_->setWordWrap(true);
    message_->setFont(pixelFont(12));
    row->addWidget(message_, 1, Qt::AlignVCenter);

    retry_ = new QPushButton(QStringLiteral("Try again"), this);
    retry_->setObjectName(QStringLiteral("keychainRetry"));
    connect(retry_, &QPushButton::clicked, this, &KeychainLockedBanner::retry);
    row->addWidget(retry_, 0, Qt::AlignVCenter);
}

QString KeychainLockedBanner::message() const { return message_->text(); }

void KeychainLockedBanner::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QColor fill = orange;
    fill.setAlphaF(0.12f);
    painter.fillRect(rect(), fill);
    QFrame::paintEvent(event);
}

void KeychainLockedBanner::setMessage(const std::string& message) {
    message_->setText(QString::fromStdString(message));
}

}  // namespace zentor
