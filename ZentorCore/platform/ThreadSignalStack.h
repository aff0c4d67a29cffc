#pragma once

namespace zentor {

// Gives the calling thread an alternate signal stack of its own, so that the crash handler can
// still run when the thread overflows its stack. A new thread starts without one; every thread
// the application starts (its own threads, the parallel loops' and the worker pools') calls this
// first. A thread that already has one keeps it; later calls do nothing. The stack is freed when
// the thread ends.
void useAlternateSignalStack();

}  // namespace zentor
