#pragma once

#include <QThreadPool>

namespace zentor::test {

// A worker pool of a fixed size. A default QThreadPool takes as many threads as the process
// may use CPUs, so on a one-CPU machine a test that holds one task (a fake server that waits)
// would starve every task queued behind it.
class TestPool : public QThreadPool {
public:
    explicit TestPool(int threads = 8) { setMaxThreadCount(threads); }
};

}  // namespace zentor::test
