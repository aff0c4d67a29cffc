/*
 * Pins the value types that describe what is to be created: statuses, match types, drafts, scopes,
 * country lists and the error that lists their problems. These types are compared, hashed and
 * copied before anything is sent, so most tests settle when two values count as the same. The
 * others cover reading raw text and JSON, where unknown or missing input must lead to an empty
 * result or a named error.
 */
#include "ZentorCore/creation/CreationModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

namespace zentor {
namespace {

TEST(CreationEnums, RawValuesAndParsing) {
    EXPECT_EQ(rawValue(CreationStatus::paused), "PAUSED");
    EXPECT_EQ(rawValue(CreationStatus::enabled), "ENABLED");
    EXPECT_EQ(parseCreationStatus("ENABLED"), CreationStatus::enabled);
    EXPECT_EQ(parseCreationStatus("PAUSED"), CreationStatus::paused);
    // Parsing takes the exact upper-case spelling only; other casing or an unknown word gives no
    // value instead of a default.
    EXPECT_EQ(parseCreationStatus("paused"), std::nullopt);
    EXPECT_EQ(parseCreationStatus("ACTIVE"), std::nullopt);

    EXPECT_EQ(rawValue(KeywordMatchType::exact), "EXACT");
    EXPECT_EQ(rawValue(KeywordMatchType::broad), "BROAD");
    EXPECT_EQ(parseKeywordMatchType("BROAD"), KeywordMatchType::broad);
    EXPECT_EQ(parseKeywordMatchType("EXACT"), KeywordMatchType::exact);
    EXPECT_EQ(parseKeywordMatchType("Exact"), std::nullopt);
    EXPECT_EQ(parseKeywordMatchType(""), std::nullopt);
    // The comparison covers order as well as content, so exact must stay first.
    EXPECT_EQ(allKeywordMatchTypes, (std::array{KeywordMatchType::exact, KeywordMatchType::broad}));
}

TEST(CreationErrorTest, DescribesItselfAsNothingSentFollowedByTheProblems) {
    // The description is the fixed opening followed by the problems joined with single spaces, so
    // each problem has to be a full sentence with its own full stop.
    CreationError error =
        CreationError::invalid({"The campaign name is empty.", "Pick at least one country or region."});
    EXPECT_EQ(error.description(),
              "Nothing was sent. The campaign name is empty. Pick at least one country or region.");
    // what() carries the same text, so a handler that knows only std::exception loses nothing.
    EXPECT_STREQ(error.what(), error.description().c_str());
    EXPECT_EQ(error.problems(),
              (std::vector<std::string>{"The campaign name is empty.", "Pick at least one country or region."}));

    EXPECT_EQ(CreationError({"A keyword is empty."}).description(), "Nothing was sent. A keyword is empty.");
    EXPECT_EQ(CreationError::invalid({"a", "b"}), CreationError::invalid({"a", "b"}));
    // Problems are compared in order, so the same two in reverse make a different error.
    EXPECT_FALSE(CreationError::invalid({"a", "b"}) == CreationError::invalid({"b", "a"}));

    // It is an Error like every other, so callers can catch the base.
    try {
        throw CreationError::invalid({"x"});
    } catch (const Error& caught) {
        EXPECT_EQ(caught.description(), "Nothing was sent. x");
    }
}

TEST(CreationCreatedEntity, DecodesFromTheAnswerObject) {
    // Only the id is required; an absent name or status stays empty rather than failing the
    // decoding.
    EXPECT_EQ(CreatedEntity::fromJson(Json::parse(R"({"id": 123})")),
              (CreatedEntity{123, std::nullopt, std::nullopt, {}}));
    try {
        CreatedEntity::fromJson(Json::parse(R"({"name": "x"})"));
        FAIL() << "expected a decoding error";
    } catch (const JSONDecodingError& error) {
        // The error describes itself by the key that was missing, which tells the caller where the
        // answer was incomplete.
        EXPECT_EQ(error.description(), "id");
    }
}

TEST(NormalizedCountryCodes, TrimsUppercasesAndDropsEmptiesAndRepeats) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    // Trimming and upper-casing come before the search for repeats. In the first row " us" becomes
    // US, so "US" and "Us " are dropped as repeats, "" is dropped as empty and "de\t" adds DE.
    // Trimming covers horizontal blanks only, so "us\n" keeps its line break and stays distinct
    // from "us".
    const std::vector<Case> cases = {
        {"mixed entries", {" us", "US", "", "de\t", "Us "}, {"US", "DE"}},
        {"order of first appearance", {"gb", "fr", "GB", "jp", "fr"}, {"GB", "FR", "JP"}},
        {"only blanks", {" ", "\t", ""}, {}},
        {"line breaks are not trimmed", {"us\n", "us"}, {"US\n", "US"}},
        {"no-break space is horizontal", {"\u00a0fr\u00a0"}, {"FR"}},
        {"letters beyond ASCII upper-cased", {"\u00e9s"}, {"\u00c9S"}},
        {"inner space kept", {"u s"}, {"U S"}},
        {"empty list", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalizedCountryCodes(c.input), c.expected);
    }
}

TEST(KeywordDrafts, EqualityAndHashingCoverEveryField) {
    std::unordered_set<KeywordDraft> drafts;
    // These five differ in one respect or another: bid or none, match type, amount text, currency
    // case. Money compares its text here, so "1.0" and "1.00" are two drafts although their values
    // are equal.
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::exact, Money("1.00", "USD")});
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::exact, std::nullopt});
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::broad, std::nullopt});
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::exact, Money("1.0", "USD")});
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::exact, Money("1.00", "usd")});
    EXPECT_EQ(drafts.size(), 5u);

    // Repeating two earlier drafts leaves the size at five, which needs equal drafts to have equal
    // hashes as well as to compare equal.
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::exact, Money("1.00", "USD")});
    drafts.insert(KeywordDraft{"photo editor", KeywordMatchType::exact, std::nullopt});
    EXPECT_EQ(drafts.size(), 5u);

    // The fourth entry repeats the first and is dropped, while "Free" stays because the keyword
    // text is compared with its case.
    std::unordered_set<NegativeKeywordDraft> negatives{{"free", KeywordMatchType::exact},
                                                       {"free", KeywordMatchType::broad},
                                                       {"Free", KeywordMatchType::exact},
                                                       {"free", KeywordMatchType::exact}};
    EXPECT_EQ(negatives.size(), 3u);
}

TEST(NegativeKeywordScopeTest, CaseAndIdBothMatter) {
    EXPECT_EQ(NegativeKeywordScope::campaign(7), NegativeKeywordScope::campaign(7));
    // A campaign and an ad group may carry the same number, so the kind has to take part in the
    // comparison.
    EXPECT_NE(NegativeKeywordScope::campaign(7), NegativeKeywordScope::adGroup(7));
    EXPECT_NE(NegativeKeywordScope::adGroup(7), NegativeKeywordScope::adGroup(8));
    EXPECT_EQ(NegativeKeywordScope::adGroup(8).kind, NegativeKeywordScope::Kind::adGroup);
    EXPECT_EQ(NegativeKeywordScope::adGroup(8).id, 8);
}

TEST(DraftAmounts, UnreadableAmountsCountAsZero) {
    for (const char* amount : {"abc", ""}) {
        SCOPED_TRACE(amount);
        // Reading the value of a bad amount yields zero and does not throw, so code that must tell
        // 0 from unreadable text cannot rely on value().
        EXPECT_EQ(Money(amount, "USD").value(), Decimal());
    }
    // Decimals compare by number, so the trailing zero of "2.50" makes no difference here.
    EXPECT_EQ(Money("2.50", "USD").value(), *Decimal::parse("2.5"));
}

TEST(DraftCopies, AreIndependent) {
    AdGroupDraft planned{0,
                         "Group",
                         Money("1.00", "USD"),
                         true,
                         CreationStatus::enabled,
                         std::nullopt,
                         std::nullopt,
                         AdGroupTargetingDraft{{"IPHONE", "IPAD"}}};
    AdGroupDraft sent = planned;
    // A group can be planned with campaign id 0 and get its real id in a copy; the planned draft
    // must keep its 0.
    sent.campaignId = 555;
    EXPECT_EQ(planned.campaignId, 0);
    EXPECT_NE(planned, sent);
    // Putting the id back makes the two equal again, which shows that nothing else had changed.
    sent.campaignId = 0;
    EXPECT_EQ(planned, sent);
    // The device classes are an ordered list, so the same two names swapped count as a different
    // draft.
    sent.targeting.deviceClasses = {"IPAD", "IPHONE"};
    EXPECT_NE(planned, sent);
}

}  // namespace
}  // namespace zentor
