# The Debian package: everything `cmake --install` puts in place, under /usr.
#   cmake --build <build> && (cd <build> && cpack -G DEB)
# The desktop's own triggers (MIME database, menus, icon cache) pick the files up, so the package
# needs no maintainer scripts.

set(CPACK_PACKAGE_NAME zelitodosimple)
set(CPACK_PACKAGE_VENDOR "Korvan")
set(CPACK_PACKAGE_CONTACT "Korvan <feedback@korvan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain to-do lists in the system tray")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "zeliToDo - Simple keeps plain lists of things to do in the system tray. A left click on its tray icon "
    "shows or hides a small window with the list, a middle click adds a task and a right click opens a menu "
    "with every command. Every change is saved at once, and a backup copy of each list is kept.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_NAME zelitodosimple)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.korvan.example/software/zelitodo-simple/")
# dpkg-shlibdeps finds the Qt libraries the program links; the SVG image plugin that draws the
# icons is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")

include(CPack)
