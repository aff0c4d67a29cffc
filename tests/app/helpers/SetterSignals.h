#pragma once

#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace zentor::test {

// One setter of an observable object and the signal it tells with.
template <typename Object>
struct SetterCase {
    const char* name;
    std::function<void(Object&)> set;
    void (Object::*signal)();
};

// Each setter, called twice on a fresh object, tells its own signal once (the second call is
// no change) and none of the other cases' signals. `afterEach` checks the object once set.
template <typename Object>
void expectEachSetterTellsOnlyItsSignalOnAChange(const std::vector<SetterCase<Object>>& cases,
                                                 const std::function<void(const Object&)>& afterEach = {}) {
    for (const SetterCase<Object>& c : cases) {
        SCOPED_TRACE(c.name);
        Object object;
        std::vector<std::unique_ptr<SignalLog>> logs;
        for (const SetterCase<Object>& other : cases)
            logs.push_back(std::make_unique<SignalLog>(&object, other.signal));
        c.set(object);
        c.set(object);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(logs[i]->count(), cases[i].signal == c.signal ? 1 : 0) << cases[i].name;
        }
        if (afterEach) afterEach(object);
    }
}

}  // namespace zentor::test
