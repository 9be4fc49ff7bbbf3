# Every JUCE module the program uses, compiled once into one static library.
# The application, the tools and the tests link this library; they never link
# the juce::juce_* module targets themselves, which would compile the modules
# again for each of them.

pkg_check_modules(TQ_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    zlib flac vorbis vorbisenc vorbisfile ogg libpng libjpeg libcurl
    freetype2 alsa)

add_library(tonequill_juce STATIC)

target_link_libraries(tonequill_juce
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

target_compile_definitions(tonequill_juce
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
target_include_directories(tonequill_juce SYSTEM
    INTERFACE $<TARGET_PROPERTY:tonequill_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tonequill_juce
    INTERFACE $<TARGET_PROPERTY:tonequill_juce,COMPILE_DEFINITIONS>)

# JUCE's own sources are not held to the project's warning level.
target_compile_options(tonequill_juce PRIVATE -w)
