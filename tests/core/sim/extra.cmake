# The suite runs the simulator inside the test process through its library, and starts the
# ads-sim executable once as a child process to check its command line.
target_link_libraries(${target} PRIVATE ads_sim_lib)
add_dependencies(${target} ads-sim)
target_compile_definitions(${target} PRIVATE ADS_SIM_EXECUTABLE="$<TARGET_FILE:ads-sim>")
