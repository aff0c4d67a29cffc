# What `cmake --install` puts on a system: the application, its desktop entry, its icons and its
# AppStream metadata, under the usual prefix folders (DESTDIR is honoured). The simulators, the
# tests and the benchmarks are for developers and are not installed.
include(GNUInstallDirs)

configure_file(${CMAKE_SOURCE_DIR}/data/${ZENTOR_BUNDLE_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${ZENTOR_BUNDLE_ID}.metainfo.xml @ONLY)

install(TARGETS vantiro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${ZENTOR_BUNDLE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${ZENTOR_BUNDLE_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${ZENTOR_BUNDLE_ID}-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
install(FILES ${CMAKE_BINARY_DIR}/data/${ZENTOR_BUNDLE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
