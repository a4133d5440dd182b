# The Debian package (scripts/package): cpack -G DEB from a build tree. Installed to /usr:
# bin/vexmo and bin/vexmoctl (stripped), share/vexmo with the skins and the user guide, the udev
# rule, the desktop file, the icons, the AppStream metainfo, the bash completion, the manual
# pages, and in share/doc/vexmo the copyright file and the changelog. Dependencies come from the
# binaries.
set(VEXMO_HOMEPAGE "https://vexmo.github.io" CACHE STRING "Project homepage named by the package")
set(VEXMO_SCREENSHOT_URL "${VEXMO_HOMEPAGE}/screenshots" CACHE STRING
    "Where the gallery's screenshots are published (AppStream)")
set(CPACK_PACKAGE_CONTACT "The Vexmo developers <vexmo@users.noreply.github.com>")

configure_file(${CMAKE_CURRENT_LIST_DIR}/../io.github.vexmo.Vexmo.metainfo.xml
               ${CMAKE_BINARY_DIR}/io.github.vexmo.Vexmo.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/io.github.vexmo.Vexmo.metainfo.xml DESTINATION share/metainfo)

# The machine-readable copyright file, its licence text taken from LICENSE (the permission
# notice on, each line indented by one blank, empty lines as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(VEXMO_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission is hereby granted" notice_start)
string(SUBSTRING "${licence}" ${notice_start} -1 notice)
string(STRIP "${notice}" notice)
string(REPLACE "\n\n" "\n.\n" notice "${notice}")
string(REPLACE "\n" "\n " VEXMO_LICENSE_TEXT " ${notice}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/package/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION share/doc/vexmo)

# The changelog, kept in CHANGELOG at the root, installed as Debian keeps a native package's.
find_program(VEXMO_GZIP gzip REQUIRED)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
    COMMAND sh -c "\"$1\" -9n -c \"$2\" > \"$3\"" sh ${VEXMO_GZIP} ${PROJECT_SOURCE_DIR}/CHANGELOG
            ${CMAKE_BINARY_DIR}/package/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(vexmo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/vexmo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for a dual-mode gaming mouse")
# Every line under 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Vexmo configures the buttons, DPI levels, polling rate, sensor settings,\n\
macros and profiles of a dual-mode gaming mouse (USB 248a:5b2e, 248a:5b2f)\n\
over HID, from a tray application and from the command line (vexmoctl).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VEXMO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "udev")
# What the program uses when present: the faces its layouts are sized for (docs/FONTS.md), Qt's
# translations for its file dialogs in Chinese, and a launcher for the user guide's link.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wine, fonts-wqy-microhei, fonts-dejavu-core, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
