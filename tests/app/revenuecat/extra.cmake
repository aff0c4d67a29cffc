# The sign-in listener's suites talk to it through QTcpSocket.
find_package(Qt6 6.4 REQUIRED COMPONENTS Network)
target_link_libraries(${target} PRIVATE Qt6::Network)
