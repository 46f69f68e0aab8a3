# Installing the program and making its Debian package (cpack -G DEB).
include(GNUInstallDirs)
# The program starts its text reader from its own folder, so both go to the same one. An
# installed program finds no par/ beside it and keeps its settings in the user's folder.
install(TARGETS zemlo_index zemlo_pdf_text RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zemlo-index)
set(CPACK_PACKAGE_VENDOR "Zemlo")
set(CPACK_PACKAGE_CONTACT "Zemlo Index <zemlo-index@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "index browser for the PDF issues of the magazine Zemlo")
set(CPACK_PACKAGE_DESCRIPTION
  "Zemlo Index shows the covers of the photography magazine Zemlo and the index of its
articles, filters the index by words, keywords and authors, and opens an article at its page
in the built-in PDF view or the user's own reader. Dutch user interface.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zemlo-index)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the designed font's stand-in and Qt's
# own Dutch texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
# A system with no other fonts shows the dialogs in a typewriter face.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
