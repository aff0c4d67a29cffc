#include "Zentor/creation/CreateResultView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/CreateSymbolLabel.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

std::string CreateResultView::toneSymbol(CreationResultLine::Tone tone) {
    switch (tone) {
    case CreationResultLine::Tone::ok:
        return "checkmark.circle.fill";
    case CreationResultLine::Tone::problem:
        return "xmark.circle.fill";
    case CreationResultLine::Tone::unsure:
        break;
    }
    return "questionmark.circle.fill";
}

CreateResultView::CreateResultView(NameMask* mask, QWidget* parent)
    : LookWidget(parent), mask_(mask),
      headline_(new CreateSymbolLabel("checkmark.circle.fill", QString(), 14, QFont::DemiBold, this)),
      card_(new CreateCard({}, 8, this)), caption_(plainLabel(QString::fromUtf8(testCaption), this)) {
    setObjectName(QStringLiteral("createResultView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(headline_);
    column->addWidget(card_);
    caption_->setFont(pixelFont(11));
    caption_->setWordWrap(true);
    column->addWidget(caption_);
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &CreateResultView::rebuild);
    rebuild();
}

void CreateResultView::setReport(const std::optional<CreationReport>& report) {
    report_ = report;
    rebuild();
}

QColor CreateResultView::toneColor(CreationResultLine::Tone tone) const {
    const bool styled = CreateLook::styled(*this);
    const LookTheme palette = theme();
    switch (tone) {
    case CreationResultLine::Tone::ok:
        return styled ? palette.good.fill : PlainColors::green();
    case CreationResultLine::Tone::problem:
        return styled ? palette.bad.fill : PlainColors::red();
    case CreationResultLine::Tone::unsure:
        break;
    }
    return styled ? palette.warn.fill : PlainColors::orange();
}

void CreateResultView::rebuild() {
    QVBoxLayout* column = card_->column();
    CreateListText::clear(column);
    shown_.clear();
    // Without a report the view shows nothing.
    headline_->setVisible(report_.has_value());
    card_->setVisible(report_.has_value());
    caption_->setVisible(report_ && report_->dryRun);
    if (!report_) return;

    const bool styled = CreateLook::styled(*this);
    const LookTheme palette = theme();
    const bool allWorked = CreateSheetText::outcomeOf(*report_) == CreateSheetText::Outcome::allWorked;
    headline_->setSymbol(allWorked ? "checkmark.circle.fill" : "exclamationmark.triangle.fill");
    headline_->setText(QString::fromStdString(CreateSheetText::resultHeadline(*report_)));
    headline_->setColor(allWorked ? (styled ? palette.good.text : PlainColors::green())
                                  : (styled ? palette.warn.text : PlainColors::orange()));

    const auto scrub = CreateShellText::scrub(mask_);
    auto shownText = [&scrub](const std::string& text) {
        return QString::fromStdString(scrub && !text.empty() ? scrub(text) : text);
    };
    const QColor secondary = CreateLook::text2(*this);
    for (const CreationResultLine& line : report_->resultLines()) {
        ShownLine shown{toneSymbol(line.tone), shownText(line.title), std::nullopt, toneColor(line.tone)};
        if (line.detail) shown.detail = shownText(*line.detail);

        auto* row = new QWidget(card_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* icon = new QLabel(row);
        Symbols::apply(icon, shown.symbol, 13, shown.color);
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* title = plainLabel(shown.title, row);
        title->setFont(pixelFont(13, QFont::Medium));
        title->setWordWrap(true);
        texts->addWidget(title);
        if (shown.detail) {
            QLabel* detail = plainLabel(*shown.detail, row);
            detail->setFont(pixelFont(12));
            detail->setWordWrap(true);
            setTextColor(detail, secondary);
            texts->addWidget(detail);
        }
        layout->addLayout(texts, 1);
        column->addWidget(row);
        shown_.push_back(std::move(shown));
    }
    setTextColor(caption_, PlainColors::secondary(this));
    caption_->setVisible(report_->dryRun);
}

void CreateResultView::lookChangedEvent() { rebuild(); }

}  // namespace zentor
