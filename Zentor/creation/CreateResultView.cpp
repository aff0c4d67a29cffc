#include "Zentor/creation/CreateResultView.h"

#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/CreateResultDelegate.h"
#include "Zentor/creation/CreateSymbolLabel.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>

namespace zentor {

namespace {

// Asks for the height of its first rows, so a short result takes what it needs and a long one
// scrolls inside the card.
class ResultList : public QListView {
public:
    using QListView::QListView;

    QSize sizeHint() const override {
        constexpr int measured = 60;
        const int rows = std::min(model() ? model()->rowCount() : 0, measured);
        int height = 0;
        for (int row = 0; row < rows; ++row) height += sizeHintForRow(row) + 2 * spacing();
        return {QListView::sizeHint().width(), std::max(height, 1) + 2 * frameWidth()};
    }

protected:
    // Wrapped lines are measured at the viewport's width, which is a guess until the list is
    // laid out: a narrower first width makes every line taller and the card keeps that height
    // with empty room below the lines. A new width asks the layout for the height again.
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) updateGeometry();
    }
};

}  // namespace

std::string CreateResultView::toneSymbol(CreationResultLine::Tone tone) {
    switch (tone) {
        case CreationResultLine::Tone::ok: return "checkmark.circle.fill";
        case CreationResultLine::Tone::problem: return "xmark.circle.fill";
        case CreationResultLine::Tone::unsure: break;
    }
    return "questionmark.circle.fill";
}

CreateResultView::CreateResultView(NameMask* mask, QWidget* parent)
    : LookWidget(parent),
      mask_(mask),
      headline_(new CreateSymbolLabel("checkmark.circle.fill", QString(), 14, QFont::DemiBold, this)),
      card_(new CreateCard({}, 8, this)),
      list_(new ResultList(card_)),
      lines_(new CreateResultLines(this)),
      delegate_(new CreateResultDelegate(this)),
      caption_(plainLabel(QString::fromUtf8(testCaption), this)) {
    setObjectName(QStringLiteral("createResultView"));
    // As tall as its lines at most; with less room the list scrolls inside the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(headline_);
    column->addWidget(card_, 1);
    caption_->setFont(pixelFont(11));
    caption_->setWordWrap(true);
    column->addWidget(caption_);

    list_->setObjectName(QStringLiteral("createResultList"));
    list_->setModel(lines_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setSpacing(4);  // 8 points between rows
    // Rows are measured as they come into view, so thousands of them show at once.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(200);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    card_->column()->setContentsMargins(10, 8, 10, 8);
    card_->column()->addWidget(list_, 1);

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
        case CreationResultLine::Tone::ok: return styled ? palette.good.fill : PlainColors::green();
        case CreationResultLine::Tone::problem: return styled ? palette.bad.fill : PlainColors::red();
        case CreationResultLine::Tone::unsure: break;
    }
    return styled ? palette.warn.fill : PlainColors::orange();
}

void CreateResultView::rebuild() {
    tones_.clear();
    // Without a report the view shows nothing.
    headline_->setVisible(report_.has_value());
    card_->setVisible(report_.has_value());
    caption_->setVisible(report_ && report_->dryRun);
    delegate_->forgetHeights();
    if (!report_) {
        lines_->setLines({});
        return;
    }
    ++builds_;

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
    const std::vector<CreationResultLine> resultLines = report_->resultLines();
    std::vector<ShownLine> shown;
    shown.reserve(resultLines.size());
    tones_.reserve(resultLines.size());
    for (const CreationResultLine& line : resultLines) {
        ShownLine entry{toneSymbol(line.tone), shownText(line.title), std::nullopt, toneColor(line.tone)};
        if (line.detail) entry.detail = shownText(*line.detail);
        shown.push_back(std::move(entry));
        tones_.push_back(line.tone);
    }
    lines_->setLines(std::move(shown));
    list_->updateGeometry();
    recolor();
}

void CreateResultView::recolor() {
    delegate_->setSecondaryColor(CreateLook::text2(*this));
    std::vector<QColor> colors;
    colors.reserve(tones_.size());
    for (CreationResultLine::Tone tone : tones_) colors.push_back(toneColor(tone));
    lines_->recolor(colors);
    setTextColor(caption_, PlainColors::secondary(this));
    if (!report_) return;
    const bool styled = CreateLook::styled(*this);
    const LookTheme palette = theme();
    const bool allWorked = CreateSheetText::outcomeOf(*report_) == CreateSheetText::Outcome::allWorked;
    headline_->setColor(allWorked ? (styled ? palette.good.text : PlainColors::green())
                                  : (styled ? palette.warn.text : PlainColors::orange()));
    list_->viewport()->update();
}

// A new look recolours the lines; their texts and the list stay as built.
void CreateResultView::lookChangedEvent() { recolor(); }

}  // namespace zentor
