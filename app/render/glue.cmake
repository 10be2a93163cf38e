# Render components and the render system: the engine-facing side of the renderer.
add_library(sky_render_glue STATIC ${CMAKE_CURRENT_LIST_DIR}/components.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_system.cpp)
target_include_directories(sky_render_glue PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sky_render_glue PUBLIC sky_render sky_engine sky_scenedata)
