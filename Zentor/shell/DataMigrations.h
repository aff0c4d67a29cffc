#pragma once

#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/rank/DataVersion.h"

#include <functional>
#include <string>

namespace zentor {

// Writes one info line of a category to the system log.
using SystemLogWriter = std::function<void(const std::string& category, const std::string& message)>;

// Info lines of the system log.
SystemLogWriter systemLogWriter();

// The start-up check of the saved data: brings the stored data version to the application's
// and writes one line to the "data" log, such as "saved-data version: upToDate(2)". It never
// stops the launch: every outcome is only logged. The steps:
// 2. the caches move from Application Support to the caches folder.
DataMigrator::Outcome runDataMigrations(UserDefaults& defaults, const SystemLogWriter& log = systemLogWriter());

}  // namespace zentor
