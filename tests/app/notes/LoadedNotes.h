#pragma once

#include <QThreadPool>

#include "Zentor/support/model/NotesModel.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zentor::test {

// A notes model over `file` on a pool of its own, handed out once it has read the file; the
// pool is left only after the model has gone.
class LoadedNotes {
public:
    LoadedNotes(std::filesystem::path file, Clock clock) {
        pool_.setMaxThreadCount(1);
        NotesModelDependencies deps;
        deps.file = std::move(file);
        deps.clock = std::move(clock);
        deps.pool = &pool_;
        model_ = std::make_unique<NotesModel>(std::move(deps));
        EXPECT_TRUE(waitFor([&] { return model_->loaded(); }));
    }
    ~LoadedNotes() {
        model_.reset();
        pool_.waitForDone();
    }
    LoadedNotes(const LoadedNotes&) = delete;
    LoadedNotes& operator=(const LoadedNotes&) = delete;

    NotesModel* get() const { return model_.get(); }
    NotesModel* operator->() const { return model_.get(); }
    NotesModel& operator*() const { return *model_; }

private:
    QThreadPool pool_;
    std::unique_ptr<NotesModel> model_;
};

}  // namespace zentor::test
