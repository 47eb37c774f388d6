# The Debian package (scripts/package): everything `cmake --install` puts
# under /usr, the copyright and changelog Debian asks for, and dependencies
# worked out from the binaries by dpkg-shlibdeps.
set(TSY_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/tessary")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION "${TSY_DOC_DIR}")
# Debian wants the changelog compressed with gzip -9n (no name, no time).
# The package is built by the project itself, without a Debian revision in
# its version (a native package), so the file is changelog.gz.
set(TSY_CHANGELOG_GZ "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(
  OUTPUT "${TSY_CHANGELOG_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/packaging"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog.Debian" > "${TSY_CHANGELOG_GZ}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog.Debian"
  COMMENT "Compressing the Debian changelog")
add_custom_target(tsy_changelog ALL DEPENDS "${TSY_CHANGELOG_GZ}")
install(FILES "${TSY_CHANGELOG_GZ}" DESTINATION "${TSY_DOC_DIR}")

# The package is built from a cold tree (in CI too), where every source
# would parse the same standard and Qt headers again: they are compiled once
# per library. Off in other builds, where ccache serves repeated compiles and
# does not cache sources that use a precompiled header unless told to.
option(TSY_PRECOMPILE_HEADERS "Precompile the most included headers" OFF)
if(TSY_PRECOMPILE_HEADERS)
  set(TSY_STD_PCH <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <string>
                  <vector>)
  target_precompile_headers(tsycore PRIVATE ${TSY_STD_PCH})
  target_precompile_headers(tsyui PRIVATE ${TSY_STD_PCH} <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
                            <QDialogButtonBox> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel>
                            <QLineEdit> <QMenu> <QMessageBox> <QPainter> <QPushButton> <QString> <QVBoxLayout>)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The Tessary developers <packages@tessary.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for TrueType fonts")
# CPack puts the summary first and indents the rest itself; an empty line
# becomes Debian's " ." paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessary opens TrueType and OpenType fonts, WOFF and WOFF2 web fonts, members\n"
    "of font collections and installed fonts, shows every glyph in a grid and\n"
    "edits outlines point by point. It edits metrics, character mappings, names,\n"
    "kerning and every table, finds and repairs problems in outlines, traces\n"
    "pictures, kerns and autohints, tests, installs and prints fonts.\n"
    "\n"
    "The package carries the editor tsy4, the command-line tool tsytool with the\n"
    "same engine, and tsyshl-register, which offers to open font files with\n"
    "Tessary in the context menus of Dolphin, Nemo, Caja, PCManFM and Thunar.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessary.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window system through plug-ins, which no binary links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fontconfig")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
