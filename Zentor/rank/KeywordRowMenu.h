#pragma once

#include <QMenu>

#include "Zentor/session/KeywordScreenParts.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/support/RowNotes.h"

#include <set>
#include <string>
#include <vector>

namespace zentor {

class NameMask;
class NotesModel;

// The context menu of keyword rows: raise or change the bids of the rows it was opened for,
// copy them in seven shapes, and add, edit or remove the note of one keyword. Built afresh
// each time it opens; empty without ids. It keeps what its copy and note items read, so they
// act on the rows it was opened for even after the session's rows were replaced.
class KeywordRowMenu : public QMenu {
    Q_OBJECT

public:
    // `notes` null: the session's.
    KeywordRowMenu(const KeywordScreenParts& session, std::vector<KeywordRow> rows, std::set<std::string> ids,
                   NameMask& mask, QWidget* parent = nullptr, NotesModel* notes = nullptr);

    // The menu for a right-click on the row `rowId`: on a selected row it acts on the selection,
    // on any other row on that row alone. It deletes itself once closed.
    static KeywordRowMenu* forRow(const KeywordScreenParts& session, const std::string& rowId, NameMask& mask,
                                  QWidget* parent, NotesModel* notes = nullptr);

    // "Change Bid…" for fewer than two keywords, else "Change Bid for n Keywords…".
    static std::string changeTitle(std::size_t keywords);

    // The texts the copy items put on the clipboard; empty when there is nothing to copy.
    std::string copyKeyword() const;
    std::string copyRow(bool withHeaders) const;
    std::string copyId() const;
    std::string copyCountry() const;
    std::string copyMatchType() const;
    std::string copyBid() const;

    void raiseSelected();
    void changeBids();
    // Opens the note sheet for the first menu row's keyword; removes its note.
    void editNote();
    void removeNote();

private:
    void addNoteItems();
    NoteKey noteKey() const;

    KeywordScreenParts session_;
    NameMask& mask_;
    NotesModel* notes_ = nullptr;
    // The menu's own copies of its rows' statuses: the session's rows point into statuses that
    // a rank check landing while the menu is open frees. menuRows_ point into these.
    std::vector<KeywordRankStatus> statuses_;
    std::vector<KeywordRow> menuRows_;
    // The session's visible statuses of the ids when the menu opened, in their order: what the
    // raise and change items act on.
    std::vector<KeywordRankStatus> menuStatuses_;
    std::set<std::string> ids_;
};

}  // namespace zentor
