#include "Zentor/rank/KeywordRowMenu.h"

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/look/KeywordListSelection.h"
#include "Zentor/rank/RankRowCells.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/rank/CountryMatchText.h"
#include "ZentorCore/rank/RowCopy.h"
#include "ZentorCore/support/RowMenu.h"

namespace zentor {

KeywordRowMenu* KeywordRowMenu::forRow(const KeywordScreenParts& session, const std::string& rowId, NameMask& mask,
                                       QWidget* parent, NotesModel* notes) {
    std::set<std::string> ids{rowId};
    if (session.state->selection().count(rowId)) ids = session.state->selection();
    auto* menu = new KeywordRowMenu(session, session.rows->rows(), std::move(ids), mask, parent, notes);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

KeywordRowMenu::KeywordRowMenu(const KeywordScreenParts& session, std::vector<KeywordRow> rows,
                               std::set<std::string> ids, NameMask& mask, QWidget* parent, NotesModel* notes)
    : QMenu(parent), session_(session), mask_(mask), notes_(notes ? notes : session.notes), ids_(std::move(ids)) {
    setObjectName(QStringLiteral("keywordRowMenu"));
    std::vector<std::optional<RankTrend>> trends;
    for (const auto& row : rows) {
        if (!ids_.count(row.id())) continue;
        statuses_.push_back(*row.status);
        trends.push_back(row.trend);
    }
    // Pointers into statuses_ once it is complete, so that none moves under them.
    for (std::size_t i = 0; i < statuses_.size(); ++i) menuRows_.push_back(KeywordRow{&statuses_[i], trends[i]});
    if (ids_.empty()) return;

    for (auto& status : session_.rows->visibleStatuses())
        if (ids_.count(status.rowId())) menuStatuses_.push_back(std::move(status));
    std::set<std::int64_t> keywords;
    for (const auto& status : menuStatuses_) keywords.insert(status.keywordId);

    auto* raise = addAction(QStringLiteral("Raise bid\u2026"), this, &KeywordRowMenu::raiseSelected);
    raise->setObjectName(QStringLiteral("raiseBid"));
    auto* change = addAction(QString::fromStdString(changeTitle(keywords.size())), this, &KeywordRowMenu::changeBids);
    change->setObjectName(QStringLiteral("changeBid"));
    addSeparator();

    QMenu* copy = addMenu(QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("copyMenu"));
    auto item = [&](const char* title, const char* name, auto text) {
        auto* action = copy->addAction(QString::fromUtf8(title), this, [this, text] { copyToPasteboard(text()); });
        action->setObjectName(QString::fromUtf8(name));
    };
    item("Keyword", "copyKeyword", [this] { return copyKeyword(); });
    item("Row", "copyRow", [this] { return copyRow(false); });
    item("Row with Headers", "copyRowWithHeaders", [this] { return copyRow(true); });
    item("ID", "copyId", [this] { return copyId(); });
    item("Country", "copyCountry", [this] { return copyCountry(); });
    item("Match Type", "copyMatchType", [this] { return copyMatchType(); });
    item("Bid", "copyBid", [this] { return copyBid(); });

    if (!menuRows_.empty()) {
        addSeparator();
        addNoteItems();
    }
}

NoteKey KeywordRowMenu::noteKey() const {
    return NoteKey{session_.adAccountId, session_.adamId, NoteKind::keyword, menuRows_.front().status->keywordId};
}

void KeywordRowMenu::addNoteItems() {
    // Without notes (a session made without them) there is nothing to offer.
    if (notes_ == nullptr) return;
    // A note belongs to one keyword; its countries count as one.
    std::set<std::int64_t> keywords;
    for (const auto& row : menuRows_) keywords.insert(row.status->keywordId);
    const bool single = RowMenu::singleRowOnly(static_cast<std::int64_t>(keywords.size()));
    const bool hasNote = notes_->note(noteKey()) != nullptr;

    auto* edit = addAction(QString::fromStdString(RowMenu::noteTitle(hasNote)), this, &KeywordRowMenu::editNote);
    edit->setObjectName(QStringLiteral("editNote"));
    edit->setEnabled(single);
    if (hasNote) {
        auto* remove = addAction(QStringLiteral("Remove Note"), this, &KeywordRowMenu::removeNote);
        remove->setObjectName(QStringLiteral("removeNote"));
        remove->setEnabled(single);
    }
}

void KeywordRowMenu::editNote() {
    if (menuRows_.empty() || notes_ == nullptr) return;
    notes_->setEditing(NoteEdit{noteKey(), menuRows_.front().status->text});
}

void KeywordRowMenu::removeNote() {
    if (menuRows_.empty() || notes_ == nullptr) return;
    notes_->remove(noteKey());
}

std::string KeywordRowMenu::changeTitle(std::size_t keywords) {
    if (keywords < 2) return "Change Bid\u2026";
    return "Change Bid for " + std::to_string(keywords) + " Keywords\u2026";
}

void KeywordRowMenu::raiseSelected() { session_.sheets->setRaiseTargets(menuStatuses_); }

void KeywordRowMenu::changeBids() { session_.sheets->setChangeBidRequest(ChangeBidRequest(menuStatuses_)); }

std::string KeywordRowMenu::copyKeyword() const {
    std::vector<const KeywordRankStatus*> statuses;
    for (const auto& row : menuRows_) statuses.push_back(row.status);
    return KeywordListSelection::copyText(statuses, &mask_).value_or(std::string());
}

std::string KeywordRowMenu::copyRow(bool withHeaders) const {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : menuRows_) cells.push_back(rankRowCells(row, mask_));
    if (cells.empty()) return {};
    return RowCopy::table(withHeaders ? std::optional(rankCopyHeaders()) : std::nullopt, cells);
}

std::string KeywordRowMenu::copyId() const {
    std::vector<std::string> texts;
    for (const auto& row : menuRows_) {
        const auto& status = *row.status;
        std::string text = std::to_string(status.keywordId);
        if (mask_.enabled())
            if (auto label = mask_.idLabel(MaskKind::keyword, status.text)) text = *label;
        texts.push_back(text);
    }
    return RowCopy::uniqueLines(texts);
}

std::string KeywordRowMenu::copyCountry() const {
    std::vector<std::string> texts;
    for (const auto& row : menuRows_) texts.push_back(row.status->country.value_or(""));
    return RowCopy::lines(texts);
}

std::string KeywordRowMenu::copyMatchType() const {
    std::vector<std::string> texts;
    for (const auto& row : menuRows_) texts.push_back(capitalizedMatchType(row.status->matchType));
    return RowCopy::lines(texts);
}

std::string KeywordRowMenu::copyBid() const {
    std::vector<std::string> texts;
    for (const auto& row : menuRows_) {
        const auto& bid = row.status->currentBid;
        texts.push_back(bid ? formatMoney(bid->amount, bid->currency) : "");
    }
    return RowCopy::lines(texts);
}

}  // namespace zentor
