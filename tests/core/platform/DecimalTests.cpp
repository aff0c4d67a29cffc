/*
 * Feeds decimal numbers written as text through one operation at a time and compares the outcome
 * with expected text, so the checks themselves do no binary floating-point rounding except where
 * doubles are the subject. Reading and writing text comes first because the comparison, arithmetic
 * and rounding tables after it build their operands with dec and mostly judge results with
 * toString or toFixed. Most tests walk a table of cases, and SCOPED_TRACE names the row that
 * failed. One precision rule runs through the tables: a value of up to 38 significant digits stays
 * exact, and a longer one is rounded half to even to 34 digits.
 */
#include "ZentorCore/platform/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace zentor {
namespace {

using Mode = Decimal::RoundingMode;

// Reads test input that is expected to be valid. A bad text is recorded as a failure and zero is
// returned, so the test carries on; the ASSERT macros cannot be used here because they return
// without a value.
Decimal dec(const std::string& text) {
    const auto value = Decimal::parse(text);
    if (!value) {
        ADD_FAILURE() << "test input does not parse: " << text;
        return Decimal{};
    }
    return *value;
}

// Gives the mode a readable name in failure traces. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a newly added mode; the last return only serves
// values outside the enumeration.
const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::plain: return "plain";
        case Mode::down: return "down";
        case Mode::up: return "up";
        case Mode::bankers: return "bankers";
    }
    return "?";
}

// ---- text in and out ----

TEST(DecimalParse, AcceptsStrictPosixText) {
    // The expected text is the canonical form: no plus sign, no needless leading zeros, no
    // trailing zeros after the point, at least one digit before it, and no minus sign on zero.
    struct Case {
        std::string text;
        std::string expected;
    };
    // Only significant digits count towards the limit. The last two rows are far longer than 38
    // characters but reduce to 1.5 and 1, and the single digit 1 some fifty places after the point
    // survives unchanged. Zeros that carry magnitude stay, as in 100.
    const std::vector<Case> cases = {
        {"0", "0"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"+1", "1"},
        {"1.50", "1.5"},
        {"5.", "5"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"007.0100", "7.01"},
        {"100", "100"},
        {"-123.456", "-123.456"},
        {"0.000001", "0.000001"},
        // Up to 38 significant digits are kept exactly, wherever the point is.
        {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
        {"-1234567890123456789.0123456789012345678", "-1234567890123456789.0123456789012345678"},
        {"0.00000000000000000000000000000000000000000000000001",
         "0.00000000000000000000000000000000000000000000000001"},
        {"0000000000000000000000000000000000000000000000001.5", "1.5"},
        {"1.000000000000000000000000000000000000000000000000000", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Decimal::parse(c.text);
        // Stops the test here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString(), c.expected);
    }
}

// The whole text has to be a plain number, and anything else gives an empty optional. Exponents,
// blanks, group separators and non-ASCII digits are refused even though other number readers may
// take some of them.
TEST(DecimalParse, RejectsAnythingElse) {
    // The minus sign U+2212 and the 1 after it are separate literals because a hex escape takes in
    // every hex digit that follows, so the 1 would become part of it. The last entry passes its
    // length explicitly: without it the string would end at the NUL and be a valid "1".
    const std::vector<std::string> cases = {
        "",
        "1e3",
        "1E3",
        "12abc",
        "1,5",
        "1 000",
        " 1",
        "1 ",
        "-",
        "+",
        ".",
        "-.",
        "1.2.3",
        "--1",
        "+-1",
        "0x10",
        "inf",
        "nan",
        "1_000",
        "\xe2\x88\x92"
        "1" /* U+2212 minus */,
        "\xd9\xa1" /* Arabic one */,
        std::string("1\0", 2),
    };
    for (const auto& text : cases) {
        // The quotes make leading and trailing blanks visible in the failure output.
        SCOPED_TRACE("'" + text + "'");
        EXPECT_FALSE(Decimal::parse(text).has_value());
    }
}

// In the first row the 34 digits kept end in 1234 and the rest is 56789, which is more than half,
// so the result ends in 1235 and five zeros. In the second row the rest is 49999 and the digits
// kept stay as they are.
TEST(DecimalParse, TextBeyond38DigitsRoundsHalfEvenTo34) {
    // The last digit is even on purpose. An exact half after it would stay at 4, so the row whose
    // tail is a 5, many zeros and a 1 reaches 5 only if the far 1 is still taken into account.
    const std::string digits34 = "0.1234567890123456789012345678901234";
    struct Case {
        std::string text;
        std::string expected;
    };
    // In the last row every digit is a nine, so rounding up carries through the whole number and
    // gives 1 followed by 40 zeros, one digit more before the point than the input had.
    const std::vector<Case> cases = {
        // 39 digits: the 35th digit and what follows decide.
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123500000"},
        {"123456789012345678901234567890123449999", "123456789012345678901234567890123400000"},
        // Just below half, just above half, with the deciding digit far past the 40th.
        {digits34 + "4999999999999999999999", digits34},
        {digits34 + "5000000000000000000001", "0.1234567890123456789012345678901235"},
        {"-" + digits34 + "5000000000000000000001", "-0.1234567890123456789012345678901235"},
        // Rounding up carries into a new leading digit.
        {"9999999999999999999999999999999999999999.9", "10000000000000000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Decimal::parse(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString(), c.expected);
    }
}

// These values come from integers, negation, abs and arithmetic instead of straight from the
// parser, and have to end up in the same canonical text.
TEST(DecimalText, ToStringFromIntegersAndNegation) {
    struct Case {
        Decimal value;
        std::string expected;
    };
    // The smallest 64-bit integer is the edge case here: its magnitude, 9223372036854775808, does
    // not fit the signed type, so it cannot be made positive there before its digits are written.
    // Negated zero has to print without a sign.
    const std::vector<Case> cases = {
        {Decimal{}, "0"},
        {Decimal(0), "0"},
        {Decimal(100), "100"},
        {Decimal(-2500), "-2500"},
        {Decimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Decimal(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {-dec("0"), "0"},
        {-dec("0.25"), "-0.25"},
        {dec("-0.25").abs(), "0.25"},
        {dec("3").abs(), "3"},
        {Decimal(-25) / Decimal(100), "-0.25"},
        {dec("1.10") * Decimal(10), "11"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The case number is part of the trace because several rows expect the same text "0".
        SCOPED_TRACE(cases[i].expected + " (case " + std::to_string(i) + ")");
        EXPECT_EQ(cases[i].value.toString(), cases[i].expected);
    }
}

TEST(DecimalText, DoubleDoesNotConvertImplicitly) {
    // A double would otherwise truncate to an integer on its way in.
    static_assert(!std::is_convertible_v<double, Decimal>);
    // This rules out explicit construction as well, so Decimal(0.5) does not compile. Doubles come
    // in through fromDouble, which can answer with an empty optional.
    static_assert(!std::is_constructible_v<Decimal, double>);
    // Integers keep the implicit conversion; the copy initialization of five below depends on it.
    static_assert(std::is_convertible_v<int, Decimal>);
    const Decimal five = 5;
    EXPECT_EQ(five.toString(), "5");
}

// ---- comparison ----

TEST(DecimalCompare, EqualityIsByValue) {
    struct Case {
        Decimal a;
        Decimal b;
        bool equal;
    };
    // Trailing zeros and the sign of zero must not matter, while 1.01 against 1.1 and 100 against
    // 10 must not be confused by their similar digits. The last row differs from 1 only in its
    // final digit, which is still within the exact range.
    const std::vector<Case> cases = {
        {dec("1.0"), dec("1.00"), true},
        {dec("-0"), dec("0"), true},
        {dec("-0.0"), Decimal{}, true},
        {dec("100.000"), Decimal(100), true},
        {dec("0.10"), dec(".1"), true},
        {dec("1.01"), dec("1.1"), false},
        {dec("100"), dec("10"), false},
        {dec("-1"), dec("1"), false},
        {dec("1.0000000000000000000000000000000000001"), dec("1"), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
        // Equality is tried both ways round and then against the three-way comparison, because the
        // two operators can disagree if one of them is changed alone.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ((c.a <=> c.b) == 0, c.equal);
    }
}

TEST(DecimalCompare, OrdersNegativesZeroAndScales) {
    // Strictly ascending.
    const std::vector<Decimal> ascending = {
        dec("-12345678901234567890123456789012345678"),
        dec("-100"),
        dec("-99.99"),
        dec("-1.5"),
        dec("-1.25"),
        dec("-0.001"),
        dec("0"),
        dec("0.00000000000000000000000000000000000000001"),
        dec("0.001"),
        dec("0.01"),
        dec("1"),
        dec("1.0000000000000000000000000000000000001"),
        dec("9.99"),
        dec("10"),
        dec("12345678901234567890123456789012345678"),
        dec("100000000000000000000000000000000000000000000"),
    };
    // Compares each value with every value in the list, itself included, so the position in the
    // list alone gives the expected answer. Neighbours such as 9.99 and 10, or -100 and -99.99,
    // have different scales: comparing their digits without the point, 999 against 10, would give
    // the wrong order.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE(ascending[i].toString() + " vs " + ascending[j].toString());
            const auto expected = i < j ? std::strong_ordering::less
                                        : (i == j ? std::strong_ordering::equal : std::strong_ordering::greater);
            EXPECT_EQ(ascending[i] <=> ascending[j], expected);
            // The less-than operator is checked as well, since it is what sorting and ordered
            // containers use by default.
            EXPECT_EQ(ascending[i] < ascending[j], i < j);
        }
    }
}

// ---- arithmetic ----

enum class Op { add, subtract, multiply, divide };

TEST(DecimalArithmetic, ResultsTable) {
    // Operands stay as text so that the trace shows them as written, and so that dec reports an
    // unreadable one under the trace of its own row.
    struct Case {
        std::string a;
        Op op;
        std::string b;
        std::string expected;
    };
    // The square of the 34-digit operand below has 67 digits before the point. Rounding keeps 34
    // of them, and these 33 zeros hold the places of the rest.
    const std::string zeros33(33, '0');
    // The rows with 1000000000000000000000000000000000.5 sit exactly halfway between two 34-digit
    // numbers. Adding 0 leaves 35 digits, which fit and stay exact. Adding a tiny amount makes the
    // sum too long, so it is rounded, and being just above half it ends in 1; subtracting the same
    // amount puts it just below half and it ends in 0. An implementation that dropped the tiny
    // operand as too small to matter would fail these rows.
    const std::vector<Case> cases = {
        {"0.1", Op::add, "0.2", "0.3"},
        {"1", Op::subtract, "0.01", "0.99"},
        {"-5", Op::add, "5", "0"},
        {"0.5", Op::subtract, "1.25", "-0.75"},
        {"-1.5", Op::subtract, "-1.5", "0"},
        {"1.5", Op::multiply, "-2", "-3"},
        {"-0.1", Op::multiply, "-0.1", "0.01"},
        {"0", Op::multiply, "-7", "0"},
        {"1", Op::divide, "4", "0.25"},
        {"-7", Op::divide, "2", "-3.5"},
        {"100", Op::divide, "0.01", "10000"},
        {"1", Op::divide, "8000", "0.000125"},
        {"0", Op::divide, "-3", "0"},
        // Non-terminating quotients: 34 significant digits, half to even on the 35th.
        {"1", Op::divide, "3", "0.3333333333333333333333333333333333"},
        {"2", Op::divide, "3", "0.6666666666666666666666666666666667"},
        {"-2", Op::divide, "3", "-0.6666666666666666666666666666666667"},
        {"10", Op::divide, "7", "1.428571428571428571428571428571429"},
        {"1", Op::divide, "0.0003", "3333.333333333333333333333333333333"},
        // Terminating quotients of up to 38 digits stay exact (2^-54); longer ones round (2^-55).
        {"1", Op::divide, "18014398509481984", "0.000000000000000055511151231257827021181583404541015625"},
        {"1", Op::divide, "36028797018963968", "0.00000000000000002775557561562891351059079170227051"},
        {"99999999999999999999999999999999999999", Op::divide, "3", "33333333333333333333333333333333333333"},
        // Divisors on both sides of 64 bits: the largest that fits, and wider ones.
        {"12.34", Op::divide, "18446744073709551615", "0.0000000000000000006689527404235562358188623788596216"},
        {"5", Op::divide, "18446744073709551617", "0.0000000000000000002710505431213761084871695208322068"},
        {"98765432109876543210.5", Op::divide, "36893488147419103232", "2.677042401499943650417076730640975"},
        {"1", Op::divide, "123456789012345678901234567890",
         "0.000000000000000000000000000008100000072900000663390006036857155"},
        // Near 34 digits and beyond: exact while the result fits 38 digits.
        {"9999999999999999999999999999999999", Op::add, "1", "10000000000000000000000000000000000"},
        {"0.9999999999999999999999999999999999", Op::add, "0.0000000000000000000000000000000001", "1"},
        {"99999999999999999999", Op::multiply, "999999999999999999", "99999999999999999899000000000000000001"},
        // Products of more than 38 digits round to 34.
        {"1234567890123456789012345678901234", Op::multiply, "1234567890123456789012345678901234",
         "1524157875323883675049535156256667" + zeros33},
        {"-98765432109876543210.987654321", Op::multiply, "0.00012345678901234567890123",
         "-12193263113702179.52261805212373261"},
        {"12345678901234567890123456789012345678", Op::multiply, "12345678901234567890123456789012345678",
         "1524157875323883675049535156256668" + std::string(41, '0')},
        // Sums far apart in scale: the small one only nudges the rounding.
        {"1000000000000000000000000000000", Op::add, "0.000000000000000000000000000001",
         "1000000000000000000000000000000"},
        {"1000000000000000000000000000000000.5", Op::add, "0", "1000000000000000000000000000000000.5"},
        {"1000000000000000000000000000000000.5", Op::add, "0.000000000000000000000000000001",
         "1000000000000000000000000000000001"},
        {"1000000000000000000000000000000000.5", Op::subtract, "0.000000000000000000000000000001",
         "1000000000000000000000000000000000"},
        {"1000000000000000000000000000000000.5", Op::add, "0." + std::string(59, '0') + "1",
         "1000000000000000000000000000000001"},
        {"1000000000000000000000000000000000.5", Op::subtract, "0." + std::string(59, '0') + "1",
         "1000000000000000000000000000000000"},
        {"-1000000000000000000000000000000000.5", Op::add, "0." + std::string(59, '0') + "1",
         "-1000000000000000000000000000000000"},
        {"0." + std::string(59, '0') + "1", Op::subtract, "1000000000000000000000000000000000.5",
         "-1000000000000000000000000000000000"},
        {"12345678901234567890123456789012345678", Op::add, "0." + std::string(45, '0') + "1",
         "12345678901234567890123456789012350000"},
        {"1" + std::string(40, '0'), Op::subtract, "0." + std::string(39, '0') + "1", "1" + std::string(40, '0')},
    };
    for (const auto& c : cases) {
        const char* symbol = c.op == Op::add        ? " + "
                             : c.op == Op::subtract ? " - "
                             : c.op == Op::multiply ? " * "
                                                    : " / ";
        // Set before the operands are parsed, so a failure inside dec is also tied to this row.
        SCOPED_TRACE(c.a + symbol + c.b);
        const Decimal a = dec(c.a);
        const Decimal b = dec(c.b);
        Decimal result;
        switch (c.op) {
            case Op::add: result = a + b; break;
            case Op::subtract: result = a - b; break;
            case Op::multiply: result = a * b; break;
            case Op::divide: result = a / b; break;
        }
        EXPECT_EQ(result.toString(), c.expected);
        // Text alone would not show whether a computed value equals the same number read from
        // text, so equality is checked too. The expected texts are all short enough, or end in
        // enough zeros, to be read back exactly.
        EXPECT_EQ(result, dec(c.expected));
    }
}

// Ten steps of 0.1 have to give exactly 1, where the same sum in doubles ends just below it.
// Taking 0.35 away then leaves exactly 0.65.
TEST(DecimalArithmetic, CompoundAssignment) {
    Decimal total;
    for (int i = 0; i < 10; ++i) {
        total += dec("0.1");
    }
    EXPECT_EQ(total, Decimal(1));
    total -= dec("0.35");
    EXPECT_EQ(total.toString(), "0.65");
}

// Zero divided by zero throws just like one divided by zero, and a divisor written as -0.00 counts
// as zero. The casts discard the quotient, since only the exception matters.
TEST(DecimalArithmetic, ZeroDivisorThrows) {
    EXPECT_THROW(static_cast<void>(Decimal(1) / Decimal{}), std::domain_error);
    EXPECT_THROW(static_cast<void>(Decimal{} / dec("-0.00")), std::domain_error);
}

TEST(DecimalArithmetic, ExponentOutOfRangeThrowsInsteadOfWrapping) {
    // Dereferenced without a check because 1e300 is finite, and fromDouble comes back empty for
    // non-finite input.
    Decimal value = *Decimal::fromDouble(1e300);
    EXPECT_THROW(
        {
            for (int i = 0; i < 40; ++i) {
                // Each squaring doubles the exponent: 300, 600, 1200 and so on, which would be
                // about 3.3e14 after 40 rounds. The digits do not grow, so it is the exponent that
                // has to trigger the overflow error before the loop ends.
                value = value * value;
            }
        },
        std::overflow_error);
}

// ---- rounding ----

TEST(DecimalRounding, ModesTable) {
    // The modes work on the magnitude, so a negative value mirrors its positive one. For 2.5 at 0
    // places, plain goes away from zero to 3, down goes towards zero to 2, up goes to 3 and
    // bankers picks the even 2; for -2.5 the results are -3, -2, -3 and -2.
    struct Case {
        std::string value;
        int places;
        Mode mode;
        std::string expected;
    };
    // The up mode moves on any remainder, however small: 2.41 becomes 2.5, and a 1 in the
    // hundredth decimal place becomes 1. A value that already fits the places is left alone, so 7
    // stays 7. Negative places round before the point: at -2, bankers takes 1250 to 1200 because
    // 12 is even, and 1350 to 1400 because 13 is odd.
    const std::vector<Case> cases = {
        {"2.5", 0, Mode::plain, "3"},
        {"2.5", 0, Mode::down, "2"},
        {"2.5", 0, Mode::up, "3"},
        {"2.5", 0, Mode::bankers, "2"},
        {"3.5", 0, Mode::bankers, "4"},
        {"-2.5", 0, Mode::plain, "-3"},
        {"-2.5", 0, Mode::down, "-2"},
        {"-2.5", 0, Mode::up, "-3"},
        {"-2.5", 0, Mode::bankers, "-2"},
        {"2.45", 1, Mode::plain, "2.5"},
        {"2.45", 1, Mode::down, "2.4"},
        {"2.45", 1, Mode::up, "2.5"},
        {"2.45", 1, Mode::bankers, "2.4"},
        {"2.4500001", 1, Mode::bankers, "2.5"},
        {"2.44", 1, Mode::plain, "2.4"},
        {"2.41", 1, Mode::up, "2.5"},
        {"1.005", 2, Mode::plain, "1.01"},
        {"1.005", 2, Mode::down, "1"},
        {"1.005", 2, Mode::up, "1.01"},
        {"1.005", 2, Mode::bankers, "1"},
        {"-1.005", 2, Mode::plain, "-1.01"},
        {"-1.005", 2, Mode::down, "-1"},
        {"-1.005", 2, Mode::up, "-1.01"},
        {"-1.005", 2, Mode::bankers, "-1"},
        {"2.675", 2, Mode::plain, "2.68"},
        {"9.995", 2, Mode::plain, "10"},
        {"-9.999", 2, Mode::down, "-9.99"},
        {"1.2", 5, Mode::up, "1.2"},
        {"7", 2, Mode::up, "7"},
        {"0.001", 2, Mode::up, "0.01"},
        {"0.001", 2, Mode::plain, "0"},
        {"-0.001", 2, Mode::plain, "0"},
        {"-0.001", 2, Mode::up, "-0.01"},
        {"0.123456789012345678901234567890123", 30, Mode::plain, "0.12345678901234567890123456789"},
        {"0.123456789012345678901234567890523", 30, Mode::bankers, "0.123456789012345678901234567891"},
        {"0." + std::string(39, '0') + "1", 0, Mode::up, "1"},
        {"0." + std::string(99, '0') + "1", 0, Mode::up, "1"},
        {"-0." + std::string(99, '0') + "1", 0, Mode::up, "-1"},
        {"0." + std::string(99, '0') + "1", 0, Mode::plain, "0"},
        {"1234.5", -2, Mode::plain, "1200"},
        {"1250", -2, Mode::bankers, "1200"},
        {"1350", -2, Mode::bankers, "1400"},
        {"1250", -2, Mode::plain, "1300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + " to " + std::to_string(c.places) + " places, " + modeName(c.mode));
        // The row values have at most 38 significant digits, so parsing keeps them exact and the
        // rounding seen here is the only one.
        const Decimal result = dec(c.value).rounded(c.places, c.mode);
        EXPECT_EQ(result.toString(), c.expected);
        // The sign is checked separately so that a value rounded to nothing, such as -0.001 at 2
        // places, does not remain a negative zero.
        EXPECT_EQ(result.isNegative(), c.expected.front() == '-');
    }
}

// Unlike toString, toFixed writes as many decimals as asked for, so 12 at 3 places is 12.000.
TEST(DecimalText, ToFixedTable) {
    struct Case {
        std::string value;
        int places;
        Mode mode;
        std::string expected;
    };
    // Rounding comes before the sign is decided: -0.004 rounds up to -0.01 and keeps its minus,
    // while -0.001 in plain mode becomes 0.00 without one. Negative places round to hundreds and
    // write no point. In the last row the padding zeros take the text to 43 digits, and the
    // 38-digit limit must not cut in.
    const std::vector<Case> cases = {
        {"1.5", 2, Mode::plain, "1.50"},
        {"0", 2, Mode::plain, "0.00"},
        {"-0.001", 2, Mode::plain, "0.00"},
        {"-0.004", 2, Mode::up, "-0.01"},
        {"-0.005", 2, Mode::plain, "-0.01"},
        {"-0.005", 2, Mode::bankers, "0.00"},
        {"-0.4", 0, Mode::plain, "0"},
        {"123.456", 0, Mode::plain, "123"},
        {"0.5", 0, Mode::plain, "1"},
        {"0.05", 1, Mode::plain, "0.1"},
        {"12", 3, Mode::plain, "12.000"},
        {"-7.1", 1, Mode::plain, "-7.1"},
        {"0.000123", 6, Mode::plain, "0.000123"},
        {"0.000123", 4, Mode::plain, "0.0001"},
        {"-0.000123", 8, Mode::plain, "-0.00012300"},
        {"99.999", 2, Mode::plain, "100.00"},
        {"1234.5", -2, Mode::plain, "1200"},
        {"1" + std::string(40, '0'), 2, Mode::plain, "1" + std::string(40, '0') + ".00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + " to " + std::to_string(c.places) + " places, " + modeName(c.mode));
        EXPECT_EQ(dec(c.value).toFixed(c.places, c.mode), c.expected);
    }
    // Half away from zero unless told otherwise.
    EXPECT_EQ(dec("2.345").toFixed(2), "2.35");
    // A default of bankers would give -2.34 here, because 4 is even.
    EXPECT_EQ(dec("-2.345").toFixed(2), "-2.35");
}

// ---- doubles ----

TEST(DecimalDouble, FromDoubleUsesShortestRoundTripText) {
    struct Case {
        double value;
        std::string expected;
    };
    // The shortest text that reads back as the same double is used, not the double's full binary
    // value, so 0.1 gives 0.1. The error of a calculation stays visible: 0.1 + 0.2 gives
    // 0.30000000000000004. The largest double has 17 digits and 292 zeros, and the smallest
    // positive one is a single 5 in the 324th decimal place.
    const std::vector<Case> cases = {
        {0.1, "0.1"},
        {1e-05, "0.00001"},
        {1.25, "1.25"},
        {5.0, "5"},
        {0.0, "0"},
        {-0.0, "0"},
        {-2.5e-7, "-0.00000025"},
        {123456.789, "123456.789"},
        {1e21, "1000000000000000000000"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::max(), "17976931348623157" + std::string(292, '0')},
        {std::numeric_limits<double>::denorm_min(), "0." + std::string(323, '0') + "5"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters because the texts of the extreme values run to more than 300.
        SCOPED_TRACE(c.expected.substr(0, 40));
        const auto value = Decimal::fromDouble(c.value);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString(), c.expected);
    }
}

// NaN and the infinities have no decimal value, so the answer is an empty optional instead of zero
// or an exception.
TEST(DecimalDouble, FromDoubleRejectsNonFinite) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(Decimal::fromDouble(value).has_value());
    }
}

TEST(DecimalDouble, ToDoubleRoundTrips) {
    for (const double value : {0.1, 1e-05, 1.25, -3.75, 5.0, 1e300, -1e-300, 123456.789, 0.1 + 0.2,
                               std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(value);
        const auto decimal = Decimal::fromDouble(value);
        ASSERT_TRUE(decimal.has_value());
        // Compared without a tolerance: the shortest round-trip text belongs to exactly one
        // double, so converting back has to give that very value, even at both ends of the range.
        EXPECT_EQ(decimal->toDouble(), value);
    }
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(dec("-2.5").toDouble(), -2.5);
    // The quotient is cut to 34 digits, far more than the roughly 17 a double needs, so it still
    // lands on the same double as 1.0 / 3.0.
    EXPECT_EQ((Decimal(1) / Decimal(3)).toDouble(), 1.0 / 3.0);
    EXPECT_EQ(Decimal{}.toDouble(), 0.0);
}

// The edges come from what a double holds exactly. Every integer up to 2^53 = 9007199254740992
// fits, so 9007199254740991 is exact, while 9007199254740993 lies halfway between two doubles and
// has to be rounded. Powers of ten are exact up to 10^22, which is why rows with 22 and with 23
// zeros stand side by side.
TEST(DecimalDouble, ToDoubleIsTheNearestDoubleToTheExactValue) {
    // Small coefficients and powers take a shorter way than reading the text; both must agree
    // with the correctly rounded reading, at and around the edges of that way.
    const std::vector<std::string> texts = {"123.45",
                                            "-0.07",
                                            "9007199254740991",
                                            "9007199254740993",
                                            "-9007199254740991",
                                            "0.9007199254740991",
                                            "4.35",
                                            "0.3",
                                            "8.675309",
                                            "1234567.8901234",
                                            "0.0000000000000000000001",
                                            "0.00000000000000000000001",
                                            "12345678901234567890123",
                                            "1" + std::string(22, '0'),
                                            "1" + std::string(23, '0'),
                                            "0." + std::string(21, '0') + "9",
                                            "0." + std::string(22, '0') + "9"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::optional<Decimal> decimal = Decimal::parse(text);
        ASSERT_TRUE(decimal.has_value());
        // strtod reads the same text without going through Decimal, which makes it an independent
        // reference, and the results have to be equal to the last bit.
        EXPECT_EQ(decimal->toDouble(), std::strtod(text.c_str(), nullptr));
    }
    // Cents and other short fractions, as spend and bids are.
    for (std::int64_t cents = -100000; cents <= 100000; cents += 7) {
        // The step of 7 shares no factor with 10, so the cents run through all final digits
        // without testing every amount.
        for (const int places : {1, 2, 3, 6, 9}) {
            // The exponent form is meant for strtod alone, as Decimal::parse refuses it; the
            // decimal value is therefore made by division.
            const std::string text = Decimal(cents).toFixed(0) + "e-" + std::to_string(places);
            // The cast is needed because pow returns a double, which cannot construct a Decimal.
            // Dividing a short integer by a power of ten only moves the point, so the quotient is
            // exact.
            const Decimal value = Decimal(cents) / Decimal(std::int64_t(std::pow(10, places)));
            // Stops at the first mismatch, as a systematic error would otherwise be reported for
            // many thousands of combinations.
            ASSERT_EQ(value.toDouble(), std::strtod(text.c_str(), nullptr)) << text;
        }
    }
}

// 10^400 is above the largest double, about 1.8e308, and becomes an infinity with the sign kept.
// 10^-401 is below the smallest positive double and becomes zero. Neither case throws.
TEST(DecimalDouble, ToDoubleBeyondDoubleRange) {
    const Decimal huge = dec("1" + std::string(400, '0'));
    EXPECT_EQ(huge.toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((-huge).toDouble(), -std::numeric_limits<double>::infinity());
    const double tiny = dec("0." + std::string(400, '0') + "1").toDouble();
    EXPECT_EQ(tiny, 0.0);
}

}  // namespace
}  // namespace zentor
