# The end-to-end run starts rc-sim inside the test process through its library.
target_link_libraries(${target} PRIVATE rc_sim_lib)
