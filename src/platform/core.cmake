# The platform's plain POSIX parts, shared by the program and vexmoctl: the instance lock and its
# names, the private local sockets.
target_sources(vexmo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/InstanceLockFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstancePaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalSocket.cpp)
