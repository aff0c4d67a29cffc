/*
 * Works out the launch switches from an environment lookup and an argument list. Both are handed
 * to read, so it gives the same answer for the same input, and current joins it to the real
 * process and keeps the result.
 */
#include "ZentorCore/platform/LaunchOptions.h"

#include "ZentorCore/platform/Text.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zentor {

EnvironmentLookup processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::vector<std::string> processArguments() {
    // NUL-terminated elements, exactly as the process was started.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    // Reads up to the end of the stream. If the file cannot be opened the text is empty, and so is
    // the list.
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\0', start);
        if (end == std::string::npos) end = contents.size();
        // Two NULs in a row mean an empty argument, which is kept: "a", NUL, NUL, "b", NUL gives
        // "a", "" and "b".
        arguments.emplace_back(contents, start, end - start);
        start = end + 1;
    }
    return arguments;
}

LaunchOptions LaunchOptions::read(const EnvironmentLookup& environment, const std::vector<std::string>& arguments) {
    LaunchOptions options;
    std::optional<std::string> dryRun = environment("ZENTOR_DRYRUN");
    options.forceDryRun = dryRun && *dryRun == "1";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "-zentorHideNames") continue;
        if (i + 1 == arguments.size()) {
            options.hideNames = true;
        } else {
            std::string value = asciiLowercased(arguments[i + 1]);
            options.hideNames = value != "no" && value != "false" && value != "0";
        }
        // The first occurrence decides; later ones are not looked at.
        break;
    }
    return options;
}

const LaunchOptions& LaunchOptions::current() {
    static const LaunchOptions options = read(processEnvironment(), processArguments());
    return options;
}

}  // namespace zentor
