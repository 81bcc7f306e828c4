# The Qt for Windows that tools/build-qt-windows.sh cross-builds into a cache outside the tree:
# its folder is searched for Qt's packages, and Debian's host Qt tools (moc, rcc, uic) serve
# the build. ORVANEL_QT_WINDOWS names the cache; by default the one that script builds.
if(NOT ORVANEL_QT_WINDOWS)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/build-qt-windows.sh --print
                  OUTPUT_VARIABLE qt_cache OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(ORVANEL_QT_WINDOWS ${qt_cache} CACHE PATH "Qt for Windows (tools/build-qt-windows.sh)")
endif()
if(NOT EXISTS ${ORVANEL_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake)
  message(FATAL_ERROR "Qt for Windows is not in ${ORVANEL_QT_WINDOWS}: build it with "
                      "tools/build-qt-windows.sh (about an hour), or build without the windows "
                      "(-DORVANEL_BUILD_GUI=OFF)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ORVANEL_QT_WINDOWS})
set(Qt6_DIR ${ORVANEL_QT_WINDOWS}/lib/cmake/Qt6)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
