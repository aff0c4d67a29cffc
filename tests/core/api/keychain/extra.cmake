# A second run of this suite with the session bus pointing at nothing: the system keychain
# must then report a locked keychain (no Secret Service) and store nothing anywhere else.
add_test(NAME ${test_name}_no_secret_service
         COMMAND ${target} --gtest_filter=SystemKeychainWithoutSecretService.*)
set_tests_properties(${test_name}_no_secret_service PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vantiro-no-bus;ZENTOR_TEST_NO_SECRET_SERVICE=1")
