#include "Zentor/campaigns/rowmenu/DrillRowMenu.h"

#include <QPointer>

#include "Zentor/campaigns/model/DrillRowNames.h"
#include "Zentor/campaigns/rowmenu/DrillCopyText.h"
#include "Zentor/campaigns/rowmenu/DrillRowCreateItems.h"
#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/rank/RowCopy.h"
#include "ZentorCore/support/RowMenu.h"

#include <unicode/locid.h>

#include <set>

namespace zentor {

namespace DrillRowMenu {

namespace {

constexpr const char* raiseBidHelp = "Preview the raise, then confirm";

NoteKind noteKindOf(DrillRow::Level level) {
    switch (level) {
        case DrillRow::Level::campaign: return NoteKind::campaign;
        case DrillRow::Level::adGroup: return NoteKind::adGroup;
        case DrillRow::Level::keyword: return NoteKind::keyword;
    }
    return NoteKind::campaign;
}

DrillMenuItem menuAction(const char* name, std::string title, bool enabled, std::function<void()> trigger) {
    DrillMenuItem item;
    item.name = name;
    item.title = std::move(title);
    item.enabled = enabled;
    item.trigger = std::move(trigger);
    return item;
}

DrillMenuItem clipboardItem(const char* name, const char* title, std::string text) {
    DrillMenuItem item;
    item.name = name;
    item.title = title;
    item.copied = std::move(text);
    item.trigger = [text = item.copied] { copyToPasteboard(text); };
    return item;
}

template <typename Text>
std::vector<std::string> textOfEachRow(const std::vector<DrillRow>& rows, Text text) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const DrillRow& row : rows) texts.push_back(text(row));
    return texts;
}

std::string currentLocaleId() { return icu::Locale::getDefault().getName(); }

// A bid as the copy shows it: the amount read strictly (unreadable counts as 0) in its currency.
std::string copiedBidText(const std::optional<Money>& bid) {
    if (!bid) return {};
    return formatMoney(Decimal::parse(bid->amount).value_or(Decimal()), bid->currency);
}

}  // namespace

NoteKey noteKey(const AppSession& session, const DrillRow& row) {
    return NoteKey{session.client().adAccountId(), session.key().adamId, noteKindOf(row.level), row.entityId};
}

ChangeBidRequest changeBidRequest(const std::vector<DrillRow>& rows) {
    ChangeBidRequest request;
    for (const DrillRow& row : rows) {
        BidTarget target;
        target.keywordId = row.entityId;
        target.text = row.name;
        target.matchType = row.matchType;
        target.current = row.bid;
        target.inherited = row.bidInherited;
        request.targets.push_back(std::move(target));
    }
    return request;
}

DailyRankRequest dailyRankRequest(const DrillRow& row, const std::shared_ptr<const CheckResult>& check) {
    DailyRankRequest request{row.entityId, row.name, {}};
    if (check)
        for (const KeywordRankStatus& status : check->statuses)
            if (status.keywordId == row.entityId) request.statuses.push_back(status);
    return request;
}

std::vector<KeywordRankStatus> raiseTargets(const std::vector<DrillRow>& rows,
                                            const std::shared_ptr<const CheckResult>& check) {
    if (!check) return {};
    std::vector<std::int64_t> ids;
    for (const DrillRow& row : rows) ids.push_back(row.entityId);
    return RowMenu::raiseTargets(ids, check->statuses);
}

std::vector<DrillMenuItem> copyItems(const TableKind& kind, NameMask& mask, const std::vector<DrillRow>& rows,
                                     const std::vector<DrillColumn>& columns, const std::vector<std::string>& headers) {
    const DrillRowMask names = drillRowMask(mask);
    const DrillRowMask* masking = mask.enabled() ? &names : nullptr;
    const std::string localeId = currentLocaleId();

    const std::vector<std::string> displayNames =
        textOfEachRow(rows, [&](const DrillRow& row) { return row.displayName(masking); });
    std::vector<std::vector<std::string>> cells;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> line{displayNames[i]};
        for (DrillColumn column : columns) line.push_back(copyText(column, rows[i], masking, localeId));
        cells.push_back(std::move(line));
    }

    std::vector<DrillMenuItem> items;
    items.push_back(clipboardItem(kind.isKeywords() ? "copyKeyword" : "copyName",
                                  kind.isKeywords() ? "Keyword" : "Name", RowCopy::lines(displayNames)));
    items.push_back(clipboardItem("copyRow", "Row", RowCopy::table(std::nullopt, cells)));
    items.push_back(clipboardItem("copyRowWithHeaders", "Row with Headers", RowCopy::table(headers, cells)));
    items.push_back(clipboardItem(
        "copyId", "ID", RowCopy::lines(textOfEachRow(rows, [&](const DrillRow& row) { return row.idText(masking); }))));
    if (kind.screenKind() == DrillScreenKind::campaigns) {
        items.push_back(
            clipboardItem("copyCountry", "Country", RowCopy::lines(textOfEachRow(rows, [&](const DrillRow& row) {
                              return CountryFormat::names(row.countries, localeId);
                          }))));
    }
    if (kind.isKeywords()) {
        items.push_back(
            clipboardItem("copyMatchType", "Match Type",
                          RowCopy::lines(textOfEachRow(rows, [](const DrillRow& row) { return row.matchType; }))));
        items.push_back(clipboardItem("copyBid", "Bid", RowCopy::lines(textOfEachRow(rows, [](const DrillRow& row) {
                                          return copiedBidText(row.bid);
                                      }))));
    }
    return items;
}

std::vector<DrillMenuItem> items(const DrillRowMenuContext& context, const std::vector<DrillRow>& rows,
                                 const std::vector<DrillColumn>& columns, const std::vector<std::string>& headers) {
    if (rows.empty()) return {};
    const DrillRow& row = rows.front();
    const bool single = rows.size() == 1;
    const bool keywords = context.kind.isKeywords();
    QPointer<AppSession> session(context.session);
    std::vector<DrillMenuItem> items;

    if (context.open) {
        items.push_back(menuAction("open", "Open", single, [open = context.open, id = row.entityId] { open(id); }));
    }
    if (keywords && session) {
        const std::shared_ptr<const CheckResult>& check = session->rank()->result();
        items.push_back(menuAction("showInRank", "Show in Rank", single, [session, name = row.name, id = row.entityId] {
            if (session) session->keywordRows()->showInRank(name, id, false);
        }));
        items.push_back(
            menuAction("dailyRank", "Daily Rank\u2026", single, [session, request = dailyRankRequest(row, check)] {
                if (session) session->sheets()->setDailyRankRequest(request);
            }));

        std::vector<KeywordRankStatus> targets = raiseTargets(rows, check);
        std::set<std::int64_t> raised;
        for (const KeywordRankStatus& status : targets) raised.insert(status.keywordId);
        DrillMenuItem raise = menuAction("raiseBid", RowMenu::raiseTitle(static_cast<std::int64_t>(raised.size())),
                                         !targets.empty(), [session, targets] {
                                             if (session) session->sheets()->setRaiseTargets(targets);
                                         });
        raise.help = targets.empty() ? RowMenu::noRankDataTip : raiseBidHelp;
        items.push_back(std::move(raise));

        items.push_back(menuAction("changeBid", RowMenu::changeTitle(static_cast<std::int64_t>(rows.size())), true,
                                   [session, rows] {
                                       // A fresh request (and id) each time, so every choice opens a new sheet.
                                       if (session) session->sheets()->setChangeBidRequest(changeBidRequest(rows));
                                   }));
    }
    if (row.level != DrillRow::Level::keyword && context.session) {
        for (DrillMenuItem& create : createRowMenuItems(row, *context.session, context.session->sheets())) {
            create.enabled = single;
            items.push_back(std::move(create));
        }
    }
    if (context.open || keywords) items.push_back(DrillMenuItem::divider());

    DrillMenuItem copy;
    copy.kind = DrillMenuItem::Kind::submenu;
    copy.name = "copy";
    copy.title = "Copy";
    copy.items = copyItems(context.kind, context.mask, rows, columns, headers);
    items.push_back(std::move(copy));
    items.push_back(DrillMenuItem::divider());

    if (session) {
        const NoteKey key = noteKey(*session, row);
        const bool hasNote = context.notes.note(key) != nullptr;
        QPointer<NotesModel> notes(&context.notes);
        items.push_back(menuAction(hasNote ? "editNote" : "addNote", RowMenu::noteTitle(hasNote), single,
                                   [notes, key, name = row.name] {
                                       if (notes) notes->setEditing(NoteEdit{key, name});
                                   }));
        if (hasNote) {
            items.push_back(menuAction("removeNote", "Remove Note", single, [notes, key] {
                if (notes) notes->remove(key);
            }));
        }
    }
    return items;
}

void fill(QMenu& menu, const std::vector<DrillMenuItem>& items) {
    menu.setToolTipsVisible(true);
    for (const DrillMenuItem& item : items) {
        switch (item.kind) {
            case DrillMenuItem::Kind::divider: menu.addSeparator(); break;
            case DrillMenuItem::Kind::submenu: {
                QMenu* sub = menu.addMenu(literalTitle(item.title));
                sub->setObjectName(QString::fromStdString(item.name));
                sub->menuAction()->setObjectName(QString::fromStdString(item.name));
                fill(*sub, item.items);
                break;
            }
            case DrillMenuItem::Kind::action: {
                QAction* made = menu.addAction(literalTitle(item.title));
                made->setObjectName(QString::fromStdString(item.name));
                made->setEnabled(item.enabled);
                if (!item.help.empty()) made->setToolTip(QString::fromStdString(item.help));
                if (item.trigger) QObject::connect(made, &QAction::triggered, &menu, item.trigger);
                break;
            }
        }
    }
}

}  // namespace DrillRowMenu

DrillRowMenuView* DrillRowMenuView::create(DrillRowMenuContext context, std::vector<DrillRow> rows,
                                           std::vector<DrillColumn> columns, std::vector<std::string> headers,
                                           QWidget* parent) {
    if (rows.empty()) return nullptr;
    return new DrillRowMenuView(std::move(context), std::move(rows), std::move(columns), std::move(headers), parent);
}

DrillRowMenuView::DrillRowMenuView(DrillRowMenuContext context, std::vector<DrillRow> rows,
                                   std::vector<DrillColumn> columns, std::vector<std::string> headers, QWidget* parent)
    : QMenu(parent),
      context_(std::move(context)),
      rows_(std::move(rows)),
      columns_(std::move(columns)),
      headers_(std::move(headers)) {
    setObjectName(QStringLiteral("drillRowMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    rebuild();
    // Queued: a change made by one of the menu's own actions must not delete that action while
    // it is still being triggered.
    if (context_.session)
        connect(context_.session->rank(), &RankRefresh::resultChanged, this, &DrillRowMenuView::rebuild,
                Qt::QueuedConnection);
    connect(&context_.notes, &NotesModel::fileChanged, this, &DrillRowMenuView::rebuild, Qt::QueuedConnection);
}

void DrillRowMenuView::rebuild() {
    // The submenu and the actions go with the old build; the menu itself stays open.
    clear();
    for (QMenu* sub : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete sub;
    DrillRowMenu::fill(*this, DrillRowMenu::items(context_, rows_, columns_, headers_));
}

}  // namespace zentor
