#include "ZentorCore/drill/BidiText.h"
#include "ZentorCore/drill/CSV.h"
#include "ZentorCore/drill/CountryFormat.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <set>
#include <string>
#include <vector>

using namespace zentor;

TEST(BidiTextTest, IsolatesOnce) {
    EXPECT_EQ(BidiText::isolate(""), "");
    std::string once = BidiText::isolate("שלום");
    EXPECT_EQ(once, "\u2068שלום\u2069");
    EXPECT_EQ(BidiText::isolate(once), once);
}

TEST(CountryFormatTest, FlagsNeedExactlyTwoLetters) {
    EXPECT_EQ(CountryFormat::flag("gb"), "\U0001F1EC\U0001F1E7");
    EXPECT_EQ(CountryFormat::flag("US"), "\U0001F1FA\U0001F1F8");
    for (const char* code : {"GBR", "G1", "", "g", "É1"}) EXPECT_EQ(CountryFormat::flag(code), "") << code;
}

TEST(CountryFormatTest, NamesLabelsAndOrder) {
    EXPECT_EQ(CountryFormat::name("de", "en_US"), "Germany");
    EXPECT_EQ(CountryFormat::name("DE", "de_DE"), "Deutschland");
    // A code the locale has no name for, or one that is no region code, is shown as it is.
    EXPECT_EQ(CountryFormat::name("x-y", "en_US"), "X-Y");
    EXPECT_EQ(CountryFormat::label("fr", "en_US"), "\U0001F1EB\U0001F1F7 France");
    EXPECT_EQ(CountryFormat::label("123", "en_US"), CountryFormat::name("123", "en_US"));

    EXPECT_EQ(CountryFormat::sorted({"us", "de", "FR", "at"}, "en_US"),
              (std::vector<std::string>{"at", "FR", "de", "us"}));
    EXPECT_EQ(CountryFormat::names({"US", "DE"}, "en_US"), "Germany; United States");
}

TEST(CountryFormatTest, AnEmptyLocaleIsTheUsersLocale) {
    // Callers pass "" for the user's locale; ICU would read it as the root locale, which
    // names no country and leaves the codes.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(CountryFormat::name("DE", ""), "Deutschland");
    EXPECT_EQ(CountryFormat::summary({"FR"}, ""), "Frankreich");
    EXPECT_EQ(CountryFormat::sorted({"DE", "AT"}, ""), (std::vector<std::string>{"DE", "AT"}));
    icu::Locale::setDefault(before, status);
}

TEST(CountryFormatTest, SummaryCaptions) {
    EXPECT_EQ(CountryFormat::summary({}, "en_US"), "All countries");
    EXPECT_EQ(CountryFormat::summary({"de"}, "en_US"), "Germany");
    EXPECT_EQ(CountryFormat::summary({"de", "FR"}, "en_US"), "France, Germany");
    EXPECT_EQ(CountryFormat::summary({"de", "FR", "US"}, "en_US"), "3 countries");
}

TEST(CSVTest, FieldsDefuseFormulasAndQuote) {
    struct Case {
        CSV::Cell cell;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"a\"b", "\"a\"\"b\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"pair\r\nbreak", "\"pair\r\nbreak\""},
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+1", "'+1"},
        {"-x", "'-x"},
        {"@x", "'@x"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=1,2", "\"'=1,2\""},
        {"a=b", "a=b"},
        {CSV::number(-12.5, 2), "-12.50"},
        {CSV::number(*Decimal::parse("-3.456"), 1), "-3.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(CSV::field(c.cell), c.written) << c.cell.value;
}

TEST(CSVTest, EncodeWritesMarkHeaderAndRowsWithCRLF) {
    EXPECT_EQ(CSV::encode({"A"}, {}),
              "\xEF\xBB\xBF"
              "A\r\n");
    std::string bytes = CSV::encode({"Name", "Spend"}, {{"Brand, US", CSV::number(12.5, 2)}, {"-x"}});
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "Name,Spend\r\n\"Brand, US\",12.50\r\n'-x\r\n");
}

TEST(CSVTest, FileNameSlugs) {
    EXPECT_EQ(CSV::fileName("Fit & Fun: Pro", "Brand – US", "2025-03-01", "2025-03-07"),
              "Vantiro-Fit-Fun-Pro-Brand-US-2025-03-01_2025-03-07.csv");
    EXPECT_EQ(CSV::fileName("&&", " – ", "", ""), "Vantiro-app-app-_.csv");
    EXPECT_EQ(CSV::fileName("Café²", "Über", "a", "b"), "Vantiro-Café²-Über-a_b.csv");
}
