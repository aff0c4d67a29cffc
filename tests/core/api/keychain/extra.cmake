# Two more runs of this suite where no Secret Service answers; the system keychain must then
# report that there is none (never a locked keychain) and store nothing anywhere else. First
# with the session bus pointing at nothing, then with a bus of its own that has no services to
# start, as on a desktop without gnome-keyring or KWallet.
add_test(NAME ${test_name}_no_secret_service
         COMMAND ${target} --gtest_filter=SystemKeychainWithoutSecretService.*)
set_tests_properties(${test_name}_no_secret_service PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vantiro-no-bus;ZENTOR_TEST_NO_SECRET_SERVICE=1")

find_program(dbus_run_session dbus-run-session)
if(dbus_run_session)
  add_test(NAME ${test_name}_bus_without_secret_service
           COMMAND ${dbus_run_session} --config-file=${dir}/bus-without-services.conf --
                   $<TARGET_FILE:${target}> --gtest_filter=SystemKeychainWithoutSecretService.*)
  set_tests_properties(${test_name}_bus_without_secret_service PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "ZENTOR_TEST_NO_SECRET_SERVICE=1")
endif()
