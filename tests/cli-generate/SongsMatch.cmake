# Writes songs with the Windows orvanel-cli (under Wine) and the Linux one for a table of option
# sets and fails unless every song, metronome style and the starter libraries are the same bytes.
#   cmake -DLINUX_BIN=<Linux bin folder> -DWINDOWS_BIN=<Windows bin folder>
#         -DRUNNER=<wine-run.sh|--home|DIR> -DWORK=<scratch folder> -P SongsMatch.cmake
set(cases
  "single|--tonic C"
  "circle|--circle"
  "three-four|--style metronome-3/4 --tonic F"
  "external-style|--style JAZZ.STY --beats 3"
  "tempo-500|--tempo 500 --choruses 40")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/linux ${WORK}/windows)
set(failures "")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${LINUX_BIN}/Orvanel.tdb
                        ${WINDOWS_BIN}/Orvanel.tdb RESULT_VARIABLE differ)
if(differ)
  list(APPEND failures "the starter libraries differ")
endif()

# Windows paths for the batch file that runs every case in one Wine session.
function(windows_path var path)
  string(REPLACE "/" "\\" native "Z:${path}")
  set(${var} "${native}" PARENT_SCOPE)
endfunction()
windows_path(cli ${WINDOWS_BIN}/orvanel-cli.exe)
windows_path(library ${WINDOWS_BIN}/Orvanel.tdb)
set(batch "@echo off\r\n")
foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 options)
  separate_arguments(options UNIX_COMMAND "${options}")
  file(MAKE_DIRECTORY ${WORK}/linux/${name} ${WORK}/windows/${name})
  execute_process(COMMAND ${LINUX_BIN}/orvanel-cli generate --library ${LINUX_BIN}/Orvanel.tdb
                          --biab-folder ${WORK}/linux/${name} ${options}
                  RESULT_VARIABLE code OUTPUT_QUIET)
  if(code)
    list(APPEND failures "${name}: the Linux orvanel-cli failed (${code})")
  endif()
  windows_path(folder ${WORK}/windows/${name})
  list(JOIN options " " words)
  string(APPEND batch "${cli} generate --library ${library} --biab-folder ${folder} ${words}\r\n"
                      "if errorlevel 1 exit /b 1\r\n")
endforeach()
file(WRITE ${WORK}/generate.bat "${batch}")
string(REPLACE "|" ";" runner "${RUNNER}")
windows_path(script ${WORK}/generate.bat)
execute_process(COMMAND ${runner} cmd.exe /c ${script} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(code)
  list(APPEND failures "the Windows orvanel-cli failed (${code}): ${out}")
endif()

foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  foreach(file Orvanel.mgu scales.sty)
    set(linux ${WORK}/linux/${name}/${file})
    set(windows ${WORK}/windows/${name}/${file})
    if(EXISTS ${linux} OR EXISTS ${windows})
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${linux} ${windows}
                      RESULT_VARIABLE differ)
      if(differ)
        list(APPEND failures "${name}: ${file} differs")
      endif()
    endif()
  endforeach()
  if(NOT EXISTS ${WORK}/linux/${name}/Orvanel.mgu)
    list(APPEND failures "${name}: no song was written")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Windows and Linux songs differ:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "${count} option sets: the same bytes from both systems")
