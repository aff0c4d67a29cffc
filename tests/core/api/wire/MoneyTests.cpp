#include "ZentorCore/api/Money.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;

TEST(Money, ReadsAmountAsWritten) {
    struct Case {
        const char* json;
        const char* amount;
        const char* currency;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"amount": 5, "currency": "USD"})", "5.0", "USD"},
             {R"({"amount": 1.25, "currency": "EUR"})", "1.25", "EUR"},
             {R"({"amount": 0.00001, "currency": "EUR"})", "1e-05", "EUR"},
             {R"({"amount": "1.50"})", "1.50", ""},
             {R"({"amount": null, "currency": "USD"})", "0", "USD"},
             {R"({"currency": 3})", "0", ""},
         }) {
        SCOPED_TRACE(c.json);
        Money money = Money::fromJson(parseJSON(c.json));
        EXPECT_EQ(money.amount, c.amount);
        EXPECT_EQ(money.currency, c.currency);
    }
}

TEST(Money, BareTextIsNotMoney) { EXPECT_THROW(Money::fromJson(parseJSON(R"("1.00")")), JSONDecodingError); }

TEST(Money, ValueTakesTheLeadingNumber) {
    struct Case {
        const char* amount;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{
             {"12.5 USD", "12.5"},
             {"abc", "0"},
             {"", "0"},
             {"1e-05", "0.00001"},
             {"2E2", "200"},
             {"-0.75", "-0.75"},
             {"3.", "3"},
             {".5", "0.5"},
             {"1e", "1"},
             {"0.1", "0.1"},
         }) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Money(c.amount, "USD").value(), *Decimal::parse(c.value));
    }
}

TEST(Money, FormatsTwoDecimalsAsTheDoubleRounds) {
    struct Case {
        const char* value;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {"3", "3.00"},
             {"2.5", "2.50"},
             {"-1.5", "-1.50"},
             {"1.005", "1.00"},
             {"0.125", "0.12"},
             {"1234567.891", "1234567.89"},
         }) {
        SCOPED_TRACE(c.value);
        Decimal value = *Decimal::parse(c.value);
        EXPECT_EQ(Money::format(value), c.text);
        EXPECT_EQ(Money(value, "USD").amount, c.text);
    }
}

TEST(Money, EqualityIsOnTheTexts) {
    EXPECT_NE(Money("1.5", "USD"), Money("1.50", "USD"));
    EXPECT_EQ(Money("1.5", "USD").value(), Money("1.50", "USD").value());
    EXPECT_EQ(std::hash<Money>()(Money("1.5", "USD")), std::hash<Money>()(Money("1.5", "USD")));
}

TEST(Money, WritesBothTextsAndReadsBack) {
    Money money("0.70", "GBP");
    Json written = money.toJson();
    EXPECT_EQ(dumpJSON(written), R"({"amount":"0.70","currency":"GBP"})");
    EXPECT_EQ(Money::fromJson(written), money);
}
