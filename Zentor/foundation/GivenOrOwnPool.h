#pragma once

#include <QThreadPool>

#include <memory>

namespace zentor {

// The pool a model runs its work on: `given` when there is one, else a new pool of at most
// `maxThreads` threads kept in `own`, which the model waits for before it goes.
inline QThreadPool* givenOrOwnPool(QThreadPool* given, std::unique_ptr<QThreadPool>& own, int maxThreads) {
    if (given != nullptr) return given;
    own = std::make_unique<QThreadPool>();
    own->setMaxThreadCount(maxThreads);
    return own.get();
}

}  // namespace zentor
