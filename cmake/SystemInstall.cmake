# A system-wide install (`cmake --install build --prefix /usr`, with DESTDIR for a package), relocatable
# by prefix, as the FHS has it: the command in bin/, the program folder (the program, its logon starter
# and the templates of the work folder) under lib/nemoria, the launcher, the icons, the metainfo, the manual
# pages and the terms under share/. The program folder stays read-only; each user's own is made from it
# at their first start (the bin/nemoria command, through nemoria_install start).
set(NEMORIA_SYSTEM_FOLDER lib/nemoria)

install(TARGETS nemoria nemoria_install DESTINATION ${NEMORIA_SYSTEM_FOLDER})
install(TARGETS startup DESTINATION ${NEMORIA_SYSTEM_FOLDER}/work)
# The user's data as first given (never the build folder's, which may hold a developer's own alarms),
# and the program's documents, pages and optional sound packs.
install(FILES work/startup.dat work/alarm_notification_list.dat work/url.dat
        DESTINATION ${NEMORIA_SYSTEM_FOLDER}/work)
install(FILES ${NEMORIA_WORK_DIR}/user_manual.pdf ${NEMORIA_WORK_DIR}/manual.css
              ${NEMORIA_WORK_DIR}/optional_sounds.html ${NEMORIA_WORK_DIR}/custom_sound.html
        DESTINATION ${NEMORIA_SYSTEM_FOLDER}/work)
install(DIRECTORY ${NEMORIA_WORK_DIR}/optional_sounds DESTINATION ${NEMORIA_SYSTEM_FOLDER}/work
        FILES_MATCHING PATTERN "*.dat")
install(PROGRAMS installer/nemoria DESTINATION bin)

# The launcher for the command on the PATH, written by the installer's own code (one text for both
# installs), named by the program's desktop id.
set(NEMORIA_SYSTEM_LAUNCHER ${CMAKE_BINARY_DIR}/${NEMORIA_APP_ID}.desktop)
add_custom_command(OUTPUT ${NEMORIA_SYSTEM_LAUNCHER}
  COMMAND nemoria_install launcher nemoria > ${NEMORIA_SYSTEM_LAUNCHER}
  DEPENDS nemoria_install VERBATIM)
# The entry of software centres, its releases made from NEWS.
set(NEMORIA_METAINFO ${CMAKE_BINARY_DIR}/${NEMORIA_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${NEMORIA_METAINFO}
  COMMAND ${NEMORIA_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/make_metainfo.py ${CMAKE_SOURCE_DIR}/resources/metainfo.xml.in
          ${CMAKE_SOURCE_DIR}/NEWS ${NEMORIA_APP_ID} ${NEMORIA_METAINFO}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_metainfo.py ${CMAKE_SOURCE_DIR}/resources/metainfo.xml.in ${CMAKE_SOURCE_DIR}/NEWS
  VERBATIM)
# The icon's PNG sizes beside the SVG, drawn from it.
set(NEMORIA_ICON_SIZES ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${NEMORIA_ICON_SIZES}/512x512/apps/nemoria.png
  COMMAND make_icons ${CMAKE_SOURCE_DIR}/resources/images/nemoria.svg nemoria ${NEMORIA_ICON_SIZES}
  DEPENDS make_icons ${CMAKE_SOURCE_DIR}/resources/images/nemoria.svg VERBATIM)
add_custom_target(system_desktop_files ALL
  DEPENDS ${NEMORIA_SYSTEM_LAUNCHER} ${NEMORIA_METAINFO} ${NEMORIA_ICON_SIZES}/512x512/apps/nemoria.png)

install(FILES ${NEMORIA_SYSTEM_LAUNCHER} DESTINATION share/applications)
install(FILES ${NEMORIA_METAINFO} DESTINATION share/metainfo)
install(DIRECTORY ${NEMORIA_ICON_SIZES}/ DESTINATION share/icons/hicolor)
install(FILES resources/images/nemoria.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES resources/images/nemoria-symbolic.svg DESTINATION share/icons/hicolor/symbolic/apps)
install(FILES docs/man/nemoria.1 DESTINATION share/man/man1)
install(FILES docs/man/ja/nemoria.1 DESTINATION share/man/ja/man1)
install(FILES COPYING NEWS DESTINATION share/doc/nemoria)
