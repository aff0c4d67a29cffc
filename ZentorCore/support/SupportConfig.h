#pragma once

#include "ZentorCore/api/ServiceEndpoints.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The limits of the support feature, its two addresses and the check of a reply address.
// A "character" here is a user-perceived character (grapheme cluster).
namespace SupportConfig {

inline constexpr std::size_t maxMessageLength = 4000;
inline constexpr std::size_t maxCrashReportLength = 200000;
inline constexpr std::size_t maxEmailLength = 254;

// Replaces the built-in base address of the support service for test and end-to-end runs,
// accepted by the same rule as the other service overrides (https, or http to this machine).
inline constexpr const char* baseURLVariable = "ZENTOR_SUPPORT_URL";

// The support e-mail address (a build setting).
std::string email();

// The base address of the support service for this run: the build setting unless the
// environment names an acceptable override. `lookup` reads the process environment when empty.
std::string baseURL(const ServiceEndpoints::EnvironmentLookup& lookup = {});

// The reply address to use: `text` trimmed of white space and line breaks when it is at most
// 254 characters long and has the shape name@host.domain (no white space, "<", ">", ",", ";",
// '"', "(" or ")", exactly one "@"); nothing otherwise.
std::optional<std::string> normalizedReplyEmail(std::string_view text);

}  // namespace SupportConfig

}  // namespace zentor
