#include "Zentor/bids/BidSheetChrome.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/bids/BidResultsView.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/look/TestModeSwitch.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/session/BidApplyFlow.h"
#include "Zentor/session/SessionBids.h"

#include <algorithm>
#include <utility>

namespace zentor {

BidCard::BidCard(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent)
    : LookWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    column_->setSpacing(spacing);
}

void BidCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLookCard(painter, QRectF(rect()), theme());
}

namespace BidSheetChrome {

void prepareSheet(QDialog* sheet, const QString& objectName, QSize minimum) {
    sheet->setObjectName(objectName);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setMinimumSize(minimum);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

bool testMode(const std::function<bool()>& dryRun, AppModel* model) {
    if (dryRun) return dryRun();
    return model && model->dryRun();
}

QWidget* makeHeader(const QString& title, const QString& sentence, bool testMode, AppLook look, QWidget* parent) {
    return new BidSheetHeader(title, sentence, testMode, BidSheetLook::of(look), parent);
}

void updateHeader(QWidget* header, const QString& sentence, bool testMode) {
    if (auto* shown = qobject_cast<BidSheetHeader*>(header)) {
        shown->setSentence(sentence);
        shown->setTestMode(testMode);
    }
}

QLabel* makeFailureLabel(QWidget* parent) {
    QLabel* failure = plainLabel(QString(), parent);
    failure->setObjectName(QStringLiteral("failure"));
    failure->setWordWrap(true);
    return failure;
}

void styleFooterTexts(QLabel* text, QLabel* failure, AppLook look, const QWidget* sheet) {
    if (BidSheetLook::of(look).themed) {
        failure->setFont(pixelFont(12.5));
        setTextColor(failure, AppLooks::theme(look, colorSchemeOf(sheet->palette())).bad.text);
    } else {
        setTextColor(text, PlainColors::secondary(sheet));
        setTextColor(failure, PlainColors::red());
    }
}

QWidget* lookFooter(QLabel* text, QLabel* failure, QWidget* buttons, QWidget* parent) {
    auto* leading = new QWidget(parent);
    auto* leadingColumn = new QVBoxLayout(leading);
    leadingColumn->setContentsMargins(0, 0, 0, 0);
    leadingColumn->setSpacing(2);
    leadingColumn->addWidget(text);
    leadingColumn->addWidget(failure);
    return new LookSheetFooter(leading, buttons, parent);
}

QHBoxLayout* plainFooter(QLabel* text, QLabel* failure, QWidget* buttons) {
    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    footer->addWidget(text, 0, Qt::AlignVCenter);
    footer->addWidget(failure, 1, Qt::AlignVCenter);
    footer->addStretch();
    footer->addWidget(buttons, 0, Qt::AlignVCenter);
    return footer;
}

void setFooterText(QLabel* label, const QString& text, AppLook look, const QWidget* sheet) {
    if (!BidSheetLook::of(look).themed) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else {
        label->setTextFormat(Qt::RichText);
        label->setText(lookSummaryText(text, AppLooks::theme(look, colorSchemeOf(sheet->palette()))));
    }
}

void showFailure(QLabel* failure, const BidApplyState& state, NameMask* mask) {
    failure->setVisible(state.failure.has_value());
    failure->setText(state.failure ? scrubbed(*state.failure, mask) : QString());
}

BidSheetButtons addButtons(QDialog* sheet, QHBoxLayout* row, AppLook look, AppModel* model) {
    QWidget* owner = row->parentWidget();
    BidSheetButtons buttons;
    buttons.testMode = TestModeSwitch::make(model, owner);
    if (buttons.testMode) {
        row->addWidget(buttons.testMode);
        row->addSpacing(6);
    }
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), owner);
    buttons.primary = new QPushButton(owner);
    buttons.done = new QPushButton(QStringLiteral("Done"), owner);
    for (QPushButton* button : {buttons.cancel, buttons.primary, buttons.done}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    styleButton(buttons.cancel, look, false);
    styleButton(buttons.primary, look, true);
    styleButton(buttons.done, look, true);
    buttons.spinner = new BusySpinner(buttons.primary);
    buttons.spinner->hide();
    QObject::connect(buttons.cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    QObject::connect(buttons.done, &QPushButton::clicked, sheet, &QDialog::accept);
    return buttons;
}

void showButtons(const BidSheetButtons& buttons, const BidApplyState& state, std::size_t count,
                 const QString& primaryLabel) {
    const bool finished = state.results.has_value();
    if (buttons.testMode) {
        // A run keeps the mode it started with; the switch is for the next one.
        buttons.testMode->setVisible(!finished);
        buttons.testMode->setEnabled(!state.applying);
    }
    buttons.cancel->setVisible(!finished);
    buttons.primary->setVisible(!finished);
    buttons.done->setVisible(finished);
    buttons.primary->setEnabled(count > 0 && !state.applying);
    buttons.primary->setText(state.applying ? QString() : primaryLabel);
    buttons.primary->setDefault(!finished);
    buttons.done->setDefault(finished);
    if (buttons.spinner) placeSpinner(buttons.spinner, buttons.primary, state);
}

void refreshOnChanges(QObject* sheet, NameMask* mask, SessionBids* bids, AppModel* model,
                      const std::function<void()>& refresh) {
    if (mask) QObject::connect(mask, &NameMask::enabledChanged, sheet, refresh);
    if (bids) QObject::connect(bids, &SessionBids::historyChanged, sheet, refresh);
    if (model) QObject::connect(model, &AppModel::dryRunChanged, sheet, refresh);
}

void watch(QObject* sheet, BidApplyFlow* flow, BidApplyState& state, std::function<void()> refresh) {
    QPointer<BidApplyFlow> source(flow);
    QObject::connect(flow, &BidApplyFlow::resultsReady, sheet, [source, &state, refresh] {
        if (!source) return;
        state.results = source->results();
        state.failure = source->failure();
        refresh();
    });
    QObject::connect(flow, &BidApplyFlow::verdictsReady, sheet, [source, &state, refresh] {
        if (!source) return;
        state.verdicts = source->verdicts();
        refresh();
    });
    QObject::connect(flow, &BidApplyFlow::finished, sheet, [&state, refresh] {
        state.applying = false;
        refresh();
    });
}

void showResults(QWidget*& view, QBoxLayout* column, int index, const BidApplyState& state,
                 const std::optional<std::string>& dryRunText, NameMask* mask, AppLook look, QWidget* parent) {
    delete view;
    view = new BidResultsView(*state.results, state.verdicts, dryRunText, mask, BidSheetLook::of(look).themed, parent);
    view->setObjectName(QStringLiteral("results"));
    column->insertWidget(index, view, 1);
    view->show();
    handLookDown(view, look);
}

void placeSpinner(QWidget* spinner, QPushButton* button, const BidApplyState& state) {
    spinner->setVisible(state.applying && !state.results);
    const QSize size = spinner->sizeHint();
    spinner->setGeometry(
        QRect(QPoint((button->width() - size.width()) / 2, (button->height() - size.height()) / 2), size));
    if (state.applying) button->setMinimumWidth(std::max(button->minimumWidth(), 90));
}

QMessageBox* confirmation(QWidget* parent, const std::string& title, const std::string& message,
                          const std::string& updateLabel, QAbstractButton** updateButton) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("bidConfirmation"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(title));
    box->setInformativeText(QString::fromStdString(message));
    // The message can name a keyword; it is shown as it is, never read as markup.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
    }
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* update = box->addButton(QString::fromStdString(updateLabel), QMessageBox::DestructiveRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    if (updateButton) *updateButton = update;
    return box;
}

QString scrubbed(const std::string& text, NameMask* mask) {
    if (mask && mask->enabled() && !text.empty()) return QString::fromStdString(mask->scrub(text));
    return QString::fromStdString(text);
}

QMargins frameOf(const QWidget* window) {
    if (!window || !window->isVisible()) return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QSize roomWithin(const QRect& available, const QMargins& frame) {
    return {std::max(0, available.width() - frame.left() - frame.right()),
            std::max(0, available.height() - frame.top() - frame.bottom())};
}

void handLookDown(QWidget* root, AppLook look) {
    for (LookWidget* part : root->findChildren<LookWidget*>()) part->setLook(look);
}

void styleButton(QAbstractButton* button, AppLook look, bool prominent) {
    if (!BidSheetLook::of(look).capsuleButtons) return;
    const int height = std::max(button->sizeHint().height(), 26);
    button->setMinimumHeight(height);
    // The bold look's accent itself: a sheet is not always inside the window's tinted palette.
    const QColor accent = AppLooks::theme(AppLook::bold, colorSchemeOf(button->palette())).accent;
    button->setStyleSheet(
        prominent
            ? QStringLiteral("QPushButton { border-radius: %1px; padding: 4px 14px; background: %2;"
                             " color: white; }"
                             "QPushButton:disabled { background: palette(mid); color: palette(button-text); }")
                  .arg(height / 2)
                  .arg(accent.name(QColor::HexRgb))
            : QStringLiteral("QPushButton { border-radius: %1px; padding: 4px 14px; border: 1px solid palette(mid); }")
                  .arg(height / 2));
}

}  // namespace BidSheetChrome

}  // namespace zentor
