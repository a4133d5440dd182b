# The program. AppDirectory, where it finds its skins and user guide, is its own folder in the
# build tree (skins/ and guide/ lie next to the executable) and <prefix>/share/vexmo once
# installed as <prefix>/bin/vexmo.
add_executable(vexmo ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vexmo PRIVATE vexmo_gui)
target_compile_definitions(vexmo PRIVATE VEXMO_VERSION="${PROJECT_VERSION}")
set_target_properties(vexmo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(TARGET vexmo_skins)
    add_dependencies(vexmo vexmo_skins)
endif()

install(TARGETS vexmo RUNTIME DESTINATION bin)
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

# The user guide the main window's link opens, in English and Chinese.
foreach(page en.html zh.html guide.css)
    configure_file(${PROJECT_SOURCE_DIR}/docs/guide/${page} ${CMAKE_BINARY_DIR}/guide/${page}
                   COPYONLY)
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/guide DESTINATION share/vexmo)
# The documentation for readers of share/doc: the README, the command-line reference and the
# design notes (the guide and the manual page sources go elsewhere).
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/vexmo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/vexmo/docs
        PATTERN guide EXCLUDE PATTERN man EXCLUDE)
