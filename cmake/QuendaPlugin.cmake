# JUCE settings shared by our programs that host the plug-ins (the host test and the
# instance benchmark), besides the plug-in formats each one hosts.
set(QUENDA_HOST_PROGRAM_DEFINITIONS
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
)

# One deliverable: the plug-in wrapper of one format over its own build of the shared code.
# The VST2 deliverable is compiled with QUENDA_VST2=1 (2314 host parameters) and gets vst2/.
function(quenda_add_plugin target format is_vst2)
    juce_add_plugin(${target}
        PRODUCT_NAME "T7310-61 Quenda"
        COMPANY_NAME "Morvane"
        VERSION ${PROJECT_VERSION}
        PLUGIN_MANUFACTURER_CODE Morv
        PLUGIN_CODE T7xq
        FORMATS ${format}
        IS_SYNTH TRUE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT TRUE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        VST3_CATEGORIES Instrument Synth
        VST2_CATEGORY kPlugCategSynth
        COPY_PLUGIN_AFTER_BUILD FALSE)

    target_sources(${target} PRIVATE ${QUENDA_SHARED_SOURCES})
    if(is_vst2)
        target_sources(${target} PRIVATE ${QUENDA_VST2_ONLY_SOURCES})
        # Hosts show a VST2 plug-in by its file name: no "lib" in front of it.
        set_target_properties(${target}_VST PROPERTIES PREFIX "")
        set(deliverable ${target}_VST)
        set(exports ${PROJECT_SOURCE_DIR}/cmake/vst2-exports.map)
    else()
        set(deliverable ${target}_VST3)
        set(exports ${PROJECT_SOURCE_DIR}/cmake/vst3-exports.map)
    endif()
    # Only the entry points are exported: two builds of this plug-in (the VST2 and the VST3, or
    # two versions) loaded into one host process must never call each other's functions.
    target_link_options(${deliverable} PRIVATE "LINKER:--version-script=${exports}")
    set_property(TARGET ${deliverable} APPEND PROPERTY LINK_DEPENDS ${exports})

    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    # Parsing JUCE's headers is most of what compiling one of our files costs.
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/core/JuceIncludes.h)
    target_compile_definitions(${target} PUBLIC
        QUENDA_VST2=$<BOOL:${is_vst2}>
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        # Menus, file choosers and questions are asynchronous: no modal loop inside a host.
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        FST_DONT_DEPRECATE_UNKNOWN=1)

    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_devices
            juce::juce_audio_processors
            juce::juce_gui_extra
            quenda_resources
            quenda_model
            quenda_files
            PkgConfig::QUENDA_PNG
        PUBLIC
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)
endfunction()
