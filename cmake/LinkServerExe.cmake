# orvanel-link.exe in the program folder: on Linux, Band-in-a-Box under Wine is driven through
# it. Built with mingw-w64 (which tools/install-deps.sh installs) in a build of its own that
# holds only the link server and its layers, then copied beside the programs.
find_program(ORVANEL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(ORVANEL_MINGW_CXX)
  set(orvanel_link_exe_default ON)
else()
  set(orvanel_link_exe_default OFF)
endif()
option(ORVANEL_BUILD_LINK_EXE "Build orvanel-link.exe (mingw-w64) into the program folder"
       ${orvanel_link_exe_default})
set(ORVANEL_LINK_EXE ${ORVANEL_BIN_DIR}/orvanel-link.exe)
if(NOT ORVANEL_BUILD_LINK_EXE)
  return()
endif()

include(ExternalProject)
set(link_build ${PROJECT_BINARY_DIR}/link-exe)
set(launchers)
foreach(language C CXX)
  if(CMAKE_${language}_COMPILER_LAUNCHER)
    list(APPEND launchers -DCMAKE_${language}_COMPILER_LAUNCHER=${CMAKE_${language}_COMPILER_LAUNCHER})
  endif()
endforeach()
ExternalProject_Add(orvanel_link_exe
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${link_build}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw64.cmake
             -DCMAKE_BUILD_TYPE=Release -DORVANEL_LINK_SERVER_ONLY=ON -DORVANEL_BUILD_GUI=OFF
             -DORVANEL_BUILD_TESTS=OFF -DORVANEL_BUILD_BENCH=OFF ${launchers}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${link_build} --target orvanel-link
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${link_build}/bin/orvanel-link.exe ${ORVANEL_LINK_EXE}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ORVANEL_LINK_EXE})
