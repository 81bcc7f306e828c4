# orvanel.exe, the windowed program for Windows, made whole: its icon in the program file, and
# gathered beside it everything a clean Windows needs to run it (Qt's DLLs, the Windows
# platform plugin, the style and image format plugins, the mingw runtime DLLs; Qt's French
# texts are built into the program). The window tests get the same runtime beside them.
# Included by cmake/WindowsPackage.cmake, which makes the icon and ships what this gathers.

# The icon under the name Qt's Windows plugin gives its windows by default.
set(win_dir ${PROJECT_BINARY_DIR}/windows-app)
file(WRITE ${win_dir}/orvanel-icon.rc "IDI_ICON1 ICON \"${ORVANEL_WINDOWS_ICON}\"\n")
set_source_files_properties(${win_dir}/orvanel-icon.rc PROPERTIES OBJECT_DEPENDS
                            ${ORVANEL_WINDOWS_ICON})
target_sources(orvanel PRIVATE ${win_dir}/orvanel-icon.rc)
add_dependencies(orvanel orvanel_windows_icon)
set_target_properties(orvanel PROPERTIES WIN32_EXECUTABLE ON)
target_compile_definitions(orvanel PRIVATE ORVANEL_APP_ID="org.orvanel.Orvanel")

# The runtime: one list, copied beside the program and beside the window tests.
set(qt ${ORVANEL_QT_WINDOWS})
set(ORVANEL_WINDOWS_RUNTIME_DLLS)
foreach(module Core Gui Widgets Concurrent)
  list(APPEND ORVANEL_WINDOWS_RUNTIME_DLLS ${qt}/bin/Qt6${module}.dll)
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND ORVANEL_WINDOWS_RUNTIME_DLLS ${path})
endforeach()
list(APPEND ORVANEL_WINDOWS_RUNTIME_DLLS /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
file(GLOB style_plugins ${qt}/plugins/styles/*.dll)
file(GLOB image_plugins ${qt}/plugins/imageformats/*.dll)
set(platform_plugins ${qt}/plugins/platforms/qwindows.dll)

# orvanel_copy_runtime(TARGET FOLDER EXTRA_DLLS...): the runtime copied into FOLDER.
function(orvanel_copy_runtime target folder)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
            ${folder}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVANEL_WINDOWS_RUNTIME_DLLS} ${ARGN} ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${platform_plugins} ${folder}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${style_plugins} ${folder}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${image_plugins} ${folder}/imageformats
    VERBATIM)
endfunction()
orvanel_copy_runtime(orvanel_runtime ${ORVANEL_BIN_DIR})
# The window tests run offscreen, and Qt Test drives them.
if(ORVANEL_BUILD_TESTS)
  orvanel_copy_runtime(orvanel_test_runtime ${PROJECT_BINARY_DIR}/tests ${qt}/bin/Qt6Test.dll)
  # Offscreen, Qt for Windows draws text with the fonts in lib/fonts beside the program: the
  # DejaVu fonts the Linux tests draw with (Debian's fonts-dejavu-core).
  file(GLOB test_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf)
  add_custom_command(TARGET orvanel_test_runtime POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt}/plugins/platforms/qoffscreen.dll
            ${PROJECT_BINARY_DIR}/tests/platforms
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/tests/lib/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${test_fonts} ${PROJECT_BINARY_DIR}/tests/lib/fonts
    VERBATIM)
endif()
