# `cmake --install` lays the game out as a desktop game: the binary in bin/, its data in
# share/stretchling/, and the launcher entry, metainfo and icons where desktops look for them.
# `cpack -G DEB` packages the same layout.

set(SL_APP_ID org.stretchling.Stretchling)
set(SL_DATA_DEST ${CMAKE_INSTALL_DATADIR}/stretchling)

install(TARGETS stretchling RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES project.json DESTINATION ${SL_DATA_DEST})
install(DIRECTORY scenes DESTINATION ${SL_DATA_DEST} FILES_MATCHING PATTERN "*.json")
install(DIRECTORY assets/anim assets/sounds assets/sprites DESTINATION ${SL_DATA_DEST}/assets)

# The text font travels with the game, so an installed game draws the same letters anywhere.
find_file(SL_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT SL_FONT_FILE)
  message(FATAL_ERROR "DejaVuSans.ttf not found (tools/setup installs fonts-dejavu-core)")
endif()
install(FILES ${SL_FONT_FILE} DESTINATION ${SL_DATA_DEST}/assets/fonts)

install(FILES dist/${SL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(dist/${SL_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${SL_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${SL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES assets/icons/stretchling-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SL_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME stretchling)
set(CPACK_PACKAGE_VENDOR "Stretchling developers")
set(CPACK_PACKAGE_CONTACT "Stretchling developers <stretchling@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle platformer with a body of stretching blocks")
set(CPACK_PACKAGE_DESCRIPTION "Steer a small character whose body is a chain of square blocks: \
grow it up, down, left or right, shrink it back, walk, jump, crouch, carry objects onto targets \
and dodge hazards through a chain of puzzle levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The dependencies are the Debian packages of the shared libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
