# Installing helix7 as a Debian program installs it (cmake --install, make
# install PREFIX=..., make deb): the two programs, the sample presentation,
# the documents, the manual pages made from the --help texts, and h7's bash
# completion. CPack's DEB package takes its dependencies from dpkg-shlibdeps.
include(GNUInstallDirs)

install(TARGETS helix7 h7 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data DESTINATION ${CMAKE_INSTALL_DATADIR}/helix7/sample)
set(HELIX7_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/helix7)
# The README links into docs/, so the pages keep that folder beside it.
install(FILES README.md DESTINATION ${HELIX7_DOC_DIR})
install(DIRECTORY docs/ DESTINATION ${HELIX7_DOC_DIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.jpg")
install(FILES tools/completion/h7.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME h7)

# Manual pages, compressed as Debian installs them; made from the programs'
# --help texts by tools/man/man_page.sh.
set(manual_pages)
foreach(program helix7 h7)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
            ${CMAKE_SOURCE_DIR}/tools/man/man_page.sh ${program} $<TARGET_FILE:${program}> ${PROJECT_VERSION}
            > ${CMAKE_BINARY_DIR}/man/${program}.1
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${program}.1
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/tools/man/man_page.sh
    COMMENT "Manual page ${program}(1)")
  list(APPEND manual_pages ${page})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What Debian asks of every package beside its files: the copyright and a
# changelog, compressed.
# helix7 is its own upstream (a native package), so its changelog is changelog.gz.
set(debian_changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${debian_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/cmake/debian/changelog > ${debian_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES cmake/debian/copyright ${debian_changelog} DESTINATION ${HELIX7_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME helix7)
set(CPACK_PACKAGE_CONTACT "helix7 maintainers <maintainers@helix7.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual presentation engine and its authoring tool")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "helix7 plays presentations of music, 3D worlds, pictures and effects,\n"
  "drawn with OpenGL against an MP3 soundtrack whose play position is the\n"
  "clock. h7, the authoring tool, checks scripts, captures frames and videos\n"
  "without a display, previews, draws timelines, imports worlds and packs a\n"
  "presentation with its players for publishing.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens EGL at run time, which dpkg-shlibdeps cannot see: h7's captures
# without a display need it and Mesa's drivers. h7 capture --video runs ffmpeg.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
