#pragma once

#include <unicode/locid.h>

// Sets ICU's default locale for one scope and puts back the one before, so that tests of
// locale-dependent texts do not depend on the machine's region.
class ScopedICULocale {
public:
    explicit ScopedICULocale(const char* localeId) : saved_(icu::Locale::getDefault()) { set(icu::Locale(localeId)); }
    ~ScopedICULocale() { set(saved_); }
    ScopedICULocale(const ScopedICULocale&) = delete;
    ScopedICULocale& operator=(const ScopedICULocale&) = delete;

private:
    static void set(const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale, status);
    }
    icu::Locale saved_;
};
