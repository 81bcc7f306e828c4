# What a Windows user downloads: the program folder staged in build-win/stage/Orvanel, the NSIS
# installer Orvanel-<version>-win64-setup.exe and the portable zip
# Orvanel-<version>-win64-portable.zip (targets windows_installer and windows_zip). The folder
# holds the programs a user runs (orvanel.exe with its runtime when the windowed program is
# built, orvanel-cli.exe always, listening's DLLs when listening is built), the program's icon,
# and the starter library in starter\ so that the installed program keeps the user's library in
# the application data folder; the zip adds Orvanel.tdb beside the programs, which makes its
# folder portable. The link writes its relay program into the user's folder when it needs it.

set(ORVANEL_HOST_TOOLS "" CACHE PATH
    "Linux build whose orvanel-icon draws the Windows icon (tools/build-windows.sh makes one)")
set(ORVANEL_PUBLISHER "The Orvanel developers")
find_program(ORVANEL_ICON_TOOL orvanel-icon HINTS ${ORVANEL_HOST_TOOLS} NO_CMAKE_FIND_ROOT_PATH)
find_program(ORVANEL_MAKENSIS makensis)
if(NOT ORVANEL_ICON_TOOL)
  if(ORVANEL_BUILD_GUI)
    message(FATAL_ERROR "the Windows program's icon needs a Linux build's orvanel-icon "
                        "(-DORVANEL_HOST_TOOLS=<its bin folder>; tools/build-windows.sh makes one)")
  endif()
  return()
endif()

set(ORVANEL_WINDOWS_ICON ${PROJECT_BINARY_DIR}/windows-app/orvanel.ico)
add_custom_command(OUTPUT ${ORVANEL_WINDOWS_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/windows-app
  COMMAND ${ORVANEL_ICON_TOOL} --ico ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg
          ${ORVANEL_WINDOWS_ICON} 16 24 32 48 64 128 256
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg VERBATIM)
add_custom_target(orvanel_windows_icon DEPENDS ${ORVANEL_WINDOWS_ICON})
if(ORVANEL_BUILD_GUI)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsApp.cmake)
endif()

set(stage ${PROJECT_BINARY_DIR}/stage/Orvanel)
set(stage_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/stage
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/starter
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvanel-cli> ${ORVANEL_WINDOWS_ICON} ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANEL_BIN_DIR}/Orvanel.tdb ${stage}/starter)
set(stage_depends orvanel-cli orvanel_starter_library orvanel_windows_icon)
# Listening's DLLs, which orvanel-cli and orvanel.exe both load.
if(TARGET orvanel_listening)
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy ${ORVANEL_LISTENING_DLLS} ${stage})
endif()
if(TARGET orvanel)
  list(APPEND stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVANEL_BIN_DIR}/platforms ${stage}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVANEL_BIN_DIR}/styles ${stage}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVANEL_BIN_DIR}/imageformats ${stage}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvanel> ${ORVANEL_WINDOWS_RUNTIME_DLLS} ${stage})
  list(APPEND stage_depends orvanel orvanel_runtime)
endif()
add_custom_target(windows_stage ${stage_commands} DEPENDS ${stage_depends} VERBATIM)

set(version ${PROJECT_VERSION})
if(ORVANEL_MAKENSIS)
  set(setup ${PROJECT_BINARY_DIR}/Orvanel-${version}-win64-setup.exe)
  add_custom_target(windows_installer
    COMMAND ${ORVANEL_MAKENSIS} -V2 -DVERSION=${version} "-DPUBLISHER=${ORVANEL_PUBLISHER}"
            -DSTAGE=${stage} -DOUTFILE=${setup} ${PROJECT_SOURCE_DIR}/installer/Orvanel.nsi
    DEPENDS windows_stage
    COMMENT "Installer: ${setup}" VERBATIM)
endif()
set(zip ${PROJECT_BINARY_DIR}/Orvanel-${version}-win64-portable.zip)
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANEL_BIN_DIR}/Orvanel.tdb ${stage}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Orvanel
  COMMAND ${CMAKE_COMMAND} -E rm -f ${stage}/Orvanel.tdb
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/stage
  DEPENDS windows_stage
  COMMENT "Portable zip: ${zip}" VERBATIM)
if(TARGET windows_installer)
  # Both from one stage: the zip's library goes in and out again around the zip.
  add_dependencies(windows_zip windows_installer)
endif()
