# orvanel_layer(NAME [DEPS ...]): a static library made of every .cpp of the calling folder.
function(orvanel_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} ${scope} ${L_DEPS})
endfunction()

# orvanel_gtest(NAME SOURCES... DEPS ...): one GoogleTest executable registered with CTest.
# Built for Windows, the whole program is one CTest test run under Wine (each run starts Wine
# in a private prefix, which costs seconds); otherwise each test case is a CTest test.
function(orvanel_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# orvanel_test_path(VAR PATH): PATH as a program built here sees it. Under Wine the machine's
# root is drive Z:, so the Windows build's tests get Z:/... for the files of the build.
function(orvanel_test_path var path)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set(${var} "Z:${path}" PARENT_SCOPE)
  else()
    set(${var} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# orvanel_qt_test(NAME SOURCES... DEPS ...): one Qt Test program driving windows on the
# offscreen platform, registered with CTest (nothing when the Qt program is not built).
function(orvanel_qt_test name)
  if(NOT ORVANEL_BUILD_GUI)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} Qt6::Test)
  # Under Wine each run also makes its private prefix; Qt's runtime lies beside the tests. Wine
  # hands Windows programs no QT_ variables, so the platform comes on the command line.
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    add_dependencies(${name} orvanel_test_runtime)
    set(timeout 900)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(timeout 300)
  endif()
  # Qt's own libraries keep some memory until exit; the suppressions name only those.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/app/lsan.supp")
endfunction()

# orvanel_soname(VAR LIBRARY_FILE): the file name the dynamic loader looks for when a program
# asks for this shared library (its SONAME), for libraries opened on demand.
function(orvanel_soname var library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump
                  RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "No SONAME found in ${library}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# orvanel_on_demand(TARGET MODULE LIBRARY DEFINE): TARGET's forwarding functions open LIBRARY on
# their first call (platform/LibraryOnDemand.h), so it is not linked: TARGET gets the headers of
# pkg-config MODULE and, as the string DEFINE, the SONAME to open.
function(orvanel_on_demand target module library define)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${define}_MODULE REQUIRED ${module})
  target_include_directories(${target} PUBLIC ${${define}_MODULE_INCLUDE_DIRS})
  find_library(${define}_FILE NAMES ${library} HINTS ${${define}_MODULE_LIBRARY_DIRS} REQUIRED)
  orvanel_soname(soname ${${define}_FILE})
  target_compile_definitions(${target} PRIVATE ${define}="${soname}")
endfunction()
