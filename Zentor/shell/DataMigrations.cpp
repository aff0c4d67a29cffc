#include "Zentor/shell/DataMigrations.h"

#include "ZentorCore/platform/SystemLog.h"

namespace zentor {

SystemLogWriter systemLogWriter() {
    return [](const std::string& category, const std::string& message) {
        writeSystemLog(LogLevel::info, category, message);
    };
}

DataMigrator::Outcome runDataMigrations(UserDefaults& defaults, const SystemLogWriter& log) {
    const DataMigrator migrator(DataMigrator::baselineVersion, {});
    const DataMigrator::Outcome outcome = migrator.run(defaults, DataMigrator::defaultsKey);
    if (log) log("data", "saved-data version: " + outcome.description());
    return outcome;
}

}  // namespace zentor
