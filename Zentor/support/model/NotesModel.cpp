#include "Zentor/support/model/NotesModel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/SystemLog.h"

namespace zentor {

NotesModelDependencies NotesModelDependencies::live() {
    NotesModelDependencies dependencies;
    dependencies.file = NotesFile::standardURL(BundleInfo::current().identifier);
    return dependencies;
}

NotesModel::NotesModel(NotesModelDependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    if (!deps_.clock) deps_.clock = systemClock();
    pool_ = givenOrOwnPool(deps_.pool, ownPool_, 1);
    startLoad();
}

NotesModel::~NotesModel() {
    // The read only touches its own copies; waiting for it keeps the pool's end orderly.
    if (ownPool_) ownPool_->waitForDone();
}

void NotesModel::startLoad() {
    const std::filesystem::path file = deps_.file;
    runThenApplyOnMainThread(
        pool_, this, [file] { return NotesFile::load(file); },
        [this](NotesFile::Loaded loaded) { applyLoaded(std::move(loaded)); });
}

void NotesModel::applyLoaded(NotesFile::Loaded loaded) {
    NotesFile file = std::move(loaded.file);
    for (const Change& change : early_) {
        if (change.text)
            file.set(*change.text, change.key, change.at);
        else
            file.remove(change.key);
    }
    const bool hadEarlyChanges = !early_.empty();
    early_.clear();
    loaded_ = true;

    if (loaded.writable) {
        writer_ = std::make_unique<BackgroundFileWriter>(
            deps_.file,
            [this] {
                std::lock_guard lock(contentsMutex_);
                return contents_;
            },
            AtomicWriteOptions{}, deps_.write);
    } else {
        // Names the file, never a note.
        writeSystemLog(
            LogLevel::error, "data",
            "notes file " + deps_.file.string() + " could not be read or kept aside; notes are kept in memory only");
    }
    if (loaded.keptCopy) {
        // The notes that did load show; the log says where the others can be found.
        const std::string count = formatInt(static_cast<std::int64_t>(loaded.unreadableNotes));
        writeSystemLog(LogLevel::error, "data",
                       "notes file " + deps_.file.string() + ": " + count +
                           " note(s) could not be read and are left out; the file as it was is kept as " +
                           loaded.keptCopy->string());
    }

    if (!(file == file_)) {
        file_ = std::move(file);
        emit fileChanged();
    }
    if (hadEarlyChanges) save();
}

void NotesModel::setEditing(std::optional<NoteEdit> edit) {
    if (edit == editing_) return;
    editing_ = std::move(edit);
    emit editingChanged();
}

void NotesModel::set(const std::string& text, const NoteKey& key) { apply(Change{text, key, deps_.clock()}); }

void NotesModel::remove(const NoteKey& key) { apply(Change{std::nullopt, key, deps_.clock()}); }

void NotesModel::apply(const Change& change) {
    if (change.text)
        file_.set(*change.text, change.key, change.at);
    else
        file_.remove(change.key);
    emit fileChanged();
    if (!loaded_) {
        // Written once the file is read, over what it holds.
        early_.push_back(change);
        return;
    }
    save();
}

void NotesModel::save() {
    if (!writer_) return;
    {
        std::lock_guard lock(contentsMutex_);
        contents_ = file_.encoded();
    }
    writer_->changed();
}

bool NotesModel::flush() { return writer_ ? writer_->flush() : loaded_ && file_.notes.empty(); }

}  // namespace zentor
