# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (GCC, posix threads), linked
# statically so the programs need no DLL beside them. Programs built here run on this machine
# under Wine through tools/wine-run.sh (tests, and the starter library made at build time).
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#         -DORVANEL_WINDOWS_DEPS=<folder with SQLite and GoogleTest built for Windows>
# tools/build-windows.sh does all of it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(orvanel_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${orvanel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${orvanel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${orvanel_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${orvanel_mingw} ${ORVANEL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Each run gets a private Wine prefix made from one base prefix kept in the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh --home ${CMAKE_BINARY_DIR}/wine)
