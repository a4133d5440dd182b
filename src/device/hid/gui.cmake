# The udev monitor needs libudev, found with Qt; it includes no Qt, so programs without windows
# may link it alone.
add_library(vexmo_udev STATIC ${CMAKE_CURRENT_LIST_DIR}/UdevMonitor.cpp)
target_link_libraries(vexmo_udev PUBLIC vexmo_core PkgConfig::UDEV)
target_link_libraries(vexmo_gui PUBLIC vexmo_udev)
