# The end-to-end suite runs the simulator inside the test process through its library.
target_link_libraries(${target} PRIVATE ads_sim_lib)
