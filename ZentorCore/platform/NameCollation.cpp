#include "ZentorCore/platform/NameCollation.h"

#include "ZentorCore/platform/ICUText.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace zentor {

namespace {

// A collator is not safe to share between threads while it is configured; one per thread
// and ordering, made again when the default locale changes.
icu::Collator* threadCollator(bool numeric) {
    thread_local std::unique_ptr<icu::Collator> collators[2];
    thread_local std::string localeNames[2];
    std::unique_ptr<icu::Collator>& collator = collators[numeric ? 1 : 0];
    std::string& localeName = localeNames[numeric ? 1 : 0];
    const icu::Locale& current = icu::Locale::getDefault();
    if (!collator || localeName != current.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(current, status));
        if (U_FAILURE(status)) collator.reset();
        if (collator) collator->setStrength(icu::Collator::SECONDARY);
        if (collator && numeric) {
            collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
            if (U_FAILURE(status)) collator.reset();
        }
        localeName = current.getName();
    }
    return collator.get();
}

std::string collationKey(std::string_view name, bool numeric) {
    icu::UnicodeString text = toUnicode(name);
    icu::Collator* collator = threadCollator(numeric);
    if (!collator) return toUTF8(text.foldCase());
    std::string key(64, '\0');
    int32_t length =
        collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), length);
    }
    // The key ends with a zero byte, which compares the same for every key; drop it.
    key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return key;
}

}  // namespace

std::string nameCollationKey(std::string_view name) { return collationKey(name, false); }

std::string naturalCollationKey(std::string_view name) { return collationKey(name, true); }

}  // namespace zentor
