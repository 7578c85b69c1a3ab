# Kelvoy's libraries follow layers, not folders: each source folder adds its files to the
# layer it belongs to, and src/CMakeLists.txt makes one static library per layer that has any.
# Folders can then come and go without touching a central list.

set(KELVOY_LAYERS base platform logic gui)

# kelvoy_sources(<layer> <files...>): adds files (relative to the calling folder) to a layer.
function(kelvoy_sources layer)
  if(NOT layer IN_LIST KELVOY_LAYERS)
    message(FATAL_ERROR "unknown Kelvoy layer '${layer}'")
  endif()
  foreach(file IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY KELVOY_${layer}_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
endfunction()

# kelvoy_link(<layer> <targets...>): what a layer needs beyond Qt Core and the layers before it.
function(kelvoy_link layer)
  set_property(GLOBAL APPEND PROPERTY KELVOY_${layer}_LINKS ${ARGN})
endfunction()

# Adds every subfolder of `dir` that has a CMakeLists.txt, in name order.
function(kelvoy_add_folders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}"
       "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt")
      add_subdirectory("${dir}/${child}")
    endif()
  endforeach()
endfunction()

# Makes the layer libraries from what the folders added. Each links the layers before it.
function(kelvoy_make_layers)
  set(previous "")
  foreach(layer IN LISTS KELVOY_LAYERS)
    get_property(sources GLOBAL PROPERTY KELVOY_${layer}_SOURCES)
    get_property(links GLOBAL PROPERTY KELVOY_${layer}_LINKS)
    if(sources)
      add_library(kelvoy_${layer} STATIC ${sources})
      target_include_directories(kelvoy_${layer} PUBLIC "${PROJECT_SOURCE_DIR}/src")
      target_link_libraries(kelvoy_${layer} PUBLIC Qt6::Core ${previous} ${links})
      list(PREPEND previous kelvoy_${layer})
    endif()
  endforeach()
endfunction()

# kelvoy_test(<name> LAYER <layer> [GUI] [ONE_PROCESSOR] [LABELS <labels...>] [WRAPPER <script>]
#             SOURCES <files...>):
# one GoogleTest executable, registered with CTest as one test; a wrapper script (for example
# tests/support/run-on-bus) runs it inside the environment it needs. ONE_PROCESSOR runs it once
# more kept to a single processor, where each thread pool has one thread: work that waits on its
# own pool never ends there.
function(kelvoy_test name)
  cmake_parse_arguments(T "GUI;ONE_PROCESSOR" "LAYER;WRAPPER" "SOURCES;LABELS;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE kelvoy_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE kelvoy_test_main)
  endif()
  target_link_libraries(${name} PRIVATE kelvoy_${T_LAYER} kelvoy_test_support ${T_LIBS})
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set(environment "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600 LABELS "${T_LABELS}")
  if(T_ONE_PROCESSOR)
    add_test(NAME ${name}_one_processor COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_one_processor PROPERTIES
      ENVIRONMENT "${environment};KELVOY_TEST_ONE_PROCESSOR=1" TIMEOUT 600 LABELS "${T_LABELS}")
  endif()
endfunction()

# kelvoy_screen_tests(<name> <target> [FILTER <pattern>] SCREENS <width>x<height>x<scale>...):
# runs the test executable <target> once more on each of the survey's screens
# (tests/support/screens/<width>x<height>.json), scaled as a desktop scales it, as the test
# <name>_<width>x<height>_x<scale>; with FILTER, only the tests whose names match. The offscreen platform makes the screens from their files, with
# window frames.
function(kelvoy_screen_tests name target)
  cmake_parse_arguments(S "" "FILTER" "SCREENS" ${ARGN})
  set(only "")
  if(S_FILTER)
    set(only "--gtest_filter=${S_FILTER}")
  endif()
  foreach(screen IN LISTS S_SCREENS)
    string(REPLACE "x" ";" parts "${screen}")
    list(GET parts 0 width)
    list(GET parts 1 height)
    list(GET parts 2 scale)
    set(size "${width}x${height}")
    add_test(NAME ${name}_${size}_x${scale} COMMAND $<TARGET_FILE:${target}> ${only})
    set_tests_properties(${name}_${size}_x${scale} PROPERTIES TIMEOUT 600 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/screens/${size}.json;QT_SCALE_FACTOR=${scale};TZ=Europe/Berlin;LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8")
  endforeach()
endfunction()
