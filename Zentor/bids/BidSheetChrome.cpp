#include "Zentor/bids/BidSheetChrome.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Zentor/bids/BidApplyFlow.h"
#include "Zentor/bids/BidResultsView.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/shell/AppModel.h"
#include "Zentor/support/NameMask.h"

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

void refreshOnChanges(QObject* sheet, NameMask* mask, AppSession* session, const std::function<void()>& refresh) {
    if (mask) QObject::connect(mask, &NameMask::enabledChanged, sheet, refresh);
    if (session) {
        QObject::connect(session, &AppSession::bidHistoryChanged, sheet, refresh);
        if (AppModel* model = session->model()) QObject::connect(model, &AppModel::dryRunChanged, sheet, refresh);
    }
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
                 const std::optional<std::string>& dryRunText, AppLook look, QWidget* parent) {
    delete view;
    if (look == AppLook::classic) {
        view = new BidResultsView(*state.results, state.verdicts, dryRunText, parent);
    } else {
        view = new LookBidResultsView(*state.results, state.verdicts, dryRunText, parent);
    }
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

void clearTable(QTableWidget* table) {
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QWidget* cell = table->cellWidget(row, column)) cell->hide();
        }
    }
    table->setRowCount(0);
}

void handLookDown(QWidget* root, AppLook look) {
    for (LookWidget* part : root->findChildren<LookWidget*>()) part->setLook(look);
}

void styleButton(QAbstractButton* button, AppLook look, bool prominent) {
    if (look != AppLook::bold) return;
    const int height = std::max(button->sizeHint().height(), 26);
    button->setMinimumHeight(height);
    // The bold look's accent itself: a sheet is not always inside the window's tinted palette.
    const QColor accent = AppLooks::theme(AppLook::bold, colorSchemeOf(button->palette())).accent;
    button->setStyleSheet(
        prominent ? QStringLiteral("QPushButton { border-radius: %1px; padding: 4px 14px; background: %2;"
                                   " color: white; }"
                                   "QPushButton:disabled { background: palette(mid); color: palette(button-text); }")
                        .arg(height / 2)
                        .arg(accent.name(QColor::HexRgb))
                  : QStringLiteral("QPushButton { border-radius: %1px; padding: 4px 14px; border: 1px solid palette(mid); }")
                        .arg(height / 2));
}

}  // namespace BidSheetChrome

}  // namespace zentor
