# The suite starts the real application with nothing but a terminal around it.
add_dependencies(${target} vantiro)
target_compile_definitions(${target} PRIVATE VANTIRO_EXECUTABLE="$<TARGET_FILE:vantiro>")
