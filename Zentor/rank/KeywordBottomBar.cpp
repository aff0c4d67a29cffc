#include "Zentor/rank/KeywordBottomBar.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "Zentor/look/widgets/PriorityRowLayout.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "ZentorCore/rank/BottomBarText.h"

namespace zentor {

namespace {

// One line, always whole: a narrow bar drops a caption rather than cut its words.
QLabel* bottomBarCaption(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

void colorCaption(QLabel* label, const QPalette& from, bool tertiary) {
    QPalette palette = label->palette();
    QColor color = from.color(QPalette::WindowText);
    color.setAlphaF(tertiary ? 0.45f : 0.65f);
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

KeywordBottomBar::KeywordBottomBar(const KeywordScreenParts& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("keywordBottomBar"));
    setAutoFillBackground(true);
    auto* layout = new PriorityRowLayout(8, this);
    layout->setContentsMargins(14, 6, 14, 6);

    count_ = bottomBarCaption(QStringLiteral("rowCount"), this);
    inherited_ = bottomBarCaption(QStringLiteral("inheritedNote"), this);
    inherited_->setText(QStringLiteral("* bid inherited from the ad group"));
    marked_ = bottomBarCaption(QStringLiteral("markedCount"), this);
    hidden_ = bottomBarCaption(QStringLiteral("hiddenColumns"), this);
    colorCaptions();
    changeBids_ = new QPushButton(QStringLiteral("Change bids\u2026"), this);
    changeBids_->setToolTip(
        QStringLiteral("Type an exact new bid (or change by a percent or an amount) for the selected keywords"));
    raiseSelected_ = new QPushButton(QStringLiteral("Raise selected bids\u2026"), this);

    // Where the bar is narrow, the captions give way whole: first the note on inherited bids,
    // then the hidden columns, then the changed bids; the counts always stay.
    layout->addLeadingWidget(count_, 0);
    layout->addLeadingWidget(inherited_, 3);
    layout->addLeadingWidget(marked_, 1);
    layout->addLeadingWidget(hidden_, 2);
    layout->addTrailingWidget(changeBids_);
    layout->addTrailingWidget(raiseSelected_);

    connect(changeBids_, &QPushButton::clicked, this, &KeywordBottomBar::changeBids);
    connect(raiseSelected_, &QPushButton::clicked, this, &KeywordBottomBar::raiseSelected);
    connect(session_.state, &KeywordScreenState::selectionChanged, this, &KeywordBottomBar::refresh);
    refresh();
}

void KeywordBottomBar::setCounts(int rows, int marked, int hiddenColumns) {
    rows_ = rows;
    markedCount_ = marked;
    hiddenColumns_ = hiddenColumns;
    refresh();
}

void KeywordBottomBar::refresh() {
    const std::size_t selected = session_.state->selection().size();
    count_->setText(QString::fromStdString(BottomBarText::rowCount(static_cast<std::size_t>(rows_), selected)));
    const auto marked = BottomBarText::marked(markedCount_);
    marked_->setText(QString::fromStdString(marked.value_or("")));
    marked_->setVisible(marked.has_value());
    const auto hidden = BottomBarText::hiddenColumns(hiddenColumns_);
    hidden_->setText(QString::fromStdString(hidden.value_or("")));
    hidden_->setVisible(hidden.has_value());
    changeBids_->setEnabled(selected > 0);
    raiseSelected_->setEnabled(selected > 0);
}

void KeywordBottomBar::changeBids() {
    if (session_.state->selection().empty()) return;
    session_.sheets->setChangeBidRequest(ChangeBidRequest(session_.rows->selectedStatuses()));
}

void KeywordBottomBar::raiseSelected() {
    if (session_.state->selection().empty()) return;
    session_.sheets->setRaiseTargets(session_.rows->selectedStatuses());
}

void KeywordBottomBar::colorCaptions() {
    const QPalette& from = palette();
    colorCaption(count_, from, false);
    colorCaption(inherited_, from, true);
    colorCaption(marked_, from, false);
    colorCaption(hidden_, from, true);
}

void KeywordBottomBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && count_ != nullptr) colorCaptions();
}

}  // namespace zentor
