# The live sheet suite runs the support-service stand-in inside the test process through its library.
target_link_libraries(${target} PRIVATE support_sim_lib)
