#include "Zentor/creation/CreateNegativeConflictCard.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/CreateSymbolLabel.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/look/PlainColors.h"

namespace zentor {

namespace {

const QString notCheckedText =
    QStringLiteral("Could not check against your keywords: this campaign's keywords are not loaded yet");
const QString closingNote = QStringLiteral("You can still add them if you want that. Nothing is blocked.");

}  // namespace

QColor CreateNegativeConflictCard::warningColor(const LookTheme& theme, bool styled) {
    return styled ? theme.warn.text : PlainColors::orange();
}

CreateNegativeConflictCard::CreateNegativeConflictCard(NameMask* mask, QWidget* parent)
    : LookWidget(parent),
      mask_(mask),
      card_(new CreateCard(
          [](const LookTheme& theme, bool styled) {
              QColor tint = warningColor(theme, styled);
              tint.setAlphaF(0.6);
              return tint;
          },
          4, this)) {
    setObjectName(QStringLiteral("createNegativeConflictCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setConflicts({}, 0, false);
}

void CreateNegativeConflictCard::setConflicts(const std::vector<NegativeConflict>& conflicts, std::size_t blocking,
                                              bool notChecked) {
    QVBoxLayout* column = card_->column();
    CreateListText::clear(column);
    headlines_.clear();
    lines_.clear();
    if (!notChecked && conflicts.empty()) {
        hide();
        return;
    }
    if (notChecked) {
        auto* warning = new CreateSymbolLabel("questionmark.circle.fill", notCheckedText, 12.5, QFont::Medium, card_);
        warning->setWordWrap(true);
        headlines_.push_back(warning);
        column->addWidget(warning);
        lines_ << notCheckedText;
    } else {
        const QString headline = QString::fromStdString(negativeConflictHeadline(blocking));
        auto* label = new CreateSymbolLabel("exclamationmark.triangle.fill", headline, 13, QFont::DemiBold, card_);
        headlines_.push_back(label);
        column->addWidget(label);
        lines_ << headline;
        std::vector<std::string> texts;
        const auto keywordMask = CreateShellText::keywords(mask_);
        for (const NegativeConflict& conflict : conflicts)
            texts.push_back(CreateSheetText::conflictLine(conflict, keywordMask));
        const CreateSheetText::Shown shown = CreateSheetText::firstOf(texts, CreateSheetText::conflictLimit);
        CreateListText::addShown(column, shown, 12.5, card_, lines_);
        lines_ << closingNote;
        column->addWidget(CreateListText::moreLine(closingNote, card_));
    }
    show();
    lookChangedEvent();
}

void CreateNegativeConflictCard::lookChangedEvent() {
    const QColor warning = warningColor(theme(), CreateLook::styled(*this));
    for (CreateSymbolLabel* headline : headlines_) headline->setColor(warning);
}

}  // namespace zentor
