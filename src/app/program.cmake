# The program. It finds its skins beside itself: in the build tree the generated skins folder
# lies next to the executable; installed, lib/vexmo holds both and bin/vexmo links to it.
add_executable(vexmo ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vexmo PRIVATE vexmo_gui)
target_compile_definitions(vexmo PRIVATE VEXMO_VERSION="${PROJECT_VERSION}")
set_target_properties(vexmo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(TARGET vexmo_skins)
    add_dependencies(vexmo vexmo_skins)
endif()

install(TARGETS vexmo RUNTIME DESTINATION lib/vexmo)
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin)
    execute_process(COMMAND ${CMAKE_COMMAND} -E create_symlink ../lib/vexmo/vexmo
                    \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/vexmo)")
install(FILES ${PROJECT_SOURCE_DIR}/resources/vexmo.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/70-vexmo.rules DESTINATION lib/udev/rules.d)
# The systemd user unit that starts the program with the mouse names it by its full path, which
# is known only when installing (cmake --install --prefix, or the package's /usr).
install(CODE "set(VEXMO_BINDIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
    set(VEXMO_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/share/doc/vexmo\")
    configure_file(\"${PROJECT_SOURCE_DIR}/resources/vexmo.service.in\"
                   \"${CMAKE_BINARY_DIR}/install/vexmo.service\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\" TYPE FILE
         FILES \"${CMAKE_BINARY_DIR}/install/vexmo.service\")")

# The documentation the main window's link opens: beside the program in the build tree, in
# share/doc/vexmo once installed.
configure_file(${PROJECT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/doc/README.md COPYONLY)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/vexmo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/vexmo/docs)
