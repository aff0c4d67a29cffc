/*
 * Keeps the raw failure texts and derives everything shown from them: content() works out the
 * banner's texts and flags as a plain value, and refresh() copies that value into the widgets. A
 * new failure, a click on the details button and a change of the name mask end in refresh(), so
 * hidden names come back as soon as the mask is off. Colours and margins take a separate path
 * through lookChangedEvent().
 */
#include "Zentor/campaigns/screens/RCErrorBanner.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LinkButton.h"

namespace zentor {

// Needs no widget. For message "Timed out" and details "HTTP 504" the tooltip is "HTTP 504" and
// the button is on. With details equal to the message the button is off, though details is still
// filled. Without details the tooltip falls back to the message.
RCErrorBanner::Content RCErrorBanner::content(const std::string& message, const std::optional<std::string>& details,
                                              const Mask& mask) {
    // An empty std::function tests false, so the text then passes unchanged; an empty text skips
    // the mask.
    const auto shown = [&mask](const std::string& text) {
        return QString::fromStdString(mask && !text.empty() ? mask(text) : text);
    };
    Content content;
    content.message = shown(message);
    content.tooltip = details ? shown(*details) : content.message;
    // Compared before masking: details that only repeat the message add nothing.
    content.detailsButton = details && !details->empty() && *details != message;
    if (details) content.details = shown(*details);
    return content;
}

// Builds the widgets without any failure text. setFailure() supplies it, and its refresh() also
// settles which of the details widgets are visible.
RCErrorBanner::RCErrorBanner(NameMask* mask, QWidget* parent) : LookWidget(parent), mask_(mask) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("bannerIcon"));
    line->addWidget(icon_);
    messageLabel_ = plainLabel(QString(), this);
    messageLabel_->setObjectName(QStringLiteral("bannerMessage"));
    messageLabel_->setFont(pixelFont(stripCaptionSize));
    line->addWidget(messageLabel_);

    settings_ = new QPushButton(QStringLiteral("Open RevenueCat settings"), this);
    settings_->setFont(pixelFont(stripCaptionSize));
    connect(settings_, &QPushButton::clicked, this, &RCErrorBanner::openSettings);
    line->addWidget(settings_);

    detailsButton_ = makeLinkButton(QStringLiteral("Details"), this);
    detailsButton_->setObjectName(QStringLiteral("detailsButton"));
    detailsButton_->setFont(pixelFont(stripCaptionSize));
    connect(detailsButton_, &QToolButton::clicked, this, &RCErrorBanner::toggleDetails);
    line->addWidget(detailsButton_);
    line->addStretch(1);
    column->addLayout(line);

    detailsText_ = plainLabel(QString(), this);
    detailsText_->setObjectName(QStringLiteral("bannerDetails"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(stripCaptionSize);
    detailsText_->setFont(mono);
    detailsText_->setWordWrap(true);
    detailsText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(detailsText_);

    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &RCErrorBanner::refresh);
    // Runs last because it colours labels and an icon that must already exist.
    lookChangedEvent();
}

// Leaves showDetails_ alone, so details the user has opened stay open when the next failure
// arrives.
void RCErrorBanner::setFailure(const std::string& message, const std::optional<std::string>& details) {
    message_ = message;
    details_ = details;
    refresh();
}

void RCErrorBanner::toggleDetails() {
    showDetails_ = !showDetails_;
    refresh();
}

void RCErrorBanner::lookChangedEvent() {
    const bool classic = look() == AppLook::classic;
    const int horizontal = classic ? 14 : 20;
    layout()->setContentsMargins(horizontal, 4, horizontal, 4);
    const QColor warn = classic ? PlainColors::orange() : theme().warn.text;
    Symbols::apply(icon_, "exclamationmark.triangle", stripCaptionSize + 2, warn);
    setTextColor(messageLabel_, warn);
    setTextColor(detailsText_, theme().text2);
}

// Starts again from message_ and details_, never from the label texts, which may already be
// masked.
void RCErrorBanner::refresh() {
    Mask mask;
    if (mask_ && mask_->enabled()) mask = [this](const std::string& text) { return mask_->scrub(text); };
    const Content shown = content(message_, details_, mask);
    messageLabel_->setText(shown.message);
    messageLabel_->setToolTip(plainToolTip(shown.tooltip));
    icon_->setToolTip(plainToolTip(shown.tooltip));
    detailsButton_->setVisible(shown.detailsButton);
    detailsButton_->setText(showDetails_ ? QStringLiteral("Hide details") : QStringLiteral("Details"));
    detailsText_->setText(shown.details.value_or(QString()));
    // The user's choice and the presence of details both count: a failure without details hides
    // the text, and a later one with details shows it again if showDetails_ is still set.
    detailsText_->setVisible(showDetails_ && shown.details.has_value());
}

}  // namespace zentor
