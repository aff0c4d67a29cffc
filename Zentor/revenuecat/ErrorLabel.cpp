/*
 * The constructor builds the whole line once, and afterwards only its colours change. Text and
 * names are fixed at construction, as is whether there is a details disclosure, so another error
 * needs a new label. The message is scrubbed and then converted to rich text with bold spans; the
 * details are scrubbed and stay plain. A look change comes back through applyColors.
 */
#include "Zentor/revenuecat/ErrorLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/revenuecat/RevenueCatSheet.h"
#include "ZentorCore/platform/InlineMarkdown.h"

namespace zentor {

namespace {

// A null mask, a mask that is off and an empty text all give the text back unchanged, so callers
// need no check of their own.
std::string scrubbed(const std::string& text, NameMask* mask) {
    return mask != nullptr && mask->enabled() && !text.empty() ? mask->scrub(text) : text;
}

}  // namespace

ErrorLabel::ErrorLabel(std::string message, std::optional<std::string> details, NameMask* mask, QWidget* parent)
    : LookWidget(parent), mask_(mask) {
    setObjectName(QStringLiteral("errorLabel"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto* line = new QHBoxLayout();
    line->setSpacing(4);
    icon_ = new QLabel(this);
    message_ = new QLabel(messageHtml(message, mask), this);
    message_->setObjectName(QStringLiteral("errorMessage"));
    message_->setTextFormat(Qt::RichText);
    message_->setWordWrap(true);
    message_->setFont(pixelFont(captionSize));
    line->addWidget(icon_, 0, Qt::AlignTop);
    line->addWidget(message_, 1);
    stack->addLayout(line);

    // When this is false, detailsButton_ and details_ stay null, so users of their accessors must
    // check for null, as applyColors does.
    if (showsDetails(message, details)) {
        detailsButton_ = new QToolButton(this);
        detailsButton_->setObjectName(QStringLiteral("errorDetailsButton"));
        detailsButton_->setText(QStringLiteral("Details"));
        detailsButton_->setCheckable(true);
        detailsButton_->setAutoRaise(true);
        detailsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        detailsButton_->setArrowType(Qt::RightArrow);
        detailsButton_->setFont(pixelFont(caption2Size));
        details_ = plainLabel(scrubbed(*details, mask), this);
        details_->setObjectName(QStringLiteral("errorDetails"));
        details_->setWordWrap(true);
        details_->setFont(pixelFont(caption2Size));
        details_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        details_->setVisible(false);
        // The button's checked state drives both the arrow and the text. A caller can therefore
        // open the details with setChecked(true), which emits toggled.
        connect(detailsButton_, &QToolButton::toggled, this, [this](bool open) {
            detailsButton_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            details_->setVisible(open);
        });
        stack->addWidget(detailsButton_, 0, Qt::AlignLeft);
        stack->addWidget(details_);
    }
    applyColors();
}

// Compares the texts as given, before any scrubbing.
bool ErrorLabel::showsDetails(const std::string& message, const std::optional<std::string>& details) {
    return details && !details->empty() && *details != message;
}

// Scrubbing comes first so that the mask sees the message as written and not the tags of the
// finished HTML.
QString ErrorLabel::messageHtml(const std::string& message, NameMask* mask) {
    return QString::fromStdString(inlineMarkdownHtml(scrubbed(message, mask), InlineSpans::bold));
}

void ErrorLabel::lookChangedEvent() { applyColors(); }

void ErrorLabel::applyColors() {
    // Every look but bold draws with the calm theme.
    const LookTheme colors =
        AppLooks::theme(look() == AppLook::bold ? AppLook::bold : AppLook::calm, colorSchemeOf(palette()));
    // The symbol is drawn in a given colour, so it has to be applied again whenever the colours
    // change.
    Symbols::apply(icon_, "exclamationmark.triangle.fill", static_cast<int>(captionSize + 2), colors.bad.text);
    setTextColor(message_, colors.bad.text);
    if (details_ != nullptr) setTextColor(details_, colors.text2);
}

}  // namespace zentor
