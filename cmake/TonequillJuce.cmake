# Every JUCE module the program uses, compiled once into one static library.
# The application, the tools and the tests link this library; they never link
# the juce::juce_* module targets themselves, which would compile the modules
# again for each of them.
#
# A sanitizer build (TONEQUILL_SANITIZE) instruments tonequill_juce and,
# through it, everything that links it. The build-time tools link
# tonequill_tools_juce instead, which is then a second, plain copy, so that
# the content they make is made at full speed; otherwise it is the same
# library under another name.

pkg_check_modules(TQ_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    zlib flac vorbis vorbisenc vorbisfile ogg libpng libjpeg libcurl
    freetype2 alsa)

function(tonequill_juce_library name)
    add_library(${name} STATIC)

    target_link_libraries(${name}
        PRIVATE
            juce::juce_analytics
            juce::juce_audio_basics
            juce::juce_audio_devices
            juce::juce_audio_formats
            juce::juce_audio_utils
            juce::juce_core
            juce::juce_cryptography
            juce::juce_data_structures
            juce::juce_events
            juce::juce_graphics
            juce::juce_gui_basics
            juce::juce_gui_extra
        PUBLIC
            PkgConfig::TQ_SYSTEM_LIBS
            Threads::Threads
            ${CMAKE_DL_LIBS}
            rt)

    target_compile_definitions(${name}
        PUBLIC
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

    # Re-export what the module targets give the library (include folders and the
    # module-availability definitions) to everything that links it.
    target_include_directories(${name} SYSTEM
        INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name}
        INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)

    # JUCE's own sources are not held to the project's warning level.
    target_compile_options(${name} PRIVATE -w)
endfunction()

tonequill_juce_library(tonequill_juce)

if(TONEQUILL_SANITIZE)
    add_library(tonequill_sanitizers INTERFACE)
    target_compile_options(tonequill_sanitizers INTERFACE
        -fsanitize=${TONEQUILL_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(tonequill_sanitizers INTERFACE -fsanitize=${TONEQUILL_SANITIZE})
    target_link_libraries(tonequill_juce PUBLIC tonequill_sanitizers)
    tonequill_juce_library(tonequill_tools_juce)
else()
    add_library(tonequill_tools_juce ALIAS tonequill_juce)
endif()
