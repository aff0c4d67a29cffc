#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// An exact base-10 number: a 128-bit signed coefficient times a power of ten.
// Used for money, bids and spend everywhere; never a double for those.
//
// Precision: a value holds up to `maxExactDigits` significant digits exactly. Any result
// (sum, difference, product, quotient, parsed text) that would need more is rounded half
// to even to `roundedDigits` significant digits, so nothing overflows; a quotient that
// does not terminate is always rounded to `roundedDigits` digits. A result whose power of
// ten leaves the 32-bit exponent range throws std::overflow_error.
class Decimal {
public:
    static constexpr int maxExactDigits = 38;
    static constexpr int roundedDigits = 34;

    enum class RoundingMode {
        plain,    // half away from zero
        down,     // toward zero
        up,       // away from zero
        bankers,  // half to even
    };

    Decimal() = default;          // zero
    Decimal(std::int64_t value);  // NOLINT: implicit on purpose, Decimal d = 5;
    // A double would otherwise convert silently to an integer; go through fromDouble.
    template <std::floating_point T>
    Decimal(T) = delete;

    // Strict POSIX text: optional sign, digits, optional "." and digits. No exponent,
    // no spaces, no grouping, no trailing junk. "1e3", "12abc", "", "1,5" give nothing.
    // At least one digit is needed; "5." and ".5" are accepted, "." and "-" are not.
    // Up to `maxExactDigits` significant digits are kept exactly; longer text is rounded
    // half to even to `roundedDigits` significant digits.
    static std::optional<Decimal> parse(std::string_view text);

    // The shortest text that reads back as the same double, then parsed exactly
    // (0.1 gives exactly 0.1). Nothing for NaN or infinities.
    static std::optional<Decimal> fromDouble(double value);

    double toDouble() const;

    // Exact text without exponent and without trailing fractional zeros:
    // 1.50 gives "1.5", 100 gives "100", -0.25 gives "-0.25", zero gives "0".
    std::string toString() const;

    // The value rounded to `places` fraction digits and written with exactly that many
    // (no "." for zero or negative places). A value that rounds to zero has no sign.
    std::string toFixed(int places, RoundingMode mode = RoundingMode::plain) const;

    // Rounded to `places` fraction digits; a negative count rounds to tens, hundreds, ...
    Decimal rounded(int places, RoundingMode mode) const;

    bool isZero() const;
    bool isNegative() const;
    Decimal operator-() const;
    Decimal abs() const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Quotient to 34 significant digits; throws std::domain_error for a zero divisor.
    friend Decimal operator/(const Decimal& a, const Decimal& b);

    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    // By value: 1.0 == 1.00.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    friend struct DecimalOps;  // arithmetic helpers in Decimal.cpp

    // Always normalized: no trailing zeros in the coefficient, and zero is 0 * 10^0,
    // so equal values have equal members.
    __int128 coefficient_ = 0;
    std::int32_t exponent_ = 0;  // value = coefficient_ * 10^exponent_
};

}  // namespace zentor
