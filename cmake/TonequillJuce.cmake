# Every JUCE module the program uses, compiled once, in two static libraries:
#
#   tonequill_juce_audio  the modules without a window: core, events, data
#                         structures, audio basics, devices and formats. The
#                         engine and the settings link only this one, so that
#                         they build and test without any GUI module.
#   tonequill_juce        the GUI modules (graphics, gui basics and extra,
#                         audio processors and utils, analytics) and the
#                         rest the engine does not use (cryptography),
#                         linking tonequill_juce_audio: everything else links
#                         this one and gets them all.
#
# Nothing links the juce::juce_* module targets themselves, which would
# compile the modules again for each target. The GUI library takes its
# modules' own sources and settings, not their dependencies, which the audio
# library has already compiled.
#
# A sanitizer build (TONEQUILL_SANITIZE) instruments both and, through them,
# everything that links them. The build-time tools link tonequill_tools_juce
# instead, which is then a second, plain pair of the same libraries
# (tonequill_tools_juce_audio beneath it), so that the content they make is
# made at full speed; otherwise it is tonequill_juce under another name.

pkg_check_modules(TQ_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    zlib flac vorbis vorbisenc vorbisfile ogg libpng libjpeg libcurl
    freetype2 alsa)

set(TONEQUILL_JUCE_AUDIO_MODULES
    juce_audio_basics juce_audio_devices juce_audio_formats juce_core juce_data_structures juce_events)
set(TONEQUILL_JUCE_GUI_MODULES
    juce_analytics juce_audio_processors juce_audio_utils juce_cryptography juce_graphics juce_gui_basics juce_gui_extra)

# The program's settings of the modules, for the libraries and everything that links them.
set(TONEQUILL_JUCE_DEFINITIONS
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_WEB_BROWSER=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XCURSOR=1
    JUCE_USE_XSHM=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# tonequill_juce_libraries(<audio library> <GUI library>): the pair.
function(tonequill_juce_libraries audio gui)
    add_library(${audio} STATIC)

    foreach(module IN LISTS TONEQUILL_JUCE_AUDIO_MODULES)
        target_link_libraries(${audio} PRIVATE juce::${module})
    endforeach()

    target_link_libraries(${audio}
        PUBLIC
            PkgConfig::TQ_SYSTEM_LIBS
            Threads::Threads
            ${CMAKE_DL_LIBS}
            rt)
    target_compile_definitions(${audio} PUBLIC ${TONEQUILL_JUCE_DEFINITIONS})

    # Re-export what the module targets give the library (include folders and the
    # module-availability definitions) to everything that links it.
    target_include_directories(${audio} SYSTEM
        INTERFACE $<TARGET_PROPERTY:${audio},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${audio}
        INTERFACE $<TARGET_PROPERTY:${audio},COMPILE_DEFINITIONS>)

    # The other modules: each one's sources, include folders, definitions and
    # libraries, leaving out the modules it builds on.
    get_property(module_names GLOBAL PROPERTY _juce_module_names)
    add_library(${gui} STATIC)
    target_link_libraries(${gui} PUBLIC ${audio})

    foreach(module IN LISTS TONEQUILL_JUCE_GUI_MODULES)
        get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
        get_target_property(module_includes juce::${module} INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(module_definitions juce::${module} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(module_libraries juce::${module} INTERFACE_LINK_LIBRARIES)
        target_sources(${gui} PRIVATE ${module_sources})
        target_include_directories(${gui} SYSTEM PUBLIC ${module_includes})
        target_compile_definitions(${gui} PUBLIC ${module_definitions})

        foreach(library IN LISTS module_libraries)
            string(REGEX REPLACE "^juce::" "" library_name "${library}")
            if(module_libraries AND NOT library_name IN_LIST module_names)
                target_link_libraries(${gui} PUBLIC ${library})
            endif()
        endforeach()
    endforeach()

    # JUCE's own sources are not held to the project's warning level.
    target_compile_options(${audio} PRIVATE -w)
    target_compile_options(${gui} PRIVATE -w)
endfunction()

tonequill_juce_libraries(tonequill_juce_audio tonequill_juce)

if(TONEQUILL_SANITIZE)
    add_library(tonequill_sanitizers INTERFACE)
    target_compile_options(tonequill_sanitizers INTERFACE
        -fsanitize=${TONEQUILL_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(tonequill_sanitizers INTERFACE -fsanitize=${TONEQUILL_SANITIZE})
    target_link_libraries(tonequill_juce_audio PUBLIC tonequill_sanitizers)
    tonequill_juce_libraries(tonequill_tools_juce_audio tonequill_tools_juce)
else()
    add_library(tonequill_tools_juce ALIAS tonequill_juce)
endif()
