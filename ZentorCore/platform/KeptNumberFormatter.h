#pragma once

#include <unicode/numberformatter.h>

#include <string_view>

namespace zentor {

// Making an ICU number formatter reads the locale's symbols and patterns, which costs far more
// than formatting with it (ICU also compiles a formatter that is used again), and a table formats
// thousands of numbers. These are kept per thread by the default locale's name, so a change of
// the region shows in the next text.

// Amounts in `currencyCode` with two decimals; null when ICU does not take the code.
const icu::number::LocalizedNumberFormatter* keptMoneyFormatter(std::string_view currencyCode);
// Integers grouped the locale's way.
const icu::number::LocalizedNumberFormatter& keptIntegerFormatter();

}  // namespace zentor
