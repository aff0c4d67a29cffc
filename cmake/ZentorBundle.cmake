# The application's identity, generated once so every part of the code reads the same values.
set(ZENTOR_BUNDLE_ID "app.vantiro.Vantiro")
set(ZENTOR_DISPLAY_NAME "Vantiro")
set(ZENTOR_VERSION "${PROJECT_VERSION}")
set(ZENTOR_BUILD_NUMBER "1")
# The day this version was released, as the AppStream metadata names it (yyyy-MM-dd).
set(ZENTOR_RELEASE_DATE "2026-12-17")
# The maker's page that RevenueCat's sign-in redirects to; it hands the answer on to the
# application's loopback listener.
set(ZENTOR_REVENUECAT_REDIRECT_URL "https://vantiro.app/oauth/callback.html" CACHE STRING
    "RevenueCat sign-in callback page")
configure_file(${CMAKE_SOURCE_DIR}/cmake/BundleInfoValues.h.in
               ${CMAKE_BINARY_DIR}/generated/ZentorCore/platform/BundleInfoValues.h @ONLY)
