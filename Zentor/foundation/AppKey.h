#pragma once

#include <QMetaType>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zentor {

// One promoted app of one ad account: the key of its session. The same app promoted by two
// ad accounts has two keys.
struct AppKey {
    std::int64_t accountId = 0;
    std::string adamId;  // the App Store app id, decimal text

    friend bool operator==(const AppKey&, const AppKey&) = default;
    friend std::strong_ordering operator<=>(const AppKey&, const AppKey&) = default;
};

}  // namespace zentor

template <>
struct std::hash<zentor::AppKey> {
    std::size_t operator()(const zentor::AppKey& key) const noexcept {
        const std::size_t a = std::hash<std::int64_t>{}(key.accountId);
        const std::size_t b = std::hash<std::string>{}(key.adamId);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

Q_DECLARE_METATYPE(zentor::AppKey)
