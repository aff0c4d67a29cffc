#pragma once

#include <string>

namespace zentor {

// The application's identity. The live values are generated at build time; tests may make their own.
struct BundleInfo {
    std::string identifier;
    std::string displayName;
    std::string version;
    std::string build;

    static BundleInfo current();
};

}  // namespace zentor
