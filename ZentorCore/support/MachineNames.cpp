/*
 * Supplies the login name and the system name, running a lookup on the first request and answering
 * from memory afterwards. One mutex guards both cached values and stays held during a lookup, so a
 * second caller waits instead of looking up again.
 */
#include "ZentorCore/support/MachineNames.h"

#include "ZentorCore/support/SystemName.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace zentor {

std::string currentUserName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

MachineNames::MachineNames() : MachineNames(&currentUserName, &SystemName::current) {}

MachineNames::MachineNames(Lookup userName, Lookup systemName)
    : userLookup_(std::move(userName)), systemLookup_(std::move(systemName)) {}

std::string MachineNames::userName() {
    std::lock_guard lock(mutex_);
    // An empty name is kept too. A lookup that throws leaves the value unset, so the next call
    // tries again.
    if (!userName_) userName_ = userLookup_();
    return *userName_;
}

std::string MachineNames::systemName() {
    std::lock_guard lock(mutex_);
    if (!systemName_) systemName_ = systemLookup_();
    return *systemName_;
}

}  // namespace zentor
