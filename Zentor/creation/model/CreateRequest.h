#pragma once

#include <QUuid>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// Which create sheet a request opens, in menu order.
enum class CreateKind { campaign, adGroup, keywords, negatives };

// "campaign", "adGroup", "keywords", "negatives".
std::string rawValue(CreateKind kind);
// Exactly one of the four raw values gives its kind; any other text none.
std::optional<CreateKind> createKindFromRaw(std::string_view raw);

// Opens one create sheet, starting from the campaign and ad group the user came from. Every
// request has a new id, so choosing the same entry again opens a fresh sheet.
struct CreateRequest {
    QUuid id = QUuid::createUuid();
    CreateKind kind = CreateKind::campaign;
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;

    // A request with a new id.
    static CreateRequest make(CreateKind kind, std::optional<std::int64_t> campaignId = std::nullopt,
                              std::optional<std::int64_t> adGroupId = std::nullopt) {
        CreateRequest request;
        request.kind = kind;
        request.campaignId = campaignId;
        request.adGroupId = adGroupId;
        return request;
    }

    friend bool operator==(const CreateRequest&, const CreateRequest&) = default;
};

}  // namespace zentor
