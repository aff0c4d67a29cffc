#include "ZentorCore/text/NameMasker.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace zentor;

namespace {

enum class Call { label, idLabel, bundleLabel, scrub };

struct Step {
    Call call;
    MaskKind kind;
    std::string key;  // the text for scrub, the identifier for bundleLabel
    std::optional<std::string> name;
    std::string expected;
    std::optional<std::pair<std::string, std::string>> remembered;  // new or replaced known entry
};

std::string run(NameMasker& masker, const Step& step) {
    switch (step.call) {
        case Call::label:
            return step.name ? masker.label(step.kind, step.key, *step.name) : masker.label(step.kind, step.key);
        case Call::idLabel: return masker.idLabel(step.kind, step.key);
        case Call::bundleLabel: return masker.bundleLabel(step.key);
        case Call::scrub: return masker.scrub(step.key);
    }
    return {};
}

// Takes a fresh masker through the steps; each result and each change to the remembered
// names must come out exactly as listed.
void expectSequence(const std::vector<Step>& steps) {
    NameMasker masker;
    std::map<std::string, std::string> expectedKnown;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const Step& step = steps[i];
        EXPECT_EQ(run(masker, step), step.expected);
        if (step.remembered) expectedKnown[step.remembered->first] = step.remembered->second;
        EXPECT_EQ(masker.known(), expectedKnown);
    }
}

}  // namespace

// A fresh masker taken through a sequence of calls; each result and each change to the
// remembered names must come out exactly as listed.
TEST(NameMasker, WorkedSequenceFromAFreshMasker) {
    const std::vector<Step> steps = {
        {Call::label, MaskKind::campaign, "9001", "Summer Sale US", "Campaign 1", {{"Summer Sale US", "Campaign 1"}}},
        {Call::label, MaskKind::campaign, "9002", "Brand", "Campaign 2", {{"Brand", "Campaign 2"}}},
        {Call::label, MaskKind::campaign, "9001", "Summer Sale US", "Campaign 1", std::nullopt},
        {Call::label, MaskKind::keyword, "Photo Editor", "Photo Editor", "Keyword 1", {{"Photo Editor", "Keyword 1"}}},
        {Call::label, MaskKind::keyword, "  photo editor \n", std::nullopt, "Keyword 1", std::nullopt},
        {Call::label, MaskKind::app, "987", "Photo Studio", "App A", {{"Photo Studio", "App A"}}},
        {Call::idLabel, MaskKind::app, "987", std::nullopt, "ID A", std::nullopt},
        {Call::label, MaskKind::adGroup, "7", "Ox", "Ad Group 1", std::nullopt},
        {Call::bundleLabel,
         MaskKind::bundle,
         " com.acme.Photo ",
         std::nullopt,
         "com.example.a",
         {{"com.acme.Photo", "com.example.a"}}},
        {Call::scrub, MaskKind::campaign, "Brand and summer sale us beat Photo Studio", std::nullopt,
         "Campaign 2 and Campaign 1 beat App A", std::nullopt},
    };
    expectSequence(steps);
}

// Asking again for a label gives the same placeholder, and a name labelled under another kind
// meanwhile is taken back by the label asked for last, as the first time.
TEST(NameMasker, RepeatedLabelsRememberTheLatestLabelOfEachName) {
    const std::vector<Step> steps = {
        {Call::label, MaskKind::keyword, "brand shoes", "brand shoes", "Keyword 1", {{"brand shoes", "Keyword 1"}}},
        {Call::label, MaskKind::campaign, "7", "brand shoes", "Campaign 1", {{"brand shoes", "Campaign 1"}}},
        {Call::label, MaskKind::keyword, "brand shoes", "brand shoes", "Keyword 1", {{"brand shoes", "Keyword 1"}}},
        {Call::scrub, MaskKind::campaign, "brand shoes", std::nullopt, "Keyword 1", std::nullopt},
        {Call::label, MaskKind::campaign, "7", "brand shoes", "Campaign 1", {{"brand shoes", "Campaign 1"}}},
        {Call::label, MaskKind::campaign, "7", "Renamed Sale", "Campaign 1", {{"Renamed Sale", "Campaign 1"}}},
        {Call::label, MaskKind::keyword, "other words", "other words", "Keyword 2", {{"other words", "Keyword 2"}}},
        {Call::label, MaskKind::campaign, "7", "Renamed Sale", "Campaign 1", std::nullopt},
        {Call::label, MaskKind::keyword, "brand shoes", std::nullopt, "Keyword 1", std::nullopt},
        {Call::scrub, MaskKind::campaign, "Renamed Sale and brand shoes", std::nullopt, "Campaign 1 and Campaign 1",
         std::nullopt},
    };
    expectSequence(steps);
}

namespace {

struct Named {
    MaskKind kind;
    std::string key;
    std::string name;
};

struct MaskScrubCase {
    std::string what;
    std::vector<Named> labelled;  // labelled in this order before scrubbing
    std::string text;
    std::string expected;
};

}  // namespace

TEST(NameMasker, ScrubReplacesEachNameOnceInOneLeftToRightPass) {
    const std::vector<MaskScrubCase> cases = {
        // A known name inside an inserted label must not be replaced again.
        {"short name inside an inserted label",
         {{MaskKind::campaign, "1", "Summer Sale"}, {MaskKind::keyword, "camp", "camp"}},
         "Summer Sale camp",
         "Campaign 1 Keyword 1"},
        {"name equal to a word of a label",
         {{MaskKind::campaign, "1", "Brand"}, {MaskKind::adGroup, "2", "Campaign"}},
         "Brand vs campaign",
         "Campaign 1 vs Ad Group 1"},
        {"longer name wins where both start",
         {{MaskKind::campaign, "1", "Brand"}, {MaskKind::campaign, "2", "Brand Studio"}},
         "Brand Studio and Brand",
         "Campaign 2 and Campaign 1"},
        {"leftmost match wins over a longer one starting later",
         {{MaskKind::campaign, "1", "Summer Sale"}, {MaskKind::campaign, "2", "Big Summer"}},
         "Big Summer Sale",
         "Campaign 2 Sale"},
        {"substring of a longer word", {{MaskKind::campaign, "1", "Brand"}}, "Branding", "Campaign 1ing"},
        {"letter case ignored, every occurrence",
         {{MaskKind::keyword, "photo", "Photo"}},
         "PHOTO, photo and pHoTo",
         "Keyword 1, Keyword 1 and Keyword 1"},
        {"two characters are never scrubbed", {{MaskKind::adGroup, "7", "Ox"}}, "Ox and box", "Ox and box"},
        {"name trimmed before it is remembered",
         {{MaskKind::app, "1", "  Photo Studio\t"}},
         "Try Photo Studio now",
         "Try App A now"},
        {"empty text", {{MaskKind::campaign, "1", "Brand"}}, "", ""},
        {"no known names", {{MaskKind::campaign, "1", "Ox"}}, "Brand and Ox", "Brand and Ox"},
        {"full case folding", {{MaskKind::campaign, "1", "Straße"}}, "STRASSE sale", "Campaign 1 sale"},
        {"composed and decomposed accents meet",
         {{MaskKind::campaign, "1", "Café Noir"}},
         "cafe\xCC\x81 noir!",
         "Campaign 1!"},
        {"never ends inside a character",
         {{MaskKind::campaign, "1", "Cafe"}},
         "Cafe\xCC\x81 and Cafe",
         "Cafe\xCC\x81 and Campaign 1"},
        {"text around non-ASCII names is kept",
         {{MaskKind::keyword, "über", "Über App"}},
         "Das ist ÜBER APP – gut",
         "Das ist Keyword 1 – gut"},
        {"a later label of the same name replaces the earlier one",
         {{MaskKind::campaign, "1", "Brand"}, {MaskKind::searchTerm, "brand", "Brand"}},
         "Brand",
         "Search Term 1"},
    };
    for (const MaskScrubCase& c : cases) {
        SCOPED_TRACE(c.what);
        NameMasker masker;
        for (const Named& named : c.labelled) masker.label(named.kind, named.key, named.name);
        EXPECT_EQ(masker.scrub(c.text), c.expected);
    }
}

TEST(NameMasker, KindsHaveSeparateNumbersAndKeysArePreparedPerKind) {
    NameMasker masker;
    EXPECT_EQ(masker.number(MaskKind::campaign, "Brand"), 1);
    EXPECT_EQ(masker.number(MaskKind::adGroup, "Brand"), 1);
    EXPECT_EQ(masker.number(MaskKind::campaign, "Other"), 2);

    // Keywords and search terms ignore case and surrounding white space.
    EXPECT_EQ(masker.number(MaskKind::keyword, "Photo Editor"), 1);
    EXPECT_EQ(masker.number(MaskKind::keyword, "\u00A0PHOTO editor\n"), 1);
    EXPECT_EQ(masker.number(MaskKind::searchTerm, "ÉCOLE"), 1);
    EXPECT_EQ(masker.number(MaskKind::searchTerm, "école "), 1);
    // Every other kind keeps the case but ignores surrounding white space.
    EXPECT_EQ(masker.number(MaskKind::campaign, " Brand\t"), 1);
    EXPECT_EQ(masker.number(MaskKind::campaign, "BRAND"), 3);
    // An empty key is a key like any other.
    EXPECT_EQ(masker.number(MaskKind::campaign, ""), 4);
    EXPECT_EQ(masker.number(MaskKind::campaign, "  "), 4);
    EXPECT_EQ(masker.numbers().size(), 7u);
}

TEST(NameMasker, StorageKeyHoldsKindAndDigestPrefixOnly) {
    // SHA-256 of "abc" begins ba7816bf8f01cfea4141.
    EXPECT_EQ(NameMasker::storageKey(MaskKind::campaign, " abc\n"), "campaign|ba7816bf8f01cfea4141");
    EXPECT_EQ(NameMasker::storageKey(MaskKind::keyword, "ABC"), "keyword|ba7816bf8f01cfea4141");
    EXPECT_EQ(NameMasker::storageKey(MaskKind::rcApp, "abc"), "rcApp|ba7816bf8f01cfea4141");
    EXPECT_NE(NameMasker::storageKey(MaskKind::rcApp, "ABC"), "rcApp|ba7816bf8f01cfea4141");  // case kept

    NameMasker masker;
    masker.label(MaskKind::campaign, "abc", "Secret Campaign");
    ASSERT_EQ(masker.numbers().size(), 1u);
    EXPECT_EQ(masker.numbers().begin()->first, "campaign|ba7816bf8f01cfea4141");
    EXPECT_EQ(masker.numbers().begin()->second, 1);
}

TEST(NameMasker, StoredTableContinuesEachKindAfterItsHighestNumber) {
    const NameMasker::NumberTable stored = {
        {NameMasker::storageKey(MaskKind::campaign, "9001"), 1},
        {NameMasker::storageKey(MaskKind::campaign, "9005"), 5},
        {"|" + NameMasker::storageKey(MaskKind::app, "42"), 2},  // leading bars are skipped
        {"nokind|0123456789abcdef0123", 40},
    };
    NameMasker masker(stored);
    EXPECT_EQ(masker.number(MaskKind::campaign, "9005"), 5);
    EXPECT_EQ(masker.number(MaskKind::campaign, "9001"), 1);
    EXPECT_EQ(masker.number(MaskKind::campaign, "new"), 6);  // 2 to 4 are never handed out
    EXPECT_EQ(masker.number(MaskKind::app, "other"), 3);
    EXPECT_EQ(masker.number(MaskKind::keyword, "first"), 1);
    EXPECT_EQ(masker.numbers().at("nokind|0123456789abcdef0123"), 40);  // kept all the same
}

TEST(NameMasker, TableWithOnlyUnknownKindsNumbersEveryKindFromOne) {
    NameMasker masker({{"Campaign|0123456789abcdef0123", 9}, {"", 3}, {"||", 4}});
    for (MaskKind kind : allMaskKinds) {
        SCOPED_TRACE(rawValue(kind));
        EXPECT_EQ(masker.number(kind, "x"), 1);
    }
    EXPECT_EQ(masker.numbers().size(), 13u);
}

TEST(NameMasker, NumbersSurviveARoundTripThroughTheTable) {
    NameMasker first;
    first.registerKeys(MaskKind::account, {"300", "100", "200"});
    first.number(MaskKind::keyword, "Photo");
    first.label(MaskKind::app, "987", "Photo Studio");

    NameMasker second(first.numbers());
    EXPECT_EQ(second.number(MaskKind::account, "200"), 3);
    EXPECT_EQ(second.number(MaskKind::account, "300"), 1);
    EXPECT_EQ(second.number(MaskKind::keyword, "  photo"), 1);
    EXPECT_EQ(second.label(MaskKind::app, "987"), "App A");
    EXPECT_EQ(second.number(MaskKind::account, "400"), 4);
    // Only labels asked for with a name in this run are scrubbed.
    EXPECT_EQ(second.scrub("Photo Studio"), "Photo Studio");
}

TEST(NameMasker, LettersAreBijectiveBase26) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-3, "A"},  {0, "A"},   {1, "A"},   {2, "B"},    {26, "Z"},    {27, "AA"},
        {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"},
    };
    for (const auto& [n, expected] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NameMasker::letters(n), expected);
    }
}

TEST(NameMasker, KindsTitlesAndNumberForms) {
    struct KindCase {
        MaskKind kind;
        std::string raw;
        std::string titleOf28;
    };
    const std::vector<KindCase> cases = {
        {MaskKind::campaign, "campaign", "Campaign 28"},
        {MaskKind::adGroup, "adGroup", "Ad Group 28"},
        {MaskKind::keyword, "keyword", "Keyword 28"},
        {MaskKind::searchTerm, "searchTerm", "Search Term 28"},
        {MaskKind::app, "app", "App AB"},
        {MaskKind::competitor, "competitor", "Competitor AB"},
        {MaskKind::account, "account", "Account 28"},
        {MaskKind::project, "project", "Project 28"},
        {MaskKind::rcApp, "rcApp", "RC App AB"},
        {MaskKind::bundle, "bundle", "Bundle AB"},
    };
    ASSERT_EQ(cases.size(), allMaskKinds.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(allMaskKinds[i], cases[i].kind);  // declaration order
        EXPECT_EQ(rawValue(cases[i].kind), cases[i].raw);
        EXPECT_EQ(maskKindFromRawValue(cases[i].raw), cases[i].kind);
        EXPECT_EQ(NameMasker::title(cases[i].kind, 28), cases[i].titleOf28);
    }
    EXPECT_FALSE(maskKindFromRawValue("Campaign"));
    EXPECT_FALSE(maskKindFromRawValue("adgroup"));
    EXPECT_FALSE(maskKindFromRawValue(""));
}

TEST(NameMasker, IdLabelsShareTheLabelNumbersAndRememberNothing) {
    NameMasker masker;
    EXPECT_EQ(masker.label(MaskKind::app, "111", "First App"), "App A");
    EXPECT_EQ(masker.idLabel(MaskKind::app, "222"), "ID B");
    EXPECT_EQ(masker.label(MaskKind::app, "222", "Second App"), "App B");
    EXPECT_EQ(masker.idLabel(MaskKind::campaign, "9"), "ID 1");
    EXPECT_EQ(masker.known().size(), 2u);
}

TEST(NameMasker, BundleLabelsIgnoreCaseAndAreScrubbed) {
    NameMasker masker;
    EXPECT_EQ(masker.bundleLabel("com.Acme.Photo"), "com.example.a");
    EXPECT_EQ(masker.bundleLabel("  COM.ACME.PHOTO"), "com.example.a");
    EXPECT_EQ(masker.bundleLabel("io.x"), "com.example.b");
    for (int i = 3; i <= 27; ++i) masker.bundleLabel("org.b" + std::to_string(i));
    EXPECT_EQ(masker.bundleLabel("org.b27"), "com.example.aa");
    EXPECT_EQ(masker.bundleLabel("ab"), "com.example.ab");
    // The last spelling is the one remembered, but scrubbing ignores case anyway.
    EXPECT_EQ(masker.scrub("crash in com.acme.photo and io.x; ab"), "crash in com.example.a and com.example.b; ab");
}

TEST(NameMasker, SortKeyPadsDigitRunsToEightCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Campaign 2", "campaign 00000002"},
        {"Campaign 10", "campaign 00000010"},
        {"1", "00000001"},
        {"123456789", "123456789"},
        {"12345678", "12345678"},
        {"App B", "app b"},
        {"a1b22c", "a00000001b00000022c"},
        {"Ad Group 3 (copy 12)", "ad group 00000003 (copy 00000012)"},
        {"Kampagne \xD9\xA3", "kampagne 0000000\xD9\xA3"},  // Arabic-Indic three is a number
        {"ÄPFEL 7", "äpfel 00000007"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NameMasker::sortKey(text), expected);
    }
    EXPECT_LT(NameMasker::sortKey("Campaign 2"), NameMasker::sortKey("Campaign 10"));
}

TEST(NameMasker, EqualityCoversNumbersAndRememberedNames) {
    NameMasker a;
    NameMasker b;
    a.label(MaskKind::campaign, "1", "Brand");
    b.label(MaskKind::campaign, "1", "Brand");
    EXPECT_EQ(a, b);
    b.label(MaskKind::campaign, "1", "Brand Two");
    EXPECT_FALSE(a == b);  // same numbers, another remembered name
    NameMasker c;
    c.label(MaskKind::campaign, "2", "Brand");
    EXPECT_FALSE(a == c);
}
