# What the Debian package holds and how CPack builds it:
#   cmake --build build --target package      (build/pelidor_<version>_amd64.deb)
# The program and its conversion program lie together under /usr/lib/pelidor, where the
# start-up checks look beside the program; /usr/bin/pelidor points there.

include(GNUInstallDirs)

set(PELIDOR_MAINTAINER "The Pelidor developers <developers@pelidor.invalid>"
  CACHE STRING "The package's maintainer, name and address")
set(PELIDOR_WEB_BASE "https://pelidor.invalid"
  CACHE STRING "Where the project's pages lie; the screenshots are found under it")
string(TIMESTAMP PELIDOR_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PELIDOR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(packaging_in ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(program_folder lib/pelidor)

install(TARGETS pelidor pldconvert RUNTIME DESTINATION ${program_folder})
file(MAKE_DIRECTORY ${packaging_out})
file(CREATE_LINK ../${program_folder}/pelidor ${packaging_out}/pelidor SYMBOLIC)
install(FILES ${packaging_out}/pelidor DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${packaging_in}/org.pelidor.Pelidor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging_in}/org.pelidor.Pelidor.metainfo.xml.in ${packaging_out}/org.pelidor.Pelidor.metainfo.xml @ONLY)
install(FILES ${packaging_out}/org.pelidor.Pelidor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_in}/pelidor-backup.service ${packaging_in}/pelidor-backup.timer
  DESTINATION lib/systemd/user)

# The icon drawn at each size of the hicolor theme.
add_custom_command(OUTPUT ${packaging_out}/icons/64x64/apps/pelidor.png
  COMMAND pelidor-icons ${packaging_out}/icons
  DEPENDS pelidor-icons
  COMMENT "Drawing the program's icon")
# The man page is made from --help and --version, so the two never drift apart.
add_custom_command(OUTPUT ${packaging_out}/pelidor.1.gz
  COMMAND help2man --no-info --no-discard-stderr --section=1
    "--name=run a taxidermy shop: customers, projects, prices and payments"
    --output=${packaging_out}/pelidor.1 $<TARGET_FILE:pelidor>
  COMMAND gzip -9nf ${packaging_out}/pelidor.1
  DEPENDS pelidor
  COMMENT "Writing the man page from pelidor --help")
configure_file(${packaging_in}/copyright ${packaging_out}/copyright @ONLY)
configure_file(${packaging_in}/changelog.Debian ${packaging_out}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND gzip -9nc ${packaging_out}/changelog.Debian > ${packaging_out}/changelog.gz
  DEPENDS ${packaging_out}/changelog.Debian)
# The package is native (no Debian revision), so its changelog is changelog.gz.
# Made by a normal build only where the tools are (the man page needs help2man).
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_target(pelidor_package_files ALL DEPENDS ${packaging_out}/icons/64x64/apps/pelidor.png
    ${packaging_out}/pelidor.1.gz ${packaging_out}/changelog.gz)
endif()

install(DIRECTORY ${packaging_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${packaging_out}/pelidor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelidor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelidor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pelidor developers")
set(CPACK_PACKAGE_CONTACT ${PELIDOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run a taxidermy shop: customers, projects, prices and payments")
set(CPACK_PACKAGE_DESCRIPTION
  "Pelidor keeps a taxidermy shop's customers and their projects, prices
each project from the shop's own price tables, takes payments and prints
receipts, worksheets, lists, labels and tags, keeps vendors and supplies,
and backs up, restores and exports the shop's data.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PELIDOR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELIDOR_WEB_BASE})
# The libraries come from dpkg-shlibdeps; the database drivers are plug-ins it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
