# Installing the show as a Linux program (GNUInstallDirs) and packing it as a Debian package
# (CPack): the programs, the default data set generated at build time, manual pages, desktop
# entry, icons, AppStream metainfo and the licence files.
include(GNUInstallDirs)

set(TROX_APP_ID "io.github.troxport.trox" CACHE STRING "Desktop and AppStream id of the program")
set(TROX_HOMEPAGE "https://troxport.github.io/trox/" CACHE STRING
    "Web site of the project, where the AppStream screenshot is published")
set(TROX_SCREENSHOT_URL "${TROX_HOMEPAGE}screenshots/wizard-room.png" CACHE STRING
    "Address of the published screenshot the metainfo shows")
set(TROX_SOURCE_URL "https://github.com/troxport/trox" CACHE STRING
    "Where the source of the program is published, for the copyright file")
set(TROX_FULL_DATADIR "${CMAKE_INSTALL_FULL_DATADIR}/trox")

# The installed program finds its data set beside its bin folder, wherever the tree is put.
file(RELATIVE_PATH TROX_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${TROX_FULL_DATADIR}")
set_property(SOURCE "${PROJECT_SOURCE_DIR}/assets/data_lookup.cpp" APPEND PROPERTY
             COMPILE_DEFINITIONS "TROX_DATA_FROM_BIN=\"${TROX_DATA_FROM_BIN}\"")

set(TROX_STAGE "${PROJECT_BINARY_DIR}/packaging")

# The default data set, written by the content generator.
set(TROX_DATA_DIR "${TROX_STAGE}/data")
add_custom_command(
  OUTPUT "${TROX_DATA_DIR}/.complete"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TROX_DATA_DIR}"
  COMMAND trox-content "${TROX_DATA_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${TROX_DATA_DIR}/.complete"
  DEPENDS trox-content
  COMMENT "Writing the default data set")

# The icon at the sizes of the hicolor theme.
set(TROX_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(TROX_ICON_FILES)
foreach(size ${TROX_ICON_SIZES})
  set(icon "${TROX_STAGE}/icons/hicolor/${size}x${size}/apps/${TROX_APP_ID}.png")
  add_custom_command(
    OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${TROX_STAGE}/icons/hicolor/${size}x${size}/apps"
    COMMAND trox-content --icon ${size} "${icon}"
    DEPENDS trox-content
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND TROX_ICON_FILES "${icon}")
endforeach()

# The window's icon and class: the 64x64 icon embedded into the window backend, and the
# desktop id as its class, so that a dock ties the window to its menu entry.
set(TROX_WINDOW_ICON "${PROJECT_BINARY_DIR}/generated/window_icon.inc")
add_custom_command(
  OUTPUT "${TROX_WINDOW_ICON}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/generated"
  COMMAND trox-content --icon 64 "${PROJECT_BINARY_DIR}/generated/window_icon.png"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_BINARY_DIR}/generated/window_icon.png
          -DOUTPUT=${TROX_WINDOW_ICON} -P ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS trox-content ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the window's icon")
target_sources(trox_sdl PRIVATE "${TROX_WINDOW_ICON}")
target_include_directories(trox_sdl PRIVATE "${PROJECT_BINARY_DIR}/generated")
target_compile_definitions(trox_sdl PRIVATE TROX_APP_ID="${TROX_APP_ID}")

# Manual pages (compressed, as Debian keeps them), desktop entry, metainfo, changelog.
set(TROX_MAN_FILES)
foreach(page trox trox-setup)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/${page}.6" "${TROX_STAGE}/man/${page}.6" @ONLY)
  add_custom_command(
    OUTPUT "${TROX_STAGE}/man/${page}.6.gz"
    COMMAND gzip -9nf -k "${TROX_STAGE}/man/${page}.6"
    DEPENDS "${TROX_STAGE}/man/${page}.6"
    COMMENT "Compressing the manual page ${page}(6)")
  list(APPEND TROX_MAN_FILES "${TROX_STAGE}/man/${page}.6.gz")
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/trox.desktop.in"
               "${TROX_STAGE}/${TROX_APP_ID}.desktop" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/trox.metainfo.xml.in"
               "${TROX_STAGE}/${TROX_APP_ID}.metainfo.xml" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog" "${TROX_STAGE}/changelog" COPYONLY)
add_custom_command(
  OUTPUT "${TROX_STAGE}/changelog.gz"
  COMMAND gzip -9nf -k "${TROX_STAGE}/changelog"
  DEPENDS "${TROX_STAGE}/changelog"
  COMMENT "Compressing the changelog")

# Bash completions, printed by each program from the option table it reads its command line
# with, so that they cannot drift from what it takes.
set(TROX_COMPLETION_FILES)
foreach(program trox trox-setup)
  add_custom_command(
    OUTPUT "${TROX_STAGE}/completions/${program}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${TROX_STAGE}/completions"
    COMMAND ${program} --completion > "${TROX_STAGE}/completions/${program}"
    DEPENDS ${program}
    COMMENT "Writing the bash completion of ${program}")
  list(APPEND TROX_COMPLETION_FILES "${TROX_STAGE}/completions/${program}")
endforeach()

configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright" "${TROX_STAGE}/copyright" @ONLY)

add_custom_target(trox-install-files ALL
  DEPENDS "${TROX_DATA_DIR}/.complete" ${TROX_ICON_FILES} ${TROX_MAN_FILES}
          "${TROX_STAGE}/changelog.gz" ${TROX_COMPLETION_FILES})

# A screenshot of a scene for the metainfo, to be published at TROX_SCREENSHOT_URL: the
# wizard's room of the opening, rendered offline. Built on demand, not installed.
add_custom_target(trox-screenshot
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TROX_STAGE}/screenshot-frames"
  COMMAND trox --data "${TROX_DATA_DIR}" --offline --frames "${TROX_STAGE}/screenshot-frames"
          --range 5600-5600 --max-frames 5601
  COMMAND ${CMAKE_COMMAND} -E copy "${TROX_STAGE}/screenshot-frames/frame_005600.png"
          "${TROX_STAGE}/screenshots/wizard-room.png"
  DEPENDS trox-install-files
  COMMENT "Rendering the screenshot")

install(TARGETS trox trox-setup RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${TROX_DATA_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/trox"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN ".complete" EXCLUDE)
install(FILES ${TROX_MAN_FILES} DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${TROX_STAGE}/${TROX_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TROX_STAGE}/${TROX_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${TROX_STAGE}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES ${TROX_COMPLETION_FILES}
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
install(FILES "${TROX_STAGE}/copyright" "${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES"
              "${TROX_STAGE}/changelog.gz" "${CMAKE_CURRENT_LIST_DIR}/README"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "/usr/share/doc/fonts-urw-base35/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME copyright.fonts-urw-base35)

# The Debian package: its dependencies are those of the shared libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trox)
set(CPACK_PACKAGE_VENDOR "The TROX port developers")
set(CPACK_PACKAGE_CONTACT "The TROX port developers <trox@troxport.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo from the DOS era")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TROX is a demo: a fixed show of 2D and 3D effects in 320x200 and 640x480
with 256 colours, synchronised to three tracker music modules. This port
plays it in a window or full screen, and records it into a video file
(with ffmpeg) or into PNG frames and a WAV file, the same on every machine.
.
The default data set (pictures, fonts, objects and music) is its own,
generated from source.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TROX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Two packings of one tree give the same bytes: with SOURCE_DATE_EPOCH set (scripts/package.sh
# takes the last commit's time) every staged file and folder is dated no later than it.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/clamp_times.cmake")
include(CPack)
