/*
 * Shows up to two independent parts, a note text and a reminder row with a guide button, whose
 * visibility setContent() switches. That visibility is also the only record of the content:
 * isEmpty() reads it back from the widgets.
 */
#include "Zentor/campaigns/screens/RevenueCatNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LinkButton.h"

namespace zentor {

RevenueCatNote::RevenueCatNote(QWidget* parent) : LookWidget(parent) {
    setObjectName(QStringLiteral("revenueCatNote"));
    column_ = new QVBoxLayout(this);
    column_->setSpacing(2);
    note_ = stripText(QString(), stripCaptionSize, this);
    note_->setObjectName(QStringLiteral("revenueCatNoteText"));
    column_->addWidget(note_);

    reminder_ = new QWidget(this);
    auto* row = new QHBoxLayout(reminder_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    reminderText_ = stripText(QString::fromUtf8(noAppleAdsText), stripCaptionSize, reminder_);
    row->addWidget(reminderText_);
    guide_ = makeLinkButton(QStringLiteral("How to set it up…"), reminder_);
    guide_->setObjectName(QStringLiteral("howToSetUp"));
    guide_->setFont(pixelFont(stripCaptionSize));
    connect(guide_, &QToolButton::clicked, this, &RevenueCatNote::guideRequested);
    row->addWidget(guide_);
    row->addStretch(1);
    column_->addWidget(reminder_);
    // Both parts start hidden, so isEmpty() is true until the first real content arrives.
    setContent(std::nullopt, false);
    lookChangedEvent();
}

// Replaces both parts at once; an absent note also clears the old text. A present but empty note
// still counts as content and shows the bare prefix.
void RevenueCatNote::setContent(const std::optional<QString>& note, bool noAppleAdsData) {
    note_->setText(note ? QStringLiteral("RevenueCat: ") + *note : QString());
    note_->setVisible(note.has_value());
    reminder_->setVisible(noAppleAdsData);
}

// Asks isHidden() rather than isVisible(), which would also be false while a parent is not on
// screen.
bool RevenueCatNote::isEmpty() const { return note_->isHidden() && reminder_->isHidden(); }

void RevenueCatNote::lookChangedEvent() {
    const int horizontal = filterBarPadding(look());
    column_->setContentsMargins(horizontal, 4, horizontal, 4);
    setTextColor(note_, PlainColors::secondary(this));
    setTextColor(reminderText_, PlainColors::secondary(this));
}

}  // namespace zentor
