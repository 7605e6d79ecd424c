# A system-wide install (`cmake --install build --prefix /usr`, with DESTDIR for a package), relocatable
# by prefix, as the FHS has it: the command in bin/, the program folder (the program, its logon starter
# and the templates of the work folder) under lib/nemoria, the launcher, the icon, the manual pages and
# the terms under share/. The program folder stays read-only; each user's own is made from it at their
# first start (the bin/nemoria command, through nemoria_install start).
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
# installs).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/nemoria.desktop
  COMMAND nemoria_install launcher nemoria > ${CMAKE_BINARY_DIR}/nemoria.desktop
  DEPENDS nemoria_install VERBATIM)
add_custom_target(system_launcher ALL DEPENDS ${CMAKE_BINARY_DIR}/nemoria.desktop)
install(FILES ${CMAKE_BINARY_DIR}/nemoria.desktop DESTINATION share/applications)
install(FILES resources/images/nemoria.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES docs/man/nemoria.1 DESTINATION share/man/man1)
install(FILES docs/man/ja/nemoria.1 DESTINATION share/man/ja/man1)
install(FILES COPYING NEWS DESTINATION share/doc/nemoria)
