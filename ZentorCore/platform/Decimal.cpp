#include "ZentorCore/platform/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace zentor {

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

// Largest power of ten held in 256 bits (2^256 is about 1.16e77).
constexpr int maxWidePower = 77;

// An unsigned 256-bit integer, wide enough for the exact product of two 38-digit
// coefficients and for a dividend scaled to give a quotient of 38 digits.
struct Wide {
    std::array<std::uint64_t, 4> limbs{};  // least significant first

    // The upper two limbs stay zero from the member initializer.
    static Wide from(UInt128 value) {
        Wide wide;
        wide.limbs[0] = static_cast<std::uint64_t>(value);
        wide.limbs[1] = static_cast<std::uint64_t>(value >> 64);
        return wide;
    }

    bool isZero() const { return (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0; }
    bool isOdd() const { return (limbs[0] & 1U) != 0; }

    // Drops the upper two limbs, so the value must already be below 2^128.
    UInt128 toUInt128() const { return (static_cast<UInt128>(limbs[1]) << 64) | limbs[0]; }

    // this = this * factor + addend. Callers keep the result below 2^256.
    void multiplyAdd(std::uint64_t factor, std::uint64_t addend) {
        UInt128 carry = addend;
        for (auto& limb : limbs) {
            // Cannot overflow: the largest limb times the largest factor plus a 64-bit carry is
            // still below 2^128.
            const UInt128 product = static_cast<UInt128>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
    }

    // this = this / divisor; returns the remainder.
    std::uint64_t divideSmall(std::uint64_t divisor) {
        UInt128 remainder = 0;
        for (int i = 3; i >= 0; --i) {
            // The remainder carried down is less than the divisor, so each partial quotient fits
            // in one limb.
            const UInt128 current = (remainder << 64) | limbs[static_cast<std::size_t>(i)];
            limbs[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<std::uint64_t>(remainder);
    }

    bool bit(int index) const { return ((limbs[static_cast<std::size_t>(index / 64)] >> (index % 64)) & 1U) != 0; }

    void setBit(int index) { limbs[static_cast<std::size_t>(index / 64)] |= std::uint64_t{1} << (index % 64); }

    void shiftLeftOne() {
        // Goes from the top limb down, so that each limb takes the high bit of a neighbour that
        // has not been shifted yet.
        for (int i = 3; i > 0; --i) {
            const auto at = static_cast<std::size_t>(i);
            limbs[at] = (limbs[at] << 1) | (limbs[at - 1] >> 63);
        }
        limbs[0] <<= 1;
    }
};

// Gives -1, 0 or 1; the most significant limb that differs decides.
int compare(const Wide& a, const Wide& b) {
    for (int i = 3; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        if (a.limbs[at] != b.limbs[at]) {
            return a.limbs[at] < b.limbs[at] ? -1 : 1;
        }
    }
    return 0;
}

// A carry out of the top limb is lost, so callers must keep the sum below 2^256.
Wide add(const Wide& a, const Wide& b) {
    Wide sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const UInt128 part = static_cast<UInt128>(a.limbs[i]) + b.limbs[i] + carry;
        sum.limbs[i] = static_cast<std::uint64_t>(part);
        carry = static_cast<std::uint64_t>(part >> 64);
    }
    return sum;
}

// a - b for a >= b.
Wide subtract(const Wide& a, const Wide& b) {
    Wide difference;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t subtrahend = b.limbs[i] + borrow;
        // When b's limb is all ones, adding the borrow wraps to 0. Nothing is then subtracted from
        // this limb, but the borrow must still pass to the next one.
        const bool wrapped = borrow != 0 && subtrahend == 0;
        difference.limbs[i] = a.limbs[i] - subtrahend;
        borrow = (wrapped || a.limbs[i] < subtrahend) ? 1 : 0;
    }
    return difference;
}

Wide wideMultiply(UInt128 a, UInt128 b) {
    const std::uint64_t aLimbs[2] = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
    const std::uint64_t bLimbs[2] = {static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(b >> 64)};
    Wide product;
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < 2; ++j) {
            // The largest product plus two full 64-bit values is exactly 2^128 - 1, so this sum
            // just fits.
            const UInt128 part = static_cast<UInt128>(aLimbs[i]) * bLimbs[j] + product.limbs[i + j] + carry;
            product.limbs[i + j] = static_cast<std::uint64_t>(part);
            carry = static_cast<std::uint64_t>(part >> 64);
        }
        // A plain assignment is enough, because no earlier row has reached this limb.
        product.limbs[i + 2] = carry;
    }
    return product;
}

// Schoolbook binary long division; divisor must not be zero. A divisor of one limb (counts,
// prices in cents) takes the limb-wise path, which gives the same quotient and remainder in
// four hardware divisions instead of 256 shift-and-subtract steps.
void wideDivide(const Wide& dividend, const Wide& divisor, Wide& quotient, Wide& remainder) {
    if ((divisor.limbs[1] | divisor.limbs[2] | divisor.limbs[3]) == 0) {
        quotient = dividend;
        // The quotient starts as a copy of the dividend and is divided in place.
        remainder = Wide::from(quotient.divideSmall(divisor.limbs[0]));
        return;
    }
    // The outputs are cleared before the inputs are read, so they must be different objects from
    // dividend and divisor.
    quotient = Wide{};
    remainder = Wide{};
    for (int index = 255; index >= 0; --index) {
        // The remainder is never larger than the dividend bits read so far, so the shift cannot
        // push a bit out of the top.
        remainder.shiftLeftOne();
        if (dividend.bit(index)) {
            remainder.limbs[0] |= 1U;
        }
        if (compare(remainder, divisor) >= 0) {
            remainder = subtract(remainder, divisor);
            quotient.setBit(index);
        }
    }
}

// The table is built on first use, and the language makes that initialization thread-safe. The
// exponent must lie between 0 and maxWidePower; it is not checked here.
const Wide& powerOfTen(std::int64_t exponent) {
    static const auto table = [] {
        std::array<Wide, maxWidePower + 1> powers{};
        powers[0] = Wide::from(1);
        for (std::size_t i = 1; i < powers.size(); ++i) {
            powers[i] = powers[i - 1];
            powers[i].multiplyAdd(10, 0);
        }
        return powers;
    }();
    return table[static_cast<std::size_t>(exponent)];
}

// Zero counts as one digit, 99 as two and 100 as three. Values from 10^77 up give 78, the most
// that 256 bits can hold.
int digitCount(const Wide& value) {
    for (int digits = 1; digits <= maxWidePower; ++digits) {
        if (compare(value, powerOfTen(digits)) < 0) {
            return digits;
        }
    }
    return maxWidePower + 1;
}

// Requires exponent >= 0 and a result below 2^256. 10^19 is the largest power of ten in 64 bits,
// so an exponent of 40 is applied as 19, 19 and 2, and the last factor fits in the lowest limb.
Wide timesPowerOfTen(Wide value, std::int64_t exponent) {
    for (; exponent >= 19; exponent -= 19) {
        value.multiplyAdd(10'000'000'000'000'000'000ULL, 0);
    }
    value.multiplyAdd(powerOfTen(exponent).limbs[0], 0);
    return value;
}

// 1200 with exponent 0 becomes 12 with exponent 2, the same value. Zero has to leave early, since
// it divides by ten forever.
void stripTrailingZeros(Wide& magnitude, std::int64_t& exponent) {
    if (magnitude.isZero()) {
        return;
    }
    for (;;) {
        // Divides a copy, so the magnitude survives when the last digit turns out not to be zero.
        Wide reduced = magnitude;
        if (reduced.divideSmall(10) != 0) {
            return;
        }
        magnitude = reduced;
        ++exponent;
    }
}

UInt128 magnitudeOf(Int128 value) {
    // Subtracting in unsigned arithmetic is defined even for the lowest Int128, whose negation
    // would overflow.
    return value < 0 ? UInt128(0) - static_cast<UInt128>(value) : static_cast<UInt128>(value);
}

int digitCount(UInt128 value) { return digitCount(Wide::from(value)); }

// Decimal digits of a magnitude, most significant first, with std::to_chars on
// 18-digit pieces.
std::string digitsOf(UInt128 value) {
    constexpr std::uint64_t pieceBase = 1'000'000'000'000'000'000ULL;
    constexpr std::size_t pieceDigits = 18;
    std::array<std::uint64_t, 3> pieces{};  // 2^128 < 10^54
    std::size_t count = 0;
    // The loop runs at least once, so that zero yields "0". Pieces are stored lowest first and
    // written from the back.
    do {
        pieces[count++] = static_cast<std::uint64_t>(value % pieceBase);
        value /= pieceBase;
    } while (value != 0);

    std::string text;
    char buffer[24];
    for (std::size_t i = count; i-- > 0;) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, pieces[i]);
        const auto length = static_cast<std::size_t>(result.ptr - buffer);
        if (i + 1 != count) {
            // Pieces after the leading one need their zeros back: 10^18 + 5 splits into 1 and 5,
            // and the 5 must be written with 17 zeros before it.
            text.append(pieceDigits - length, '0');
        }
        text.append(buffer, length);
    }
    return text;
}

// Writes magnitude * 10^exponent with exactly `places` fraction digits;
// requires places >= 0 and exponent >= -places.
std::string writeFixed(bool negative, UInt128 magnitude, std::int64_t exponent, std::int64_t places) {
    std::string text = digitsOf(magnitude);
    // Appended zeros make the last digit stand at the last fraction place: 12 with exponent 1 and
    // two places becomes "12000", then "120.00".
    text.append(static_cast<std::size_t>(exponent + places), '0');
    if (places > 0) {
        const auto fraction = static_cast<std::size_t>(places);
        if (text.size() <= fraction) {
            // Leaves one digit before the point: 5 with three places becomes "0005", then "0.005".
            text.insert(0, fraction + 1 - text.size(), '0');
        }
        text.insert(text.size() - fraction, 1, '.');
    }
    if (negative) {
        text.insert(0, 1, '-');
    }
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Builds Decimals from raw magnitudes and takes them apart again. Signs are kept apart from
// magnitudes here, so that all the wide arithmetic is unsigned.
struct DecimalOps {
    // Builds the normalized value (-1)^negative * magnitude * 10^exponent. `sticky` says
    // nonzero digits were already dropped below the magnitude's last digit; the caller then
    // guarantees more than `roundedDigits` digits so that rounding takes place here.
    static Decimal finish(bool negative, Wide magnitude, std::int64_t exponent, bool sticky) {
        // With sticky set, zeros at the end are followed by nonzero digits that were dropped.
        // Stripping them would treat the value as exact and could bring it under the digit count
        // that rounding needs.
        if (!sticky) {
            if (magnitude.isZero()) {
                return Decimal{};
            }
            stripTrailingZeros(magnitude, exponent);
        }
        const int digits = digitCount(magnitude);
        // Exact values may keep up to maxExactDigits; a longer or inexact one is cut to the
        // smaller roundedDigits.
        if ((sticky || digits > Decimal::maxExactDigits) && digits > Decimal::roundedDigits) {
            const int drop = digits - Decimal::roundedDigits;
            Wide quotient;
            Wide remainder;
            wideDivide(magnitude, powerOfTen(drop), quotient, remainder);
            // Doubling the remainder compares it with half a unit without any division. It has at
            // most 44 digits here, so the sum fits.
            const int half = compare(add(remainder, remainder), powerOfTen(drop));
            // A tie goes to the even neighbour, but with sticky set an apparent tie is really just
            // above half and rounds up.
            if (half > 0 || (half == 0 && (sticky || quotient.isOdd()))) {
                quotient = add(quotient, Wide::from(1));
            }
            magnitude = quotient;
            exponent += drop;
            // Rounding can create new zeros: a quotient of all nines becomes a power of ten, which
            // shrinks to coefficient 1.
            stripTrailingZeros(magnitude, exponent);
        }
        // Checked while still in 64 bits; once narrowed, an exponent out of range would look
        // valid.
        if (exponent < std::numeric_limits<std::int32_t>::min() ||
            exponent > std::numeric_limits<std::int32_t>::max()) {
            throw std::overflow_error("decimal exponent out of range");
        }
        Decimal result;
        const auto value = static_cast<Int128>(magnitude.toUInt128());
        result.coefficient_ = negative ? -value : value;
        result.exponent_ = static_cast<std::int32_t>(exponent);
        return result;
    }

    // Strict digits with an optional sign and point, scaled by 10^extraExponent.
    static std::optional<Decimal> parse(std::string_view text, std::int64_t extraExponent) {
        // Traced for "-12.50": the magnitude is 1250 with two fraction digits, so the exponent is
        // -2, and finish strips this to -125 with exponent -1. Exponent notation is refused, since
        // 'e' is not a digit.
        bool negative = false;
        std::size_t position = 0;
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
            negative = text[0] == '-';
            position = 1;
        }

        // Keep the first 40 significant digits; the rest only matter as "any nonzero".
        constexpr std::int64_t keptLimit = 40;
        Wide magnitude;
        std::int64_t kept = 0;
        std::int64_t significant = 0;
        std::int64_t fractionDigits = 0;
        bool anyDigit = false;
        bool sawPoint = false;
        bool sticky = false;
        for (; position < text.size(); ++position) {
            const char c = text[position];
            if (c == '.') {
                if (sawPoint) {
                    return std::nullopt;
                }
                sawPoint = true;
                continue;
            }
            if (!isDigit(c)) {
                return std::nullopt;
            }
            anyDigit = true;
            if (sawPoint) {
                ++fractionDigits;
            }
            // Leading zeros are not significant, but those after the point have already been
            // counted as fraction digits: "0.005" gives magnitude 5 and exponent -3.
            if (significant == 0 && c == '0') {
                continue;  // leading zero
            }
            ++significant;
            if (kept < keptLimit) {
                magnitude.multiplyAdd(10, static_cast<std::uint64_t>(c - '0'));
                ++kept;
            } else if (c != '0') {
                // By now 40 digits are held, which is what finish needs to round a sticky value.
                sticky = true;
            }
        }
        // Refuses an empty text, a lone sign and a lone point; "5." and ".5" both pass.
        if (!anyDigit) {
            return std::nullopt;
        }
        // Digits dropped after the fortieth raise the exponent: an integer of 42 digits keeps 40
        // and gets exponent 2.
        const std::int64_t exponent = (significant - kept) - fractionDigits + extraExponent;
        return finish(negative, magnitude, exponent, sticky);
    }

    // Subtraction comes here too, with the second operand negated.
    static Decimal addSigned(const Decimal& a, const Decimal& b) {
        if (a.coefficient_ == 0) {
            return b;
        }
        if (b.coefficient_ == 0) {
            return a;
        }
        // Position of each operand's leading and trailing digit.
        const std::int64_t topA = std::int64_t{a.exponent_} + digitCount(magnitudeOf(a.coefficient_)) - 1;
        const std::int64_t topB = std::int64_t{b.exponent_} + digitCount(magnitudeOf(b.coefficient_)) - 1;
        const std::int64_t low = std::min<std::int64_t>(a.exponent_, b.exponent_);
        // The number of decimal places both operands span together: 1e10 and 1e-5 have leading
        // places 10 and -5, so the width is 16.
        const std::int64_t width = std::max(topA, topB) - low + 1;

        struct Term {
            bool negative;
            UInt128 magnitude;
            std::int64_t exponent;
        };
        Term left{a.coefficient_ < 0, magnitudeOf(a.coefficient_), a.exponent_};
        Term right{b.coefficient_ < 0, magnitudeOf(b.coefficient_), b.exponent_};
        // Up to 76 digits, both aligned operands are below 10^76 and their sum fits in 256 bits.
        if (width > 76) {
            // The smaller operand lies wholly below the larger one's last digit and far
            // below its rounding digit: only its sign and being nonzero can change the
            // rounded sum. Stand in a single digit there, low enough that the sum has more
            // than 38 digits and so is rounded, as the exact sum would be.
            Term& small = topA > topB ? right : left;
            small.magnitude = 1;
            small.exponent = std::max(topA, topB) - 40;
        }
        // Aligning to the lower exponent keeps both shifts at zero or more, as timesPowerOfTen
        // requires.
        const std::int64_t base = std::min(left.exponent, right.exponent);
        const Wide l = timesPowerOfTen(Wide::from(left.magnitude), left.exponent - base);
        const Wide r = timesPowerOfTen(Wide::from(right.magnitude), right.exponent - base);
        if (left.negative == right.negative) {
            return finish(left.negative, add(l, r), base, false);
        }
        const int order = compare(l, r);
        // Equal magnitudes of opposite sign cancel to the plain zero, so there is no negative
        // zero.
        if (order == 0) {
            return Decimal{};
        }
        // subtract needs the larger magnitude first, and the result takes that operand's sign.
        return order > 0 ? finish(left.negative, subtract(l, r), base, false)
                         : finish(right.negative, subtract(r, l), base, false);
    }

    static Decimal multiply(const Decimal& a, const Decimal& b) {
        if (a.coefficient_ == 0 || b.coefficient_ == 0) {
            return Decimal{};
        }
        // Two coefficients of up to 38 digits give at most 76 digits. For 1.5 * 0.2 the product is
        // 30 with exponent -2, which finish turns into 3 with exponent -1.
        const Wide product = wideMultiply(magnitudeOf(a.coefficient_), magnitudeOf(b.coefficient_));
        return finish((a.coefficient_ < 0) != (b.coefficient_ < 0), product, std::int64_t{a.exponent_} + b.exponent_,
                      false);
    }

    static Decimal divide(const Decimal& a, const Decimal& b) {
        if (b.coefficient_ == 0) {
            throw std::domain_error("decimal division by zero");
        }
        if (a.coefficient_ == 0) {
            return Decimal{};
        }
        const UInt128 dividend = magnitudeOf(a.coefficient_);
        const UInt128 divisor = magnitudeOf(b.coefficient_);
        // Scale the dividend so the integer quotient has at least 38 digits: enough to
        // round to 34 and to keep a terminating quotient of up to 38 digits exact.
        const std::int64_t scale = 38 + digitCount(divisor) - digitCount(dividend);
        Wide quotient;
        Wide remainder;
        // The scale is at least 1, and the scaled dividend has 38 digits more than the divisor, at
        // most 76. For 1 / 3 it is 10^38, giving 38 threes and remainder 1.
        wideDivide(timesPowerOfTen(Wide::from(dividend), scale), Wide::from(divisor), quotient, remainder);
        // A nonzero remainder is passed as sticky, so 1 / 3 is rounded to 34 threes, while an
        // exact quotient such as 1 / 8 stays 0.125.
        return finish((a.coefficient_ < 0) != (b.coefficient_ < 0), quotient,
                      std::int64_t{a.exponent_} - b.exponent_ - scale, !remainder.isZero());
    }

    // Ignores signs. Neither operand may be zero, because a zero has no leading digit to place.
    static int compareMagnitude(const Decimal& a, const Decimal& b) {
        UInt128 magnitudeA = magnitudeOf(a.coefficient_);
        UInt128 magnitudeB = magnitudeOf(b.coefficient_);
        // One place above the leading digit: 12 gives 2 and 9.99 gives 1, so 12 is larger without
        // any alignment.
        const std::int64_t topA = std::int64_t{a.exponent_} + digitCount(magnitudeA);
        const std::int64_t topB = std::int64_t{b.exponent_} + digitCount(magnitudeB);
        if (topA != topB) {
            return topA < topB ? -1 : 1;
        }
        // Same leading position, so aligning keeps both within their 38 digits.
        if (a.exponent_ > b.exponent_) {
            magnitudeA = timesPowerOfTen(Wide::from(magnitudeA), std::int64_t{a.exponent_} - b.exponent_).toUInt128();
        } else if (b.exponent_ > a.exponent_) {
            magnitudeB = timesPowerOfTen(Wide::from(magnitudeB), std::int64_t{b.exponent_} - a.exponent_).toUInt128();
        }
        return magnitudeA == magnitudeB ? 0 : (magnitudeA < magnitudeB ? -1 : 1);
    }

    static UInt128 magnitude(const Decimal& value) { return magnitudeOf(value.coefficient_); }
    static std::int64_t exponent(const Decimal& value) { return value.exponent_; }
};

// Strips trailing zeros itself rather than through finish, so 1200 is stored as 12 with exponent
// 2. Zero returns first, as the loop would not end on it.
Decimal::Decimal(std::int64_t value) : coefficient_(value) {
    if (coefficient_ == 0) {
        return;
    }
    while (coefficient_ % 10 == 0) {
        coefficient_ /= 10;
        ++exponent_;
    }
}

std::optional<Decimal> Decimal::parse(std::string_view text) { return DecimalOps::parse(text, 0); }

std::optional<Decimal> Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (written.ec != std::errc{}) {
        return std::nullopt;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    // std::to_chars picks the shorter of fixed and scientific notation, so both forms have to be
    // handled.
    const auto marker = text.find('e');
    if (marker == std::string_view::npos) {
        return DecimalOps::parse(text, 0);
    }
    std::string_view exponentText = text.substr(marker + 1);
    // std::from_chars does not accept a plus sign, which to_chars writes for large values, as in
    // "1e+30".
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    int exponent = 0;
    const auto read = std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (read.ec != std::errc{} || read.ptr != exponentText.data() + exponentText.size()) {
        return std::nullopt;
    }
    // 1.5e-7 arrives as "1.5" with -7, giving 15 with exponent -8.
    return DecimalOps::parse(text.substr(0, marker), exponent);
}

double Decimal::toDouble() const {
    // A coefficient below 2^53 and a power of ten up to 22 are both exact doubles, so one
    // multiplication or division rounds once, correctly, to what reading the text gives.
    constexpr Int128 exactCoefficient = Int128{1} << 53;
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (coefficient_ > -exactCoefficient && coefficient_ < exactCoefficient && exponent_ >= -22 && exponent_ <= 22) {
        const double coefficient = double(std::int64_t(coefficient_));
        // Negative powers divide because 0.1 and its like are not exact doubles: 1 / 10 rounds
        // once, while 1 * 0.1 would start from a rounded factor.
        return exponent_ < 0 ? coefficient / powers[-exponent_] : coefficient * powers[exponent_];
    }
    const std::string text = toString();
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond what a double holds: infinity for huge values, zero for tiny ones.
        const bool huge = std::int64_t{exponent_} + digitCount(DecimalOps::magnitude(*this)) > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        // Keeps the sign, so tiny negative values become -0.0.
        return isNegative() ? -value : value;
    }
    return value;
}

// Writes plain digits without exponent notation: 12 with exponent 3 gives "12000", and 125 with
// exponent -2 gives "1.25".
std::string Decimal::toString() const {
    const std::int64_t places = exponent_ < 0 ? -std::int64_t{exponent_} : 0;
    return writeFixed(isNegative(), DecimalOps::magnitude(*this), exponent_, places);
}

std::string Decimal::toFixed(int places, RoundingMode mode) const {
    // Rounding first leaves no digits below the requested places, which writeFixed requires.
    // -0.001 at two places becomes the unsigned zero, so no minus sign is written.
    const Decimal value = rounded(places, mode);
    return writeFixed(value.isNegative(), DecimalOps::magnitude(value), value.exponent_, places > 0 ? places : 0);
}

// Negative places round to the left of the point. 1250 at -2 is 125 with exponent 1: one digit is
// dropped, leaving 12 and a tie, so plain gives 1300 and bankers gives 1200.
Decimal Decimal::rounded(int places, RoundingMode mode) const {
    const std::int64_t target = -std::int64_t{places};
    if (coefficient_ == 0 || exponent_ >= target) {
        return *this;
    }
    const std::int64_t drop = target - exponent_;
    Wide quotient;
    // These starting values describe the case where the division is skipped: a quotient of zero
    // and a nonzero dropped part below half a unit. Mode up then still yields one unit.
    int half = -1;  // the dropped part compared with half a unit of the last kept digit
    bool inexact = true;
    if (drop <= maxWidePower) {
        Wide remainder;
        wideDivide(Wide::from(magnitudeOf(coefficient_)), powerOfTen(drop), quotient, remainder);
        inexact = !remainder.isZero();
        half = compare(add(remainder, remainder), powerOfTen(drop));
    }
    // else: the whole coefficient (below 10^38) is less than half a unit.

    bool awayFromZero = false;
    // The modes act on the magnitude, so they mirror around zero: plain takes -2.5 to -3, and up
    // takes -2.1 to -3.
    switch (mode) {
        case RoundingMode::plain: awayFromZero = half >= 0; break;
        case RoundingMode::down: awayFromZero = false; break;
        case RoundingMode::up: awayFromZero = inexact; break;
        case RoundingMode::bankers: awayFromZero = half > 0 || (half == 0 && quotient.isOdd()); break;
    }
    if (awayFromZero) {
        quotient = add(quotient, Wide::from(1));
    }
    // Restores the sign and strips zeros that rounding produced. A zero quotient comes back as the
    // plain zero.
    return DecimalOps::finish(coefficient_ < 0, quotient, target, false);
}

bool Decimal::isZero() const { return coefficient_ == 0; }

bool Decimal::isNegative() const { return coefficient_ < 0; }

Decimal Decimal::operator-() const {
    Decimal result = *this;
    // Cannot overflow, since a coefficient of at most 38 digits is well inside the signed range;
    // zero stays zero.
    result.coefficient_ = -coefficient_;
    return result;
}

Decimal Decimal::abs() const { return isNegative() ? -*this : *this; }

Decimal operator+(const Decimal& a, const Decimal& b) { return DecimalOps::addSigned(a, b); }

Decimal operator-(const Decimal& a, const Decimal& b) { return DecimalOps::addSigned(a, -b); }

Decimal operator*(const Decimal& a, const Decimal& b) { return DecimalOps::multiply(a, b); }

Decimal operator/(const Decimal& a, const Decimal& b) { return DecimalOps::divide(a, b); }

bool operator==(const Decimal& a, const Decimal& b) {
    // Relies on every value being stripped of trailing zeros: 1.50 and 1.5 are both 15 with
    // exponent -1.
    return a.coefficient_ == b.coefficient_ && a.exponent_ == b.exponent_;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int signA = a.coefficient_ < 0 ? -1 : (a.coefficient_ > 0 ? 1 : 0);
    const int signB = b.coefficient_ < 0 ? -1 : (b.coefficient_ > 0 ? 1 : 0);
    // Differing signs settle the order, and two zeros are equal. Past this point both values are
    // nonzero with the same sign, as compareMagnitude needs.
    if (signA != signB || signA == 0) {
        return signA <=> signB;
    }
    const int magnitudeOrder = DecimalOps::compareMagnitude(a, b);
    // Among negative values the larger magnitude is the smaller number: -3 comes before -2.
    return (signA < 0 ? -magnitudeOrder : magnitudeOrder) <=> 0;
}

}  // namespace zentor
