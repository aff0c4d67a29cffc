#pragma once

#include <string>

namespace zentor {

// The outcome of one support request. Only `sent` carries an id (possibly empty) and only
// `failed` a sentence for the user.
struct SupportSendResult {
    enum class Kind { sent, failed, duplicate, rateLimited };

    Kind kind = Kind::failed;
    std::string text;  // the id for `sent`, the sentence for `failed`, empty otherwise

    static SupportSendResult sent(std::string id) { return {Kind::sent, std::move(id)}; }
    static SupportSendResult failed(std::string sentence) { return {Kind::failed, std::move(sentence)}; }
    static SupportSendResult duplicate() { return {Kind::duplicate, {}}; }
    static SupportSendResult rateLimited() { return {Kind::rateLimited, {}}; }

    friend bool operator==(const SupportSendResult&, const SupportSendResult&) = default;
};

}  // namespace zentor
