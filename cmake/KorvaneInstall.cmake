# The install rules: the program, the demo server, and what the desktop reads (share/linux): the
# desktop entry, the AppStream metainfo, the icon as SVG and as PNGs of the usual sizes (rendered
# from the SVG at build time by rsvg-convert, of librsvg2-bin), and the manual pages.
include(GNUInstallDirs)

set(korvane_desktop_dir ${PROJECT_SOURCE_DIR}/share/linux)

install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The loopback reporting server with its demo data, installed under the name that says what it is
# for a user.
install(PROGRAMS $<TARGET_FILE:korvane-test-server> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME korvane-demo-server)

install(FILES ${korvane_desktop_dir}/korvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${korvane_desktop_dir}/com.kelptools.korvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${korvane_desktop_dir}/korvane.1 ${korvane_desktop_dir}/korvane-demo-server.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(korvane_icon ${korvane_desktop_dir}/korvane.svg)
install(FILES ${korvane_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(KORVANE_RSVG_CONVERT rsvg-convert)
if(KORVANE_RSVG_CONVERT)
  set(korvane_pngs)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/korvane-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${KORVANE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${korvane_icon}
      DEPENDS ${korvane_icon} VERBATIM)
    list(APPEND korvane_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME korvane.png)
  endforeach()
  add_custom_target(korvane_icons ALL DEPENDS ${korvane_pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the icon is installed as SVG only")
endif()
