# Installing and packaging: the programs in bin/, every man page of docs/man/ (compressed, as
# Debian keeps them) in share/man/man1/, the sample resumes, the copyright file and the
# changelog in share/doc/career-reader/; and a Debian package of the same tree by CPack.
# Included at the end of the top-level list, so every program target is known by then.
include(GNUInstallDirs)

set(CAREER_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/career-reader)

install(TARGETS career-reader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET career-import)
  install(TARGETS career-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET career-publish)
  install(TARGETS career-publish RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# gzip -9n: no name or time stamp in the header, so the same page always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(career_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

file(GLOB CAREER_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/*.1)
set(CAREER_COMPRESSED_DOCS)
foreach(page ${CAREER_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  career_gzip(${page} ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz)
  list(APPEND CAREER_COMPRESSED_DOCS ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
career_gzip(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
  ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
list(APPEND CAREER_COMPRESSED_DOCS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man)
add_custom_target(career_compressed_docs ALL DEPENDS ${CAREER_COMPRESSED_DOCS})

# serving.md and publishing.md beside them: the man pages point to them.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright
  ${CMAKE_CURRENT_SOURCE_DIR}/docs/serving.md ${CMAKE_CURRENT_SOURCE_DIR}/docs/publishing.md
  ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CAREER_DOC_DIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/examples/ DESTINATION ${CAREER_DOC_DIR}/examples)
# The web program and its page, where career-publish finds them once installed.
if(CAREER_WEB_BUILT)
  install(FILES ${CAREER_WEB_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/career-reader/web)
endif()

# The package's version follows the project's where it names one.
if(PROJECT_VERSION)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
else()
  set(CPACK_PACKAGE_VERSION 1.0.0)
endif()
set(CPACK_PACKAGE_NAME career-reader)
set(CPACK_PACKAGE_VENDOR "Quilx Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode resume viewer")
set(CPACK_PACKAGE_DESCRIPTION "Career Reader shows a job seeker's resume, held in a directory of small
text files, on a full 80 x 25 PC text screen in any terminal: each section in
its own framed window, a page browser for the whole resume, printing and a
temporary shell. A secure mode serves the resume over SSH without letting
readers reach the host; career-publish writes it as a static web site.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Career Reader developers <career-reader@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
