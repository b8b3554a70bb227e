# Shared build settings: warnings, platform definitions, GoogleTest and test registration.

# Options every target of ours gets; third-party code (GoogleTest) does not.
add_library(vantora_options INTERFACE)
# Win32 structures are routinely initialised as {sizeof s}: the rest zeroed on purpose.
target_compile_options(vantora_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_include_directories(vantora_options INTERFACE ${PROJECT_SOURCE_DIR})

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(VANTORA_EXE_NAME QRN64)
    set(VANTORA_APP_TITLE "Vantora x64")
  else()
    set(VANTORA_EXE_NAME QRN)
    set(VANTORA_APP_TITLE "Vantora")
  endif()
  target_compile_definitions(vantora_options INTERFACE
    UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000006)
  target_compile_options(vantora_options INTERFACE -municode)
  # Each executable must load nothing but system DLLs.
  # No -ffunction-sections / --gc-sections: binutils' PE linker script keeps every .pdata section, and each
  # one references its function, so nothing is collected (measured on the 64-bit program: .text 3,368,616 ->
  # 3,365,064 bytes, the same number of functions, and the same idle private memory). LLVM's linker does
  # collect them (.text -8 %, image -300 KB, idle private -180 KB) but is not part of this tool chain.
  target_link_options(vantora_options INTERFACE -municode -static -static-libgcc -static-libstdc++)
  # Wine runs the 64-bit tests; in the 32-bit tree the program is built and linked, the tests and their
  # helper programs only on request (nothing can run them).
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(VANTORA_RUN_TESTS ON)
    set(VANTORA_TESTS_EXCLUDE "")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR})
  else()
    set(VANTORA_RUN_TESTS OFF)
    set(VANTORA_TESTS_EXCLUDE EXCLUDE_FROM_ALL)
  endif()
else()
  set(VANTORA_RUN_TESTS ON)
  set(VANTORA_TESTS_EXCLUDE "")
  option(VANTORA_SANITIZE "Build with AddressSanitizer and UBSan" ON)
  if(VANTORA_SANITIZE)
    set(VANTORA_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(vantora_options INTERFACE ${VANTORA_SAN_FLAGS})
    target_link_options(vantora_options INTERFACE ${VANTORA_SAN_FLAGS})
    # The sanitizer tree exists to run the tests: -O1 (what the sanitizers are made for) compiles about a
    # third faster than -O2, and line tables are all their reports need. The Windows trees keep their own
    # optimisation (-Os) and its warnings.
    target_compile_options(vantora_options INTERFACE -O1 -g1)
  endif()
endif()

# Debug information of the shipped program: the layers it is linked from are compiled with -g (the DWARF
# ends up in the .dbg file beside the executable). Test and benchmark code is compiled without it.
set(VANTORA_DEBUG_INFO "")
if(WIN32 AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
  set(VANTORA_DEBUG_INFO -g)
endif()

# Files are compiled in batches (UNITY_BUILD): one compiler run reads <windows.h>, the standard headers and
# GoogleTest once for up to eight files, which is most of each file's compile time. Names at file scope of
# an anonymous namespace must therefore be unique within their layer (a clash is a compile error). A
# precompiled header would do the same for the headers alone, but GCC 12 then reports inlined string
# copies of the standard library as out of bounds (-Warray-bounds).
set(VANTORA_UNITY_BATCH 8)

# GoogleTest from Debian's source package, built for this target.
set(VANTORA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${VANTORA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT WIN32 AND VANTORA_SANITIZE)
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE ${VANTORA_SAN_FLAGS})
  endforeach()
endif()

# A library of one layer: every .cpp of its folder.
function(vantora_layer NAME)
  cmake_parse_arguments(L "" "" "DEPS;SYSLIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER _src EXCLUDE REGEX "/WinMain\\.cpp$")
  if(_src)
    add_library(${NAME} STATIC ${_src})
    target_link_libraries(${NAME} PUBLIC vantora_options ${L_DEPS} ${L_SYSLIBS})
    target_compile_options(${NAME} PRIVATE ${VANTORA_DEBUG_INFO})
    set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTORA_UNITY_BATCH})
  else()
    add_library(${NAME} INTERFACE)
    target_link_libraries(${NAME} INTERFACE vantora_options ${L_DEPS} ${L_SYSLIBS})
  endif()
endfunction()

# A test executable made of every .cpp in the current folder and its feature folders (a sub-folder with a
# CMakeLists.txt of its own builds a helper program, not tests). Each TEST suite becomes one ctest entry, so
# failures are reported by suite and suites run in parallel. LABELS: "wine" for Windows runs, "gui" for
# tests that need the display.
function(vantora_test_exe NAME)
  cmake_parse_arguments(T "GUI" "" "DEPS;LABELS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(h IN LISTS _helpers)
    get_filename_component(_hd ${h} DIRECTORY)
    list(FILTER _src EXCLUDE REGEX "^${_hd}/")
  endforeach()
  if(NOT _src)
    return()
  endif()
  set(_res "")
  if(WIN32)
    # A resource script beside the tests (the program's manifest, so that windows look as in the program).
    file(GLOB _res CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
    foreach(r IN LISTS _res)
      set_property(SOURCE ${r} APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/res)
      set_property(SOURCE ${r} APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/res/QRN.manifest)
    endforeach()
  endif()
  add_executable(${NAME} ${VANTORA_TESTS_EXCLUDE} ${_src} ${_res})
  target_link_libraries(${NAME} PRIVATE ${T_DEPS} gmock gtest vantora_options)
  set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTORA_UNITY_BATCH})
  # A batch includes its files, so GCC takes a fixture in a file's anonymous namespace for one declared
  # in a header, which it is not.
  target_compile_options(${NAME} PRIVATE -Wno-subobject-linkage)
  if(WIN32)
    # The libraries' debug information is of no use in a test program; dropping it at the link saves
    # writing some hundred megabytes per tree.
    target_link_options(${NAME} PRIVATE -Wl,--strip-debug)
  endif()
  if(WIN32 AND T_GUI)
    # Window tests save screenshots as PNG files (zlib, linked statically).
    if(NOT TARGET vantora_test_gui)
      add_library(vantora_test_gui STATIC ${VANTORA_TESTS_EXCLUDE} ${PROJECT_SOURCE_DIR}/tests/support/Screenshot.cpp)
      target_link_libraries(vantora_test_gui PUBLIC vantora_platform vantora_options z gdi32)
    endif()
    target_link_libraries(${NAME} PRIVATE vantora_test_gui)
  endif()
  if(NOT TARGET vantora_test_main)
    add_library(vantora_test_main STATIC ${VANTORA_TESTS_EXCLUDE} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(vantora_test_main PUBLIC gtest vantora_options)
  endif()
  target_link_libraries(${NAME} PRIVATE vantora_test_main)
  if(NOT VANTORA_RUN_TESTS)
    return()
  endif()
  set(_suites "")
  foreach(f IN LISTS _src)
    file(STRINGS ${f} _lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)\\([ \t]*[A-Za-z0-9_]+")
    foreach(l IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+).*" "\\1" _s "${l}")
      list(APPEND _suites ${_s})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  set(_scr "${CMAKE_BINARY_DIR}/../screenshots")
  foreach(s IN LISTS _suites)
    set(_tn "${NAME}.${s}")
    add_test(NAME ${_tn} COMMAND ${NAME} "--gtest_filter=${s}.*:*/${s}.*:${s}/*" --gtest_brief=1)
    set_tests_properties(${_tn} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300
      ENVIRONMENT "VANTORA_SCREENSHOT_DIR=${_scr};VANTORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(WIN32)
      set_tests_properties(${_tn} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    if(T_GUI)
      set_tests_properties(${_tn} PROPERTIES RESOURCE_LOCK display)
    endif()
  endforeach()
endfunction()
