# The paging loop's timing lines appear only when ZENTOR_TIMING is "1" at process start.
add_test(NAME ${test_name}_timing COMMAND ${target} --gtest_filter=QueriesTest.*TimingLine*)
set_tests_properties(${test_name}_timing PROPERTIES ENVIRONMENT "ZENTOR_TIMING=1" TIMEOUT 600)
