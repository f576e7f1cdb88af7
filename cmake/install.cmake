# Installing the app as desktop and Linux-phone users install Qt apps (GNUInstallDirs): the
# programs in bin/, the shipped files in share/quillora, the browser plugin in lib/quillora, a
# desktop entry, an icon and AppStream metadata; `cpack -G DEB` makes a .deb of the same. The
# installed app finds its files from where it is (the paths between these folders are built
# into the launcher, engine/CMakeLists.txt) and keeps its data in the user's data folder.
include(GNUInstallDirs)
set(QUILLORA_APP_ID org.quillora.Quillora)

install(TARGETS quillora quillora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillora_browser)
  install(TARGETS quillora_browser LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillora)
endif()
install(DIRECTORY ${PROJECT_BINARY_DIR}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillora)

# The icon: the SVG, and a 256-pixel picture of it for what does not draw SVG.
set(QUILLORA_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/${QUILLORA_APP_ID}.svg)
set(QUILLORA_ICON_PNG ${PROJECT_BINARY_DIR}/packaging/${QUILLORA_APP_ID}.png)
add_custom_command(OUTPUT ${QUILLORA_ICON_PNG}
  COMMAND render-svg ${QUILLORA_ICON_SVG} ${QUILLORA_ICON_PNG}
  DEPENDS ${QUILLORA_ICON_SVG} render-svg
  COMMENT "Rendering the app's icon"
  VERBATIM)
add_custom_target(quillora_icon ALL DEPENDS ${QUILLORA_ICON_PNG})
configure_file(${PROJECT_SOURCE_DIR}/packaging/${QUILLORA_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/${QUILLORA_APP_ID}.metainfo.xml @ONLY)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QUILLORA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${QUILLORA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUILLORA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUILLORA_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillora)
set(CPACK_PACKAGE_CONTACT "Quillora developers <developers@quillora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Accept and work laundry pickup and delivery orders")
set(CPACK_PACKAGE_DESCRIPTION
  "The app of the service providers of a laundry pickup-and-delivery business, with its development backend (quillora-server).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries it links come from dpkg-shlibdeps; the fonts and the map's script are files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto-unhinted, fonts-urw-base35, libjs-leaflet, qt6-qpa-plugins")
include(CPack)
