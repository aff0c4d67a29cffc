#include "Zentor/rank/KeywordBottomBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Zentor/bids/ChangeBidRequest.h"
#include "Zentor/session/AppSession.h"
#include "ZentorCore/rank/BottomBarText.h"

namespace zentor {

namespace {

QLabel* bottomBarCaption(const QString& name, QWidget* parent, bool tertiary) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(tertiary ? 0.45f : 0.65f);
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

KeywordBottomBar::KeywordBottomBar(AppSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("keywordBottomBar"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 6, 14, 6);

    count_ = bottomBarCaption(QStringLiteral("rowCount"), this, false);
    inherited_ = bottomBarCaption(QStringLiteral("inheritedNote"), this, true);
    inherited_->setText(QStringLiteral("* bid inherited from the ad group"));
    marked_ = bottomBarCaption(QStringLiteral("markedCount"), this, false);
    hidden_ = bottomBarCaption(QStringLiteral("hiddenColumns"), this, true);
    changeBids_ = new QPushButton(QStringLiteral("Change bids\u2026"), this);
    changeBids_->setToolTip(
        QStringLiteral("Type an exact new bid (or change by a percent or an amount) for the selected keywords"));
    raiseSelected_ = new QPushButton(QStringLiteral("Raise selected bids\u2026"), this);

    layout->addWidget(count_);
    layout->addWidget(inherited_);
    layout->addWidget(marked_);
    layout->addWidget(hidden_);
    layout->addStretch(1);
    layout->addWidget(changeBids_);
    layout->addWidget(raiseSelected_);

    connect(changeBids_, &QPushButton::clicked, this, &KeywordBottomBar::changeBids);
    connect(raiseSelected_, &QPushButton::clicked, this, &KeywordBottomBar::raiseSelected);
    connect(&session_, &AppSession::selectionChanged, this, &KeywordBottomBar::refresh);
    refresh();
}

void KeywordBottomBar::setCounts(int rows, int marked, int hiddenColumns) {
    rows_ = rows;
    markedCount_ = marked;
    hiddenColumns_ = hiddenColumns;
    refresh();
}

void KeywordBottomBar::refresh() {
    const std::size_t selected = session_.selection().size();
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
    if (session_.selection().empty()) return;
    session_.setChangeBidRequest(ChangeBidRequest(session_.selectedStatuses()));
}

void KeywordBottomBar::raiseSelected() {
    if (session_.selection().empty()) return;
    session_.setRaiseTargets(session_.selectedStatuses());
}

}  // namespace zentor
