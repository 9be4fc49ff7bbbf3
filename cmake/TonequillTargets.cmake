# Helpers for the project's own targets.

set(TONEQUILL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wconversion -Wno-sign-conversion -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Werror=return-type)

function(tonequill_warnings target)
    target_compile_options(${target} PRIVATE ${TONEQUILL_WARNINGS})
endfunction()

# One static library per source folder: src/<folder> becomes tonequill_<folder>,
# built from every .cpp in the folder and its sub-folders. EXCLUDE names
# sub-folders or files (relative to the folder) that belong elsewhere: a
# sub-folder that is a library of its own, an executable's main(). It links
# every JUCE module (tonequill_juce), or with NO_GUI only those without a
# window (tonequill_juce_audio).
function(tonequill_library folder)
    cmake_parse_arguments(ARG "NO_GUI" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(excluded ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}(/|$)")
    endforeach()
    add_library(tonequill_${folder} STATIC ${sources})
    target_include_directories(tonequill_${folder} PUBLIC "${PROJECT_SOURCE_DIR}/src")

    if(ARG_NO_GUI)
        target_link_libraries(tonequill_${folder} PUBLIC tonequill_juce_audio ${ARG_DEPENDS})
    else()
        target_link_libraries(tonequill_${folder} PUBLIC tonequill_juce ${ARG_DEPENDS})
    endif()

    tonequill_warnings(tonequill_${folder})
endfunction()

# One GoogleTest executable per test folder: tests/<folder> becomes
# tonequill_<folder>_tests, discovered by CTest with the label <folder>. Tests
# in a sub-folder "device" go into tonequill_<folder>_device_tests instead,
# labelled <folder>_device, which run with the dummy JACK server up (the
# "jack" fixture).
function(tonequill_tests folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PROPERTIES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB_RECURSE device_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/device/*.cpp")
    if(device_sources)
        list(REMOVE_ITEM sources ${device_sources})
        add_executable(tonequill_${folder}_device_tests ${device_sources})
        target_link_libraries(tonequill_${folder}_device_tests PRIVATE ${ARG_DEPENDS}
            tonequill_testsupport GTest::gtest GTest::gmock)
        tonequill_warnings(tonequill_${folder}_device_tests)
        gtest_discover_tests(tonequill_${folder}_device_tests
            DISCOVERY_TIMEOUT 60
            PROPERTIES FIXTURES_REQUIRED jack RESOURCE_LOCK audio_device LABELS ${folder}_device
                ENVIRONMENT "JACK_DEFAULT_SERVER=${TONEQUILL_JACK_SERVER}" ${ARG_PROPERTIES})
    endif()
    add_executable(tonequill_${folder}_tests ${sources})
    target_link_libraries(tonequill_${folder}_tests PRIVATE ${ARG_DEPENDS}
        tonequill_testsupport GTest::gtest GTest::gmock)
    tonequill_warnings(tonequill_${folder}_tests)
    gtest_discover_tests(tonequill_${folder}_tests
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${folder} ${ARG_PROPERTIES})
endfunction()
