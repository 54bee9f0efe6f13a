# cmake --install: the library, its header, the Python binding and the documents, in the usual
# places of a prefix. The binding goes into a folder beside the library's, so that its load()
# finds the library without a path.
include(GNUInstallDirs)
install(TARGETS strandloom64
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/exports.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/strandloom)
if(WIN32)
  set(binding_dir ${CMAKE_INSTALL_BINDIR}/strandloom)
else()
  set(binding_dir ${CMAKE_INSTALL_LIBDIR}/strandloom)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/python/strandloom.py DESTINATION ${binding_dir})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
