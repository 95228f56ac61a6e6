# The installed game: the launcher, the install rules and the desktop files.
#
# `cmake --install build --prefix P` puts the commands in P/bin, the game's own program in
# P/libexec/veltrane, the content pack in P/share/veltrane and the desktop entry, icons, AppStream
# metainfo and manual pages where desktops and man look for them. It installs what a player needs
# and nothing else: no runner, tests, benchmarks or forge (the package builds the content with
# forge, and the player never runs it). The content pack must have been built first
# (`cmake --build build --target content`).
include(GNUInstallDirs)

set(VELTRANE_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/veltrane)
set(VELTRANE_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/veltrane)
set(VELTRANE_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
# The version and date of this release, as debian/changelog has them too.
set(VELTRANE_VERSION 1.0.0)
set(VELTRANE_RELEASE_DATE 2026-12-21)
# The AppStream id. example.org stands in until the project has a home of its own on the web.
set(VELTRANE_APP_ID org.example.Veltrane)

# Installed programs find the installation beside themselves, so they are told only the relative
# paths (veltrane_launcher's find_install).
file(RELATIVE_PATH share_from_bin /${CMAKE_INSTALL_BINDIR} /${VELTRANE_INSTALL_SHAREDIR})
file(RELATIVE_PATH game_from_bin /${CMAKE_INSTALL_BINDIR} /${VELTRANE_INSTALL_GAMEDIR}/veltrane)

add_library(veltrane_launcher STATIC ${CMAKE_SOURCE_DIR}/apps/launcher/player_folders.cpp)
target_include_directories(veltrane_launcher PUBLIC ${CMAKE_SOURCE_DIR}/apps/launcher)
target_compile_definitions(veltrane_launcher PRIVATE
  VELTRANE_SHARE_FROM_BIN="${share_from_bin}" VELTRANE_GAME_FROM_BIN="${game_from_bin}")
# The settings tools find the player's files, and the installed defaults, as the launcher does.
target_link_libraries(veltrane_settings_files PRIVATE veltrane_launcher)
add_executable(veltrane-launcher ${CMAKE_SOURCE_DIR}/apps/launcher/main.cpp)
target_link_libraries(veltrane-launcher PRIVATE veltrane_launcher veltrane_platform)
# Called veltrane like the game, whose name build/bin/veltrane keeps for play.sh and the tests.
set_target_properties(veltrane-launcher PROPERTIES
  OUTPUT_NAME veltrane RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)

# The icons, painted by forge.
set(VELTRANE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VELTRANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${VELTRANE_ICON_SIZES})
  list(APPEND icon_files ${VELTRANE_ICON_DIR}/${size}x${size}/veltrane.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND forge icons ${VELTRANE_ICON_DIR}
  DEPENDS forge
  COMMENT "Painting the desktop icons into ${VELTRANE_ICON_DIR}")
add_custom_target(icons ALL DEPENDS ${icon_files})

install(TARGETS veltrane-launcher veltrane-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS veltrane RUNTIME DESTINATION ${VELTRANE_INSTALL_GAMEDIR})
set(man_pages ${VELTRANE_DIST_DIR}/man/veltrane.6 ${VELTRANE_DIST_DIR}/man/veltrane-config.6)
if(TARGET veltrane-setup)
  install(TARGETS veltrane-setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND man_pages ${VELTRANE_DIST_DIR}/man/veltrane-setup.6)
endif()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(CODE "
  if(NOT EXISTS \"${GAME_DIR}/config.dat\" OR NOT IS_DIRECTORY \"${GAME_DIR}/data\")
    message(FATAL_ERROR \"The content pack is not in ${GAME_DIR}: build it first with \"
                        \"cmake --build ${CMAKE_BINARY_DIR} --target content\")
  endif()")
install(FILES ${GAME_DIR}/config.dat DESTINATION ${VELTRANE_INSTALL_SHAREDIR})
install(FILES ${GAME_DIR}/veltrane.ini DESTINATION ${VELTRANE_INSTALL_SHAREDIR} OPTIONAL)
install(DIRECTORY ${GAME_DIR}/data ${GAME_DIR}/addon DESTINATION ${VELTRANE_INSTALL_SHAREDIR})

# The menu entry offers the settings window where there is one.
set(VELTRANE_DESKTOP_ACTIONS "")
if(TARGET veltrane-setup)
  set(VELTRANE_DESKTOP_ACTIONS
    "Actions=Settings;\n\n[Desktop Action Settings]\nName=Settings\nExec=veltrane-setup")
endif()
set(VELTRANE_DESKTOP_FILE ${CMAKE_BINARY_DIR}/dist/veltrane.desktop)
set(VELTRANE_METAINFO_FILE ${CMAKE_BINARY_DIR}/dist/${VELTRANE_APP_ID}.metainfo.xml)
configure_file(${VELTRANE_DIST_DIR}/veltrane.desktop.in ${VELTRANE_DESKTOP_FILE} @ONLY)
configure_file(${VELTRANE_DIST_DIR}/veltrane.metainfo.xml.in ${VELTRANE_METAINFO_FILE} @ONLY)
install(FILES ${VELTRANE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELTRANE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${VELTRANE_ICON_SIZES})
  install(FILES ${VELTRANE_ICON_DIR}/${size}x${size}/veltrane.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
