# Installing like a desktop program: the programs in bin/, the link server for Wine in
# lib/orvanel/, the starter library in share/orvanel/, the desktop entry, AppStream metainfo, icons, manual pages and bash
# completion; and a Debian package of all that (cmake --build build --target package).
# The stand-in Band-in-a-Box host, the build tools, tests and benchmarks are not installed.
include(GNUInstallDirs)

set(ORVANEL_APP_ID "org.orvanel.Orvanel" CACHE STRING
    "Desktop application ID: the program's domain name reversed")
set(ORVANEL_HOMEPAGE "https://orvanel.example.org/" CACHE STRING "The program's web page")
set(ORVANEL_MAINTAINER "The Orvanel developers <orvanel@example.org>" CACHE STRING
    "Maintainer of the Debian package")
# The day of the release that the project's version names; set it with each new version.
set(ORVANEL_RELEASE_DATE "2026-12-15")

set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(dist ${PROJECT_BINARY_DIR}/dist) # files made for installing
set(share_dir ${CMAKE_INSTALL_DATADIR})

# The starter library, made afresh from its SQL: never the build tree's own library, which
# may hold the developer's changes.
add_custom_command(OUTPUT ${dist}/Orvanel.tdb
  COMMAND ${CMAKE_COMMAND} -E rm -f ${dist}/Orvanel.tdb
  COMMAND orvanel-mklib ${ORVANEL_STARTER_SQL} ${dist}/Orvanel.tdb
  DEPENDS orvanel-mklib ${ORVANEL_STARTER_SQL} VERBATIM)

# Manual pages from the programs' --help and --version, compressed as Debian wants them.
find_program(ORVANEL_HELP2MAN help2man REQUIRED)
set(man_pages)
function(orvanel_man_page program target name)
  set(page ${dist}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/man
    COMMAND ${ORVANEL_HELP2MAN} --no-info --section 1 --name ${name} --output ${page}
            $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} VERBATIM)
  set(man_pages ${man_pages} ${page}.gz PARENT_SCOPE)
endfunction()
orvanel_man_page(orvanel-cli orvanel-cli "Orvanel's operations without a window")

# Bash completion, from the command table of orvanel-cli.
add_custom_command(OUTPUT ${dist}/orvanel-cli.bash
  COMMAND sh -c "\"$1\" completion bash > \"$2\"" sh $<TARGET_FILE:orvanel-cli>
          ${dist}/orvanel-cli.bash
  DEPENDS orvanel-cli VERBATIM)

# Debian's record of the licence and of the versions.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence_body "${licence}")
string(REGEX REPLACE "\n" "\n " licence_body "${licence_body}")
file(WRITE ${dist}/copyright.in
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Orvanel\n\nFiles: *\nCopyright: 2026 The Orvanel developers\n"
  "License: MIT\n ${licence_body}\n")
configure_file(${dist}/copyright.in ${dist}/copyright COPYONLY)
string(TIMESTAMP changelog_time "%a, %d %b %Y 12:00:00 +0000" UTC)
file(WRITE ${dist}/changelog.in
  "orvanel (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}.\n\n"
  " -- ${ORVANEL_MAINTAINER}  ${changelog_time}\n")
configure_file(${dist}/changelog.in ${dist}/changelog.Debian COPYONLY)
add_custom_command(OUTPUT ${dist}/changelog.Debian.gz
  COMMAND gzip -9nkf ${dist}/changelog.Debian
  DEPENDS ${dist}/changelog.Debian VERBATIM)

set(made ${dist}/Orvanel.tdb ${dist}/orvanel-cli.bash ${dist}/changelog.Debian.gz)

install(TARGETS orvanel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The link server that drives Band-in-a-Box under Wine, where the installed programs look for
# it (PREFIX/lib/orvanel/ for PREFIX/bin/). Wine runs it as a plain file.
if(ORVANEL_BUILD_LINK_EXE)
  install(FILES ${ORVANEL_LINK_EXE} DESTINATION lib/orvanel)
endif()
install(FILES ${dist}/Orvanel.tdb DESTINATION ${share_dir}/orvanel)
install(FILES ${dist}/orvanel-cli.bash DESTINATION ${share_dir}/bash-completion/completions
        RENAME orvanel-cli)
install(FILES ${dist}/copyright ${dist}/changelog.Debian.gz
        DESTINATION ${share_dir}/doc/orvanel) # the package name

if(ORVANEL_BUILD_GUI)
  orvanel_man_page(orvanel orvanel "practice songs of scales and modes for Band-in-a-Box")
  configure_file(${desktop_dir}/orvanel.metainfo.xml.in
                 ${dist}/${ORVANEL_APP_ID}.metainfo.xml @ONLY)
  # The icon in the sizes of the icon theme, drawn from its SVG.
  set(icon_sizes 16 22 24 32 48 64 128 256)
  set(icon_pngs)
  foreach(size ${icon_sizes})
    list(APPEND icon_pngs ${dist}/icons/${size}x${size}/apps/orvanel.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_pngs}
    COMMAND orvanel-icon ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg ${dist}/icons
            ${icon_sizes}
    DEPENDS orvanel-icon ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg VERBATIM)
  list(APPEND made ${icon_pngs})

  # The window tells the desktop which entry it belongs to.
  target_compile_definitions(orvanel PRIVATE ORVANEL_APP_ID="${ORVANEL_APP_ID}")
  install(TARGETS orvanel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${desktop_dir}/orvanel.desktop DESTINATION ${share_dir}/applications
          RENAME ${ORVANEL_APP_ID}.desktop)
  install(FILES ${dist}/${ORVANEL_APP_ID}.metainfo.xml DESTINATION ${share_dir}/metainfo)
  install(DIRECTORY ${dist}/icons/ DESTINATION ${share_dir}/icons/hicolor)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg
          DESTINATION ${share_dir}/icons/hicolor/scalable/apps)
endif()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(orvanel_install_files ALL DEPENDS ${made} ${man_pages})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanel)
set(CPACK_PACKAGE_VENDOR "The Orvanel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practice songs of scales and modes for Band-in-a-Box")
set(CPACK_PACKAGE_DESCRIPTION
  "Orvanel writes practice songs for Band-in-a-Box, the accompaniment program:\n"
  "a scale or mode walked by a melodic figure in a rhythm pattern, for one\n"
  "instrument, in one key or through a circle of keys, over a metronome or a\n"
  "Band-in-a-Box style. It can make a running Band-in-a-Box load, play and stop\n"
  "the song. orvanel-cli offers the same operations from a terminal.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1) # the first package of each version
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORVANEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVANEL_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps; Qt's window system plugins are
# loaded at run time, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SQLite (the library file), SDL (the joystick), FluidSynth (preview, render), libsndfile
# (sound files) and the listening libraries are opened on their first call, so no program links
# them either: their packages are named here, after their SONAMEs.
set(orvanel_loaded_packages "libsqlite3-0" "libsdl2-2.0-0")
if(ORVANEL_BUILD_EXPORT)
  list(APPEND orvanel_loaded_packages "libfluidsynth3" "libsndfile1")
endif()
if(ORVANEL_BUILD_LISTENING)
  list(APPEND orvanel_loaded_packages "libaubio5" "librtmidi6" "libportaudio2")
endif()
if(ORVANEL_BUILD_GUI)
  list(APPEND orvanel_loaded_packages "qt6-qpa-plugins")
endif()
list(JOIN orvanel_loaded_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The preview and the rendered sound play through a General MIDI sound font, and the Score
# window engraves with LilyPond; without them those say what is missing and the rest works.
if(ORVANEL_BUILD_EXPORT)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm, lilypond")
endif()
include(CPack)
