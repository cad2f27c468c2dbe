# The desktop stand-in for the app's Java side, a library of its own so that tests can use it
# without the window.
add_library(plumora_desktop_java_side STATIC ${CMAKE_CURRENT_LIST_DIR}/desktop_java_side.cpp)
target_link_libraries(plumora_desktop_java_side PUBLIC plumora_engine)
