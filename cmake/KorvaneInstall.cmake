# The install rules: the program, the demo server, and what the desktop reads (share/linux): the
# desktop entry, the AppStream metainfo, the icon as SVG and as PNGs of the usual sizes (rendered
# from the SVG at build time by rsvg-convert, of librsvg2-bin), and the manual pages; and the example
# of an administrator's settings file, for the firm's IT to copy to /etc/xdg/korvane/. The manual
# pages and the metainfo are made from their .in files with the version and the release date of
# debian/changelog's first entry.
include(GNUInstallDirs)

set(korvane_desktop_dir ${PROJECT_SOURCE_DIR}/share/linux)

# The date of the changelog's first entry (" -- NAME <MAIL>  Tue, 15 Dec 2026 01:00:00 +0000").
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog korvane_trailers REGEX "^ -- ")
list(GET korvane_trailers 0 korvane_trailer)
if(NOT korvane_trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's first entry has no date: '${korvane_trailer}'")
endif()
set(korvane_day ${CMAKE_MATCH_1})
set(korvane_year ${CMAKE_MATCH_3})
set(korvane_months Jan January Feb February Mar March Apr April May May Jun June Jul July Aug August
  Sep September Oct October Nov November Dec December)
list(FIND korvane_months ${CMAKE_MATCH_2} korvane_month_at)
math(EXPR korvane_month_number "${korvane_month_at} / 2 + 1")
math(EXPR korvane_month_at "${korvane_month_at} + 1")
list(GET korvane_months ${korvane_month_at} KORVANE_RELEASE_MONTH)
string(APPEND KORVANE_RELEASE_MONTH " ${korvane_year}")
if(korvane_month_number LESS 10)
  set(korvane_month_number 0${korvane_month_number})
endif()
if(korvane_day LESS 10)
  set(korvane_day 0${korvane_day})
endif()
set(KORVANE_RELEASE_DATE ${korvane_year}-${korvane_month_number}-${korvane_day})
set(KORVANE_VERSION ${PROJECT_VERSION})
set(korvane_made_dir ${CMAKE_CURRENT_BINARY_DIR}/share)
foreach(file korvane.1 korvane-demo-server.1 com.kelptools.korvane.metainfo.xml)
  configure_file(${korvane_desktop_dir}/${file}.in ${korvane_made_dir}/${file} @ONLY)
endforeach()

install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The loopback reporting server with its demo data, installed under the name that says what it is
# for a user.
install(PROGRAMS $<TARGET_FILE:korvane-test-server> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME korvane-demo-server)

install(FILES ${korvane_desktop_dir}/korvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${korvane_made_dir}/com.kelptools.korvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${korvane_made_dir}/korvane.1 ${korvane_made_dir}/korvane-demo-server.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${korvane_desktop_dir}/examples/Korvane.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvane/examples)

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
