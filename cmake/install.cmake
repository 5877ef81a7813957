# Installation in the usual places under the prefix, and the Debian package.
#   cmake --install build [--prefix DIR]     program, sample bank, icon, menu entry
#   ./dev deb  (cpack -G DEB in build/)      build/brenquil_<version>_<arch>.deb
# An installed program keeps the learner's study file in the user's data
# folder and copies the sample bank from share/brenquil/ on first start; it
# finds the sample bank relative to its own folder, so the prefix can be
# changed at install time.
include(GNUInstallDirs)

file(RELATIVE_PATH BRENQUIL_SAMPLE_BANK_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/brenquil/brenquil.db)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/studyfile.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             BRENQUIL_SAMPLE_BANK_FROM_PROGRAM="${BRENQUIL_SAMPLE_BANK_FROM_PROGRAM}")

install(TARGETS brenquil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SAMPLE_DB} DESTINATION ${CMAKE_INSTALL_DATADIR}/brenquil)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/brenquil.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/brenquil.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME brenquil)
set(CPACK_PACKAGE_VENDOR "Brenquil")
set(CPACK_PACKAGE_CONTACT "Brenquil developers <brenquil@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "study aid for the multiple-choice part of a Japanese IT qualification exam")
set(CPACK_PACKAGE_DESCRIPTION
    "Brenquil builds sets of past exam questions by category, exam, text or past answers, judges each answer at once with its explanation, and keeps statistics, charts and the whole answer history. The study file is kept in ~/.local/share/brenquil/.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the program links come from dpkg-shlibdeps; what Qt loads at
# run time it cannot see: the platform plugins, the SQLite driver, Qt's own
# translations, and the font the window is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, qt6-translations-l10n, fonts-noto-cjk")
include(CPack)
