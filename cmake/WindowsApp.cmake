# orvanel.exe, the windowed program for Windows, made whole: its icon in the program file, and
# gathered beside it everything a clean Windows needs to run it (Qt's DLLs, the Windows
# platform plugin, the style and image format plugins, the mingw runtime DLLs; Qt's French
# texts are built into the program). The window tests get the same runtime beside them.
# Targets: windows_installer (build-win/Orvanel-<version>-win64-setup.exe, NSIS) and
# windows_zip (build-win/Orvanel-<version>-win64-portable.zip).

set(ORVANEL_HOST_TOOLS "" CACHE PATH
    "Linux build whose orvanel-icon draws the program file's icon (tools/build-windows.sh makes one)")
set(ORVANEL_PUBLISHER "The Orvanel developers")

# The icon in the program file, under the name Qt's Windows plugin gives its windows by default.
set(win_dir ${PROJECT_BINARY_DIR}/windows-app)
set(icon ${win_dir}/orvanel.ico)
find_program(ORVANEL_ICON_TOOL orvanel-icon HINTS ${ORVANEL_HOST_TOOLS} REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${win_dir}
  COMMAND ${ORVANEL_ICON_TOOL} --ico ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg ${icon}
          16 24 32 48 64 128 256
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/orvanel.svg VERBATIM)
file(WRITE ${win_dir}/orvanel-icon.rc "IDI_ICON1 ICON \"${icon}\"\n")
set_source_files_properties(${win_dir}/orvanel-icon.rc PROPERTIES OBJECT_DEPENDS ${icon})
target_sources(orvanel PRIVATE ${win_dir}/orvanel-icon.rc)
set_target_properties(orvanel PROPERTIES WIN32_EXECUTABLE ON)
target_compile_definitions(orvanel PRIVATE ORVANEL_APP_ID="org.orvanel.Orvanel")

# The runtime: one list, copied beside the program and beside the window tests.
set(qt ${ORVANEL_QT_WINDOWS})
set(runtime_dlls)
foreach(module Core Gui Widgets Concurrent)
  list(APPEND runtime_dlls ${qt}/bin/Qt6${module}.dll)
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND runtime_dlls ${path})
endforeach()
list(APPEND runtime_dlls /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
file(GLOB style_plugins ${qt}/plugins/styles/*.dll)
file(GLOB image_plugins ${qt}/plugins/imageformats/*.dll)
set(platform_plugins ${qt}/plugins/platforms/qwindows.dll)

# orvanel_copy_runtime(TARGET FOLDER EXTRA_DLLS...): the runtime copied into FOLDER.
function(orvanel_copy_runtime target folder)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
            ${folder}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${runtime_dlls} ${ARGN} ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${platform_plugins} ${folder}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${style_plugins} ${folder}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${image_plugins} ${folder}/imageformats
    VERBATIM)
endfunction()
orvanel_copy_runtime(orvanel_runtime ${ORVANEL_BIN_DIR})
# The window tests run offscreen, and Qt Test drives them.
if(ORVANEL_BUILD_TESTS)
  orvanel_copy_runtime(orvanel_test_runtime ${PROJECT_BINARY_DIR}/tests ${qt}/bin/Qt6Test.dll)
  add_custom_command(TARGET orvanel_test_runtime POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt}/plugins/platforms/qoffscreen.dll
            ${PROJECT_BINARY_DIR}/tests/platforms VERBATIM)
endif()

# The program folder as it is shipped: the programs a user runs (the link writes its relay
# program into the user's folder when it needs it), the runtime, and
# the starter library in starter\ (so the installed program keeps the user's library in the
# application data folder). The portable zip adds Orvanel.tdb beside the program.
set(stage ${PROJECT_BINARY_DIR}/stage/Orvanel)
set(version ${PROJECT_VERSION})
add_custom_target(windows_stage
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/stage
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/starter ${stage}/platforms ${stage}/styles
          ${stage}/imageformats
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvanel> $<TARGET_FILE:orvanel-cli>
          ${runtime_dlls} ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${platform_plugins} ${stage}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy ${style_plugins} ${stage}/styles
  COMMAND ${CMAKE_COMMAND} -E copy ${image_plugins} ${stage}/imageformats
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANEL_BIN_DIR}/Orvanel.tdb ${stage}/starter
  COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${stage}
  DEPENDS orvanel orvanel-cli orvanel_starter_library
  VERBATIM)

find_program(ORVANEL_MAKENSIS makensis)
set(setup ${PROJECT_BINARY_DIR}/Orvanel-${version}-win64-setup.exe)
if(ORVANEL_MAKENSIS)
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
  # Both from one stage: the zip's library is added and taken out again around it.
  add_dependencies(windows_zip windows_installer)
endif()
