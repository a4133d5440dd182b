# vexmoctl: the command-line tool. Its library serves the tool and the window's side of the
# request protocol; it links the core and Qt Core only, never Qt Widgets.
add_library(vexmo_ctl STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CtlClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CtlCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CtlProtocol.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CtlStandalone.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CtlTarget.h)
target_link_libraries(vexmo_ctl PUBLIC vexmo_core Qt6::Core)
target_link_libraries(vexmo_gui PUBLIC vexmo_ctl)

add_executable(vexmoctl ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vexmoctl PRIVATE vexmo_ctl)
target_compile_definitions(vexmoctl PRIVATE VEXMO_VERSION="${PROJECT_VERSION}")
set_target_properties(vexmoctl PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
install(TARGETS vexmoctl RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vexmoctl.bash-completion
        DESTINATION share/bash-completion/completions RENAME vexmoctl)
