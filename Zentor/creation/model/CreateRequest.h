#pragma once

#include <cstdint>
#include <optional>

#include <QUuid>

namespace zentor {

// What a create sheet creates.
enum class CreateKind { campaign, adGroup, keywords, negativeKeywords };

// Opens one create sheet; every request is new.
struct CreateRequest {
    QUuid id = QUuid::createUuid();
    CreateKind kind = CreateKind::campaign;
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;

    friend bool operator==(const CreateRequest&, const CreateRequest&) = default;
};

}  // namespace zentor
