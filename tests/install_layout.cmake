# cmake -DBUILD_DIR=... -DPREFIX=... -P install_layout.cmake: installs the build into PREFIX and
# fails when a file an installation must hold is missing.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file
    bin/zemlo_index bin/zemlo_pdf_text
    share/applications/nl.zemlo.ZemloIndex.desktop share/metainfo/nl.zemlo.ZemloIndex.metainfo.xml
    share/icons/hicolor/scalable/apps/nl.zemlo.ZemloIndex.svg
    share/man/man1/zemlo_index.1.gz share/doc/zemlo-index/copyright)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/doc/zemlo-index/copyright copyright)
if(NOT copyright MATCHES "Copyright")
  message(FATAL_ERROR "the copyright file names no copyright")
endif()
