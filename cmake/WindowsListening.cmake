# Listening in the Windows build: the libraries tools/build-listening-windows.sh cross-builds
# into caches outside the tree (ORVANEL_LISTENING_WINDOWS, its folders; by default the ones the
# script has built), as imported targets orvanel_win::<name>, and their DLLs in one list
# (ORVANEL_LISTENING_DLLS) copied beside the programs and the tests. Linked normally, with
# import libraries; RtMidi is a static library. ORVANEL_WINDOWS_LISTENING_FOUND says whether
# all four are there; each missing one is named.

if(NOT DEFINED ORVANEL_LISTENING_WINDOWS)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/build-listening-windows.sh --print
                  OUTPUT_VARIABLE folders OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" folders "${folders}")
  set(ORVANEL_LISTENING_WINDOWS "${folders}" CACHE STRING
      "Folders of the listening libraries built for Windows (tools/build-listening-windows.sh)")
endif()

# orvanel_listening_library(NAME LIBRARY_FILE [DLL_PATTERN] [LINK ...]): orvanel_win::NAME from
# the first folder that holds LIBRARY_FILE under lib/.
function(orvanel_listening_library name library_file dll_pattern)
  foreach(folder ${ORVANEL_LISTENING_WINDOWS})
    if(EXISTS ${folder}/lib/${library_file})
      set(found ${folder})
      break()
    endif()
  endforeach()
  if(NOT found)
    message(STATUS "Listening for Windows: ${name} is not built (tools/build-listening-windows.sh)")
    set(orvanel_listening_missing TRUE PARENT_SCOPE)
    return()
  endif()
  if(dll_pattern)
    file(GLOB dll ${found}/bin/${dll_pattern} ${found}/lib/${dll_pattern})
    add_library(orvanel_win::${name} SHARED IMPORTED GLOBAL)
    set_target_properties(orvanel_win::${name} PROPERTIES IMPORTED_LOCATION ${dll}
                          IMPORTED_IMPLIB ${found}/lib/${library_file})
    set(ORVANEL_LISTENING_DLLS ${ORVANEL_LISTENING_DLLS} ${dll} PARENT_SCOPE)
  else()
    add_library(orvanel_win::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(orvanel_win::${name} PROPERTIES IMPORTED_LOCATION ${found}/lib/${library_file})
  endif()
  set_target_properties(orvanel_win::${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${found}/include
                        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

set(ORVANEL_LISTENING_DLLS)
set(orvanel_listening_missing FALSE)
orvanel_listening_library(aubio libaubio.dll.a libaubio-*.dll)
orvanel_listening_library(sndfile libsndfile.dll.a libsndfile*.dll)
orvanel_listening_library(portaudio libportaudio.dll.a libportaudio*.dll)
orvanel_listening_library(rtmidi librtmidi.a "" winmm)
if(TARGET orvanel_win::rtmidi)
  set_property(TARGET orvanel_win::rtmidi APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS __WINDOWS_MM__)
endif()
if(orvanel_listening_missing)
  set(ORVANEL_WINDOWS_LISTENING_FOUND OFF)
else()
  set(ORVANEL_WINDOWS_LISTENING_FOUND ON)
endif()

# orvanel_copy_listening_dlls(): the DLLs beside the programs and the tests, before anything that
# links them runs (the starter library and the tests run under Wine at build and test time).
function(orvanel_copy_listening_dlls)
  add_custom_target(orvanel_listening_dlls ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANEL_BIN_DIR} ${PROJECT_BINARY_DIR}/tests
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVANEL_LISTENING_DLLS} ${ORVANEL_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVANEL_LISTENING_DLLS} ${PROJECT_BINARY_DIR}/tests
    VERBATIM)
endfunction()
