# Audio components: the engine-facing side of the audio system.
add_library(sky_audio_glue STATIC ${CMAKE_CURRENT_LIST_DIR}/components.cpp)
target_include_directories(sky_audio_glue PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sky_audio_glue PUBLIC sky_audio sky_engine sky_scenedata)
