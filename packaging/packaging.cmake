# What `cpack` puts into the Debian package: the two programs, the menu entry
# with its icon, the AppStream data and the admin command's manual page.
include(GNUInstallDirs)

set(TAVLORA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
install(TARGETS tavlora tavlora-admin RUNTIME DESTINATION bin)
install(FILES ${TAVLORA_PACKAGING_DIR}/tavlora.desktop DESTINATION share/applications)
install(FILES ${TAVLORA_PACKAGING_DIR}/tr.com.tavlora.Tavlora.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${TAVLORA_PACKAGING_DIR}/tavlora.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# Bitmap icons for menus that do not draw SVG, rendered from the one picture.
find_program(RSVG_CONVERT rsvg-convert)
set(TAVLORA_ICON_OUTPUTS)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tavlora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TAVLORA_PACKAGING_DIR}/tavlora.svg
      DEPENDS ${TAVLORA_PACKAGING_DIR}/tavlora.svg VERBATIM)
    list(APPEND TAVLORA_ICON_OUTPUTS ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the package gets the SVG icon only")
endif()

set(TAVLORA_MANPAGE ${CMAKE_BINARY_DIR}/man/tavlora-admin.1.gz)
add_custom_command(OUTPUT ${TAVLORA_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9nc '${TAVLORA_PACKAGING_DIR}/tavlora-admin.1' > '${TAVLORA_MANPAGE}'"
  DEPENDS ${TAVLORA_PACKAGING_DIR}/tavlora-admin.1 VERBATIM)
install(FILES ${TAVLORA_MANPAGE} DESTINATION share/man/man1)
add_custom_target(tavlora_package_files ALL DEPENDS ${TAVLORA_ICON_OUTPUTS} ${TAVLORA_MANPAGE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlora)
set(CPACK_PACKAGE_VENDOR Tavlora)
set(CPACK_PACKAGE_CONTACT "Tavlora <destek@tavlora.com.tr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pre-accounting for small trading businesses")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavlora keeps the companies, product cards, purchase and sale invoices,\n\
payments, collections and account statements of small Turkish trading\n\
businesses over a shared MariaDB database, or a local one of its own with\n\
daily backups. Includes tavlora-admin to prepare and back up a server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tavlora.com.tr)
# Libraries the programs link come from dpkg-shlibdeps; what they load at run
# time or start as programs is named here: Qt's MySQL driver, the local
# default's server, the tools of the backups, the font the windows are laid
# out for where Tahoma is missing and Qt's own Turkish texts of the dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-mysql, mariadb-server, mariadb-client, fonts-liberation2, qt6-translations-l10n")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
