# The quit tests type the quit key sequence into a sheet the way the window system delivers keys,
# shortcut matching included; QTest does that.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${target} PRIVATE Qt6::Test)
