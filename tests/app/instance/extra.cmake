# The suite starts the real application as a second (or first) copy beside itself.
add_dependencies(${target} vantiro)
target_compile_definitions(${target} PRIVATE VANTIRO_EXECUTABLE="$<TARGET_FILE:vantiro>")
