#pragma once

#include <QObject>

#include "Zentor/support/model/NoteEdit.h"
#include "ZentorCore/platform/BackgroundFileWriter.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/support/RowNotes.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

// What the notes model reaches outside itself; the application uses live().
struct NotesModelDependencies {
    // notes.json.
    std::filesystem::path file;
    Clock clock = systemClock();
    // Where the file is read; the caller keeps it alive longer than the model. Null: a pool
    // of the model's own. Never the global pool.
    QThreadPool* pool = nullptr;
    // Writes the file; empty: the atomic write. Tests fail or count writes with it.
    BackgroundFileWriter::Write write;

    // The standard notes.json of this application and the system clock.
    static NotesModelDependencies live();
};

// The one owner of the row notes: reads notes.json once, off the main thread, hands the notes
// to every view that shows them and writes the whole file after each change through the
// ordered background writer, so no window ever waits for the disk. A failed write is logged
// (the file's name, never a note) and retried with the newest notes at the next change.
//
// The file is read before anything is written: changes made while it is still being read
// are kept and laid over what it holds. A file that could not be read is moved aside by the
// read; one that could not even be moved aside is never written over.
//
// `editing` names the row whose note sheet is open; the detail screen presents the sheet while
// it holds a row. Main thread only.
class NotesModel : public QObject {
    Q_OBJECT

public:
    explicit NotesModel(NotesModelDependencies dependencies, QObject* parent = nullptr);
    ~NotesModel() override;

    const NotesFile& file() const { return file_; }
    const RowNote* note(const NoteKey& key) const { return file_.note(key); }
    // True once the file has been read (or found missing or unreadable).
    bool loaded() const { return loaded_; }

    const std::optional<NoteEdit>& editing() const { return editing_; }
    void setEditing(std::optional<NoteEdit> edit);

    // Stores the trimmed text with the current time; a blank text removes the note. Saves
    // the whole file afterwards, also when nothing changed.
    void set(const std::string& text, const NoteKey& key);
    void remove(const NoteKey& key);

    // Waits until every change so far is on disk; whether it is. For tests and the quit.
    bool flush();

signals:
    void fileChanged();
    void editingChanged();

private:
    struct Change {
        std::optional<std::string> text;  // nothing: remove
        NoteKey key;
        TimePoint at;
    };

    void startLoad();
    void applyLoaded(NotesFile::Loaded loaded);
    void apply(const Change& change);
    void save();

    NotesModelDependencies deps_;
    std::unique_ptr<QThreadPool> ownPool_;
    QThreadPool* pool_ = nullptr;
    NotesFile file_;
    std::optional<NoteEdit> editing_;
    bool loaded_ = false;
    // Changes made before the file was read, laid over it when it arrives.
    std::vector<Change> early_;

    // What the writer writes next, read on its thread.
    std::mutex contentsMutex_;
    std::string contents_;
    std::unique_ptr<BackgroundFileWriter> writer_;
};

}  // namespace zentor
