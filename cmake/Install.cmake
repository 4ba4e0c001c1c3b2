# make install: one installation folder, <prefix>/lib/marrowby, holding the
# five programs side by side with their helpers and shared libraries (each
# finds the others through RPATH $ORIGIN), the claim and print templates in
# Reports, and the database's migrations and seed rows; beside it the desktop
# entry and icon of Marrowby. Pelliset and Quorrel are started by Marrowby
# only and Fennick by none, so they get no desktop entry.
#
#   cmake --install build --prefix /opt/marrowby    (or make install PREFIX=... DESTDIR=...)
#   make package                                     (a Debian package of it, for /usr)
set(MARROWBY_INSTALL_DIR lib/marrowby)
# The vendor's update key (update-manifest keys), installed as update-key.pub
# where the updater looks; the release's sequence goes into the installed
# manifest, so that the installation refuses anything signed before it.
set(MARROWBY_UPDATE_PUBLIC_KEY ${CMAKE_SOURCE_DIR}/cmake/install/update-key.pub CACHE FILEPATH
    "The public key whose signature the installed updater accepts")
set(MARROWBY_RELEASE_SEQUENCE 0 CACHE STRING "The sequence of the release this build installs")

set(_marrowby_programs Marrowby Pelliset Quorrel Fennick Sallowin tenantdb marrowby_xls_extract marrowby-start)
set(_marrowby_libraries platform database core marrowby webview webview_engine sms_sender quorrel helpviewer
    sallowin platform_update)
foreach(_t IN LISTS _marrowby_programs _marrowby_libraries)
  if(TARGET ${_t})
    install(TARGETS ${_t} RUNTIME DESTINATION ${MARROWBY_INSTALL_DIR} LIBRARY DESTINATION ${MARROWBY_INSTALL_DIR})
  endif()
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/database/schema ${CMAKE_SOURCE_DIR}/src/database/seed
        DESTINATION ${MARROWBY_INSTALL_DIR} FILES_MATCHING PATTERN "*.sql")
install(FILES ${MARROWBY_UPDATE_PUBLIC_KEY} DESTINATION ${MARROWBY_INSTALL_DIR} RENAME update-key.pub)
# The same picture as every window's icon.
install(FILES ${CMAKE_SOURCE_DIR}/src/platform/forms/icons/marrowby.png DESTINATION share/icons/hicolor/256x256/apps)

# Written at install time: the desktop entry names the folder under the prefix
# the installation really has, and the template tools of this build fill
# Reports (a template already there is kept).
install(CODE "
  set(_folder \"\${CMAKE_INSTALL_PREFIX}/${MARROWBY_INSTALL_DIR}\")
  file(READ \"${CMAKE_SOURCE_DIR}/cmake/install/marrowby.desktop.in\" _entry)
  string(REPLACE \"@MARROWBY_PROGRAM_DIR@\" \"\${_folder}\" _entry \"\${_entry}\")
  file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/marrowby.desktop\" \"\${_entry}\")
  # The release installed, in the installed manifest's form; it lists no
  # file, so the first update brings every file of its release.
  file(WRITE \"\$ENV{DESTDIR}\${_folder}/update-manifest.txt\"
       \"MARROWBY-UPDATE 2\\nproduct SOFTWARE\\\\Vintrel\\\\Vintrel Norvo렌탈관리\\nversion ${PROJECT_VERSION}\\nsequence ${MARROWBY_RELEASE_SEQUENCE}\\n\")
  foreach(_tool \"$<TARGET_FILE:claim_templates>\" \"$<TARGET_FILE:print_templates>\")
    execute_process(COMMAND \"\${_tool}\" \"\$ENV{DESTDIR}\${_folder}\" RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR \"\${_tool} could not write the templates into \$ENV{DESTDIR}\${_folder}\")
    endif()
  endforeach()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowby)
set(CPACK_PACKAGE_VENDOR Vintrel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rental business suite: Marrowby, its SMS senders, help viewer and update wizard")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Staged through DESTDIR, so that what is written at install time names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Marks the packaged programs' folder as the package manager's own.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/install/packaged.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vintrel")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs load, as Debian 12 names their packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6sql6, libqt6sql6-sqlite, libqt6sql6-psql, libqt6network6, libqt6printsupport6, qt6-qpa-plugins, libqt6webenginewidgets6, libsqlite3-0, libsodium23, libcurl4, libxlsxwriter4, libzip4, libfreexl1, xdg-utils")
include(CPack)
