# The Debian package (scripts/package): cpack -G DEB from a build tree. Installed to /usr:
# bin/vexmo (link) and bin/vexmoctl, lib/vexmo with the skins, the udev rule, the desktop file,
# the icons, the AppStream metainfo and the bash completion. Dependencies come from the binaries.
set(VEXMO_HOMEPAGE "https://vexmo.github.io" CACHE STRING "Project homepage named by the package")
set(VEXMO_SCREENSHOT_URL "${VEXMO_HOMEPAGE}/screenshots" CACHE STRING
    "Where the gallery's screenshots are published (AppStream)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/../io.github.vexmo.Vexmo.metainfo.xml
               ${CMAKE_BINARY_DIR}/io.github.vexmo.Vexmo.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/io.github.vexmo.Vexmo.metainfo.xml DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Vexmo developers <vexmo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for a dual-mode gaming mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexmo configures the buttons, DPI levels, polling rate, sensor settings, macros and\n\
profiles of a dual-mode gaming mouse (USB 248a:5b2e, 248a:5b2f) over HID, from a tray\n\
application and from the command line (vexmoctl).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VEXMO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
