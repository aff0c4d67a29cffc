#include "Zentor/shell/DataMigrations.h"

#include <syslog.h>

#include <mutex>

#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/rank/CacheFolder.h"

namespace zentor {

SystemLogWriter systemLogWriter() {
    return [](const std::string& category, const std::string& message) {
        static std::once_flag opened;
        // openlog keeps the pointer, so the name must live as long as the process.
        static const std::string ident = BundleInfo::current().identifier;
        std::call_once(opened, [] { openlog(ident.c_str(), LOG_PID, LOG_USER); });
        const std::string line = category + ": " + message;
        syslog(LOG_INFO, "%s", line.c_str());
    };
}

DataMigrator::Outcome runDataMigrations(UserDefaults& defaults, const SystemLogWriter& log) {
    const std::string bundleId = BundleInfo::current().identifier;
    const DataMigrator migrator(2, {{2, "move the caches", [bundleId] {
                                         CacheFolder::moveFiles(CacheFolder::legacy(bundleId),
                                                                CacheFolder::standard(bundleId));
                                     }}});
    const DataMigrator::Outcome outcome = migrator.run(defaults, DataMigrator::defaultsKey);
    if (log) log("data", "saved-data version: " + outcome.description());
    return outcome;
}

}  // namespace zentor
