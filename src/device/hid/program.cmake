# vexmo-uhid-mouse: the mouse through /dev/uhid, for trying the program without the mouse and for
# the kernel test. Core only, no Qt.
add_executable(vexmo-uhid-mouse ${CMAKE_CURRENT_LIST_DIR}/UhidMouseMain.cpp)
target_link_libraries(vexmo-uhid-mouse PRIVATE vexmo_core)
set_target_properties(vexmo-uhid-mouse PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
