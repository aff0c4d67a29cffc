# The application's identity, generated once so every part of the code reads the same values.
set(ZENTOR_BUNDLE_ID "app.vantiro.Vantiro")
set(ZENTOR_DISPLAY_NAME "Vantiro")
set(ZENTOR_VERSION "${PROJECT_VERSION}")
set(ZENTOR_BUILD_NUMBER "1")
configure_file(${CMAKE_SOURCE_DIR}/cmake/BundleInfoValues.h.in
               ${CMAKE_BINARY_DIR}/generated/ZentorCore/platform/BundleInfoValues.h @ONLY)
