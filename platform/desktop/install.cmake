# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it. The
# executable looks for its pack at ../share/plumora/pack from its own folder, so the folders here
# are fixed to bin/ and share/ whatever GNUInstallDirs would say.
install(TARGETS plumora RUNTIME DESTINATION bin)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/plumora.desktop DESTINATION share/applications)

if(DEFINED PLUMORA_PACK_DIR)
  # The pack is made at build time, so what it holds is only known when installing. Its build
  # bookkeeping (.stamps), the link to the source tree's override folder and the menu icons
  # (installed into the icon theme instead) stay behind, and so do the drawings' SVG sources:
  # they sit beside each PNG in the build's pack for an artist to open, the game reads only the
  # PNGs, and they would be some 450 files and a megabyte in every install. The scalable menu
  # icon is an SVG too; it comes from icons/, which this exclusion does not reach.
  install(CODE "
    set(pack \"${PLUMORA_PACK_DIR}\")
    # file(INSTALL) puts \$ENV{DESTDIR} in front by itself (CPack stages the package so).
    set(root \"\${CMAKE_INSTALL_PREFIX}\")
    if(NOT EXISTS \"\${pack}/index.json\")
      message(FATAL_ERROR \"the asset pack \${pack} has not been made; build the project first\")
    endif()
    file(INSTALL \"\${pack}/\" DESTINATION \"\${root}/share/plumora/pack\" USE_SOURCE_PERMISSIONS
         PATTERN .stamps EXCLUDE PATTERN override EXCLUDE PATTERN icons EXCLUDE
         PATTERN *.svg EXCLUDE)
    if(IS_DIRECTORY \"\${pack}/icons\")
      file(INSTALL \"\${pack}/icons/\" DESTINATION \"\${root}/share/icons\")
    endif()
  ")
endif()

set(CPACK_PACKAGE_NAME plumora)
set(CPACK_PACKAGE_VENDOR "The Plumora developers")
set(CPACK_PACKAGE_CONTACT "The Plumora developers <plumora@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A touch game for small children about looking after a baby")
set(CPACK_PACKAGE_DESCRIPTION
    "Plumora is a game for small children: a bath in fifteen steps, feeding, bedtime, a cookie-jar story, a two-stage house decoration and four learning mini-games, reached from a hub. Nothing can be failed, voices praise the child, and every activity ends in a celebration. --kiosk locks the child in until a parent holds Escape.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the executable's libraries (SDL2 and its image, font and mixer parts,
# pugixml, the C++ runtime) into Depends; the mixer's MP3 decoder is a plugin it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmpg123-0")
include(CPack)
