/*
 * Checks drafts and whole plans and gathers a sentence for each problem found, so the user sees
 * them together instead of one at a time. plan() is the widest check: it runs the campaign, ad
 * group, keyword and negative checks over its parts, joins their lists and hands the campaign's
 * budget down for the bid comparisons. Keyword texts are judged in their cleaned form, while
 * shortcuts skip the cleaning, counting or number reading when the result is already known. Those
 * shortcuts must agree with the full checks they replace. What is remembered between keywords
 * lives in locals of a single call.
 */
#include "ZentorCore/creation/CreationValidator.h"

#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/creation/KeywordKeyTable.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/CodePoints.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <unicode/uchar.h>

#include <unordered_map>
#include <unordered_set>

namespace zentor::CreationValidator {

namespace {

using Problems = std::vector<std::string>;

void append(Problems& problems, Problems&& more) {
    for (auto& problem : more) problems.push_back(std::move(problem));
}

// Well-formed text whose every code point `accept` takes.
template <typename Accept>
bool everyCodePoint(std::string_view text, Accept accept) {
    // ICU marks ill-formed UTF-8 with a negative value, so the sign is tested before `accept` sees
    // the code point.
    return allCodePoints(text, [&](UChar32 c) { return c >= 0 && accept(c); });
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
    // points: "é" is C3 A9, and only C3 is counted.
    for (char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// A text has no more characters than bytes, so only longer texts are counted.
bool longerThanKeywordLimit(std::string_view text) {
    constexpr auto limit = static_cast<std::size_t>(CreationLimits::maxKeywordLength);
    return text.size() > limit && graphemeCount(text) > limit;
}

bool isDigitsOnly(std::string_view text) {
    // Emptiness is tested apart, because a test of every code point finds nothing to refuse in an
    // empty text.
    return !text.empty() &&
           everyCodePoint(text, [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE; });
}

bool isTwoLetterCode(std::string_view code) {
    // Both tests are needed: the count alone would pass "U1", and the alphabetic test alone would
    // pass "USA".
    return codePointCount(code) == 2 && everyCodePoint(code, [](UChar32 c) { return u_isUAlphabetic(c) != 0; });
}

// Case is ignored, so "usd" and "USD" are one currency for both the account check and the budget
// comparison.
bool sameCurrency(std::string_view a, std::string_view b) { return equalUppercased(a, b); }

bool hasNoCurrency(std::string_view currency) { return trimmedHorizontalSpace(currency).empty(); }

bool isOtherCurrency(std::string_view currency, const std::optional<std::string>& accountCurrency) {
    // Without a known account currency nothing counts as different, and an empty currency is left
    // to hasNoCurrency so that it is reported once, as missing.
    return accountCurrency && !currency.empty() && !sameCurrency(currency, *accountCurrency);
}

// Whether currencyProblems finds anything, without building its texts.
bool hasCurrencyProblem(std::string_view currency, const std::optional<std::string>& accountCurrency) {
    return hasNoCurrency(currency) || isOtherCurrency(currency, accountCurrency);
}

// The keyword's text as clean() gives it, copied only when cleaning changes it.
std::string_view cleanedText(const std::string& text, std::string& storage) {
    // The result points into `text` or into `storage`, so it holds only until the next call with
    // the same storage. Callers finish with one keyword before they clean the next.
    if (KeywordListParser::isClean(text)) return text;
    storage = KeywordListParser::cleanedCopy(text);
    return storage;
}

// The keyword keys seen so far in one list.
class SeenKeys {
public:
    explicit SeenKeys(std::size_t expected) : keys_(expected) {}

    // False when the key was seen before.
    bool insert(std::string_view key) { return keys_.tryEmplace(key).second; }

    // False when the same text, already cleaned, and match type were seen before.
    bool insertCleaned(std::string_view cleaned, KeywordMatchType matchType) {
        // The match type is part of the key, so the same text under two match types is not a
        // repeat.
        KeywordListParser::keyOfCleanText(cleaned, rawValueView(matchType), key_);
        return insert(key_);
    }

private:
    KeywordKeyTable<bool> keys_;
    // Holds the key being built; as a member, its memory can be used again for the next keyword.
    std::string key_;
};

void checkEndAfterStart(const std::optional<TimePoint>& start, const std::optional<TimePoint>& end,
                        Problems& problems) {
    // Equal times are a problem too. When either time is missing there is nothing to compare.
    if (start && end && *end <= *start) problems.push_back("The end time must be after the start time.");
}

// Amounts are read once by the caller: the budget for a whole list of bids, each bid for all its checks.
bool budgetBelow(const std::optional<Money>& budget, const std::optional<Decimal>& budgetValue, const Money& bid,
                 const Decimal& bidValue) {
    // `budgetValue` must come from valueOf(budget), since it is read without a test of its own
    // once `budget` is known to be set. Amounts in different currencies are never compared. A bid
    // equal to the budget passes: against a budget of 5, a bid of 5 is fine and 5.01 is not.
    return budget && sameCurrency(budget->currency, bid.currency) && *budgetValue < bidValue;
}

std::optional<Decimal> valueOf(const std::optional<Money>& money) {
    return money ? std::optional<Decimal>(money->value()) : std::nullopt;
}

// The values of the bids of one list of keywords, which must outlive it. A list repeats a few
// amounts many times, so each distinct amount text is read once, as it is first asked for (a
// list of values made up front would be a large block to fill and free for every check).
class BidValues {
public:
    std::optional<Decimal> of(const KeywordDraft& keyword) {
        if (!keyword.bid) return std::nullopt;
        // The key is the amount as written, so "1.5" and "1.50" are each read once, with equal
        // results.
        auto found = valueByAmount_.find(keyword.bid->amount);
        if (found == valueByAmount_.end())
            found = valueByAmount_.emplace(keyword.bid->amount, keyword.bid->value()).first;
        return found->second;
    }

private:
    // The keys are views of the amounts inside the drafts, not copies, so changing a draft's
    // amount while this is in use would break the lookup.
    std::unordered_map<std::string_view, Decimal> valueByAmount_;
};

std::string longerThanLimitProblem(std::string_view text) {
    return quotedText(text) + " is longer than " + decimalText(CreationLimits::maxKeywordLength) + " characters.";
}

// Whether a keyword's text passes its own text checks (not empty, not too long once cleaned)
// without being cleaned: it begins with a visible ASCII character, which cleaning keeps, and it
// has no more bytes than the limit has characters, while cleaning never gives more characters
// than the text has bytes. Most keywords do, so the cleaning is left to the rest.
bool plainlyWithinLimits(std::string_view text) {
    const auto first = text.empty() ? 0 : static_cast<unsigned char>(text.front());
    // The range runs from "!" to "~". An empty text gives 0 and fails, as does one that starts
    // with a space or an accented letter; failing only means that the full check decides.
    return first > 0x20 && first < 0x7F && text.size() <= static_cast<std::size_t>(CreationLimits::maxKeywordLength);
}

// The problems of one keyword on its own, its text already cleaned.
void addKeywordItemProblems(std::string_view text, const std::optional<Decimal>& bidValue, Problems& problems) {
    // An empty text ends the checks here, so its bid is not reported as well; the other messages
    // name the keyword by its text.
    if (text.empty()) {
        problems.push_back("A keyword is empty.");
        return;
    }
    if (longerThanKeywordLimit(text)) problems.push_back(longerThanLimitProblem(text));
    // A keyword without a bid passes, but a bid of exactly zero is refused along with negative
    // ones.
    if (bidValue && *bidValue <= Decimal(0))
        problems.push_back("The bid for " + quotedText(text) + " must be more than zero.");
}

void addNegativeItemProblems(std::string_view text, Problems& problems) {
    if (text.empty()) {
        problems.push_back("A negative keyword is empty.");
    } else if (longerThanKeywordLimit(text)) {
        problems.push_back(longerThanLimitProblem(text));
    }
}

}  // namespace

Problems nameProblems(std::string_view name, std::string_view thing) {
    const std::string_view trimmed = trimmedSpaceAndLineBreaks(name);
    if (trimmed.empty()) return {"The " + std::string(thing) + " name is empty."};
    // The limit is counted in graphemes of the trimmed name, so a letter with a combining accent
    // counts once and the trimmed ends do not count.
    if (graphemeCount(trimmed) > static_cast<std::size_t>(CreationLimits::maxNameLength)) {
        return {"The " + std::string(thing) + " name is longer than " + decimalText(CreationLimits::maxNameLength) +
                " characters."};
    }
    return {};
}

Problems currencyProblems(std::string_view currency, std::string_view thing,
                          const std::optional<std::string>& accountCurrency) {
    Problems problems;
    // `thing` is set into the sentence after "The", so "daily budget" gives "The daily budget has
    // no currency."
    if (hasNoCurrency(currency)) problems.push_back("The " + std::string(thing) + " has no currency.");
    if (isOtherCurrency(currency, accountCurrency)) {
        problems.push_back("The " + std::string(thing) + " is in " + std::string(currency) +
                           " but this ad account uses " + *accountCurrency + ".");
    }
    return problems;
}

Problems keywordItemProblems(const std::vector<KeywordDraft>& keywords) {
    BidValues bidValues;
    Problems problems;
    std::string storage;
    // Each keyword is judged alone here; repeats, currencies, the budget and the size of the list
    // are left to keywords().
    for (const auto& keyword : keywords)
        addKeywordItemProblems(cleanedText(keyword.text, storage), bidValues.of(keyword), problems);
    return problems;
}

Problems negativeItemProblems(const std::vector<NegativeKeywordDraft>& negatives) {
    Problems problems;
    std::string storage;
    // Only the text of each negative is judged; repeats and the size of the list are left to
    // negatives().
    for (const auto& negative : negatives) addNegativeItemProblems(cleanedText(negative.text, storage), problems);
    return problems;
}

Problems campaign(const CampaignDraft& draft, const std::optional<std::string>& accountCurrency) {
    Problems problems = nameProblems(draft.name, "campaign");
    if (!isDigitsOnly(draft.adamId)) problems.push_back("The app id must be digits only (the App Store id).");
    // The checks below use the normalized codes instead of the draft's own list, so the messages
    // quote a code in its normalized form.
    const auto codes = normalizedCountryCodes(draft.countries);
    if (codes.empty()) problems.push_back("Pick at least one country or region.");
    for (const auto& code : codes) {
        if (!isTwoLetterCode(code)) problems.push_back(quotedText(code) + " is not a two-letter country code.");
    }
    if (draft.dailyBudget.value() <= Decimal(0)) problems.push_back("The daily budget must be more than zero.");
    append(problems, currencyProblems(draft.dailyBudget.currency, "daily budget", accountCurrency));
    checkEndAfterStart(draft.startTime, draft.endTime, problems);
    return problems;
}

Problems adGroup(const AdGroupDraft& draft, const std::optional<Money>& campaignDailyBudget,
                 const std::optional<std::string>& accountCurrency, bool requireCampaignId) {
    Problems problems = nameProblems(draft.name, "ad group");
    // Zero stands for no campaign. plan() turns this check off, because its ad groups belong to
    // the plan's campaign, which may not have an id yet.
    if (requireCampaignId && draft.campaignId == 0) problems.push_back("The ad group has no campaign.");
    if (draft.defaultBid.value() <= Decimal(0)) problems.push_back("The default bid must be more than zero.");
    append(problems, currencyProblems(draft.defaultBid.currency, "default bid", accountCurrency));
    // Without a campaign budget this is false, so the message below can read the budget without
    // testing it again.
    if (budgetBelow(campaignDailyBudget, valueOf(campaignDailyBudget), draft.defaultBid, draft.defaultBid.value())) {
        problems.push_back("The default bid (" + formatMoney(draft.defaultBid.amount, draft.defaultBid.currency) +
                           ") is higher than the campaign's daily budget (" +
                           formatMoney(campaignDailyBudget->amount, campaignDailyBudget->currency) + ").");
    }
    checkEndAfterStart(draft.startTime, draft.endTime, problems);
    return problems;
}

Problems keywords(const std::vector<KeywordDraft>& keywords, const std::optional<Money>& adGroupDefaultBid,
                  const std::optional<Money>& campaignDailyBudget, std::int64_t existingKeywordCount,
                  bool searchMatchOn, const std::optional<std::string>& accountCurrency, const KeywordKeyList& keys) {
    BidValues bidValues;
    const std::optional<Decimal> budgetValue = valueOf(campaignDailyBudget);
    // Keys are matched to keywords by position, so they are used only when there is one for each
    // keyword. Otherwise they are ignored and the keys are made here.
    const bool keysGiven = !keys.empty() && keys.size() == keywords.size();
    // Keys vouched distinct (the parser's) can hold no repeat, so they are not looked up again.
    const bool repeatsPossible = !(keysGiven && keys.distinct());
    // One pass over the list: each keyword's own problems are reported first, those against the
    // rest of the list, the account and the budget after the list's own.
    Problems problems;
    Problems againstOthers;
    SeenKeys seen(repeatsPossible ? keywords.size() : 0);
    std::string storage;
    bool someWithoutBid = false;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const KeywordDraft& keyword = keywords[i];
        const std::optional<Decimal> bidValue = bidValues.of(keyword);
        // This must be true whenever addKeywordItemProblems could find something, since false
        // skips that call. A text plainly within the limits is neither empty nor too long, which
        // leaves only the bid to test.
        const bool ownProblemsPossible = !plainlyWithinLimits(keyword.text) || (bidValue && *bidValue <= Decimal(0));
        const bool cleanedNeeded = ownProblemsPossible || (repeatsPossible && !keysGiven);
        // When cleaning is skipped `text` is an empty view, but nothing below reads it then: the
        // item check needs ownProblemsPossible, and insertCleaned runs only when repeats are
        // possible and no keys were given.
        const std::string_view text = cleanedNeeded ? cleanedText(keyword.text, storage) : std::string_view();
        if (ownProblemsPossible) addKeywordItemProblems(text, bidValue, problems);
        // The insert both records the key and reports a repeat, so each copy after the first is
        // reported: three equal keywords give two messages.
        if (repeatsPossible && !(keysGiven ? seen.insert(keys[i]) : seen.insertCleaned(text, keyword.matchType))) {
            againstOthers.push_back(quotedText(keyword.text) + " (" + rawValue(keyword.matchType) + ") appears twice.");
        }
        if (!keyword.bid) {
            // The checks left in the loop are about the keyword's own bid. The flag makes the ad
            // group's default bid count in the currency check after the loop.
            someWithoutBid = true;
            continue;
        }
        // The quoted label passed to currencyProblems would be built even for a bid in order, so
        // the cheap test comes first.
        if (hasCurrencyProblem(keyword.bid->currency, accountCurrency)) {
            append(againstOthers,
                   currencyProblems(keyword.bid->currency, "bid for " + quotedText(keyword.text), accountCurrency));
        }
        // `bidValue` is set here, because keywords without a bid have already been passed over.
        if (budgetBelow(campaignDailyBudget, budgetValue, *keyword.bid, *bidValue)) {
            againstOthers.push_back("The bid for " + quotedText(keyword.text) + " (" +
                                    formatMoney(keyword.bid->amount, keyword.bid->currency) +
                                    ") is higher than the campaign's daily budget (" +
                                    formatMoney(campaignDailyBudget->amount, campaignDailyBudget->currency) + ").");
        }
    }
    if (searchMatchOn && !keywords.empty()) {
        // This advice goes into the same list as the errors, so it counts as a problem and not as
        // a mere hint.
        problems.push_back(
            "Search Match is on for this ad group; Apple advises using Search Match or your own keywords, not both.");
    }
    // Repeated keywords are counted too, as the whole list is added to the existing ones. A total
    // exactly at the limit passes.
    if (existingKeywordCount + static_cast<std::int64_t>(keywords.size()) > CreationLimits::maxKeywordsPerAdGroup) {
        problems.push_back("That would make more than " + decimalText(CreationLimits::maxKeywordsPerAdGroup) +
                           " keywords in one ad group.");
    }
    append(problems, std::move(againstOthers));
    // The default bid's currency matters only if at least one keyword has no bid of its own to
    // use.
    if (!keywords.empty() && adGroupDefaultBid && someWithoutBid) {
        append(problems, currencyProblems(adGroupDefaultBid->currency, "ad group default bid", accountCurrency));
    }
    return problems;
}

Problems negatives(const std::vector<NegativeKeywordDraft>& negatives, std::int64_t existingCount) {
    Problems problems;
    Problems repeats;
    SeenKeys seen(negatives.size());
    std::string storage;
    for (const auto& negative : negatives) {
        // Unlike in keywords(), each text is cleaned, since both the item check and the key need
        // the cleaned form. The message about a repeat quotes the text as it was given.
        const std::string_view text = cleanedText(negative.text, storage);
        addNegativeItemProblems(text, problems);
        if (!seen.insertCleaned(text, negative.matchType)) {
            repeats.push_back("Negative keyword " + quotedText(negative.text) + " (" + rawValue(negative.matchType) +
                              ") appears twice.");
        }
    }
    if (existingCount + static_cast<std::int64_t>(negatives.size()) > CreationLimits::maxNegativesPerScope) {
        problems.push_back("That would make more than " + decimalText(CreationLimits::maxNegativesPerScope) +
                           " negative keywords in one place.");
    }
    // Repeats come after the item problems and the limit, the same order as in keywords().
    append(problems, std::move(repeats));
    return problems;
}

Problems plan(const CreationPlan& plan, const std::optional<std::string>& accountCurrency) {
    Problems problems;
    if (!plan.campaign && !plan.existingCampaign) problems.push_back("There is no campaign to create or add to.");
    if (plan.campaign && plan.existingCampaign) {
        problems.push_back("A plan can create a new campaign or use an existing one, not both.");
    }
    if (!plan.campaign && plan.adGroups.empty() && plan.campaignNegatives.empty())
        problems.push_back("The plan creates nothing.");
    if (plan.campaign) append(problems, campaign(*plan.campaign, accountCurrency));

    // Stays unset when the plan names no campaign, and the bids are then not compared with any
    // budget.
    std::optional<Money> budget;
    if (plan.campaign) {
        budget = plan.campaign->dailyBudget;
    } else if (plan.existingCampaign) {
        budget = plan.existingCampaign->dailyBudget;
    }

    append(problems, negatives(plan.campaignNegatives, 0));
    std::unordered_set<std::string> newGroupNames;
    for (const auto& group : plan.adGroups) {
        const bool isNew = !group.existingId;
        if (isNew) {
            append(problems, adGroup(group.draft, budget, accountCurrency, false));
            // Names are compared trimmed and in lower case, so "Brand" and " brand" clash. Only
            // the plan's new groups are compared with each other; an existing group's name does
            // not enter the set.
            const std::string name = unicodeLowercased(trimmedHorizontalSpace(group.draft.name));
            if (!newGroupNames.insert(name).second) {
                problems.push_back("Two ad groups are called " + quotedText(group.draft.name) + ".");
            }
        }
        // For an existing group no default bid is passed and Search Match counts as off, so the
        // checks that depend on these draft settings apply to new groups only.
        append(problems, keywords(group.keywords, isNew ? std::optional<Money>(group.draft.defaultBid) : std::nullopt,
                                  budget, group.existingKeywordCount, isNew && group.draft.searchMatch, accountCurrency,
                                  group.keywordKeys));
        append(problems, negatives(group.negativeKeywords, 0));
    }
    return problems;
}

}  // namespace zentor::CreationValidator
