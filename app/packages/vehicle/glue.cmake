# The vehicle as components: the wheeled rig as the vehicle's Rigidbody, the on-screen pedals
# and the follow camera. Include it after the physics, input and ui modules are defined;
# programs link sky_vehicle_glue whole, like the other component libraries.
if(TARGET sky_vehicle AND TARGET sky_physics_glue AND NOT TARGET sky_vehicle_glue)
    add_library(sky_vehicle_glue STATIC
        ${CMAKE_CURRENT_LIST_DIR}/vehicle_component.cpp
        ${CMAKE_CURRENT_LIST_DIR}/vehicle_camera.cpp)
    target_include_directories(sky_vehicle_glue PUBLIC ${CMAKE_SOURCE_DIR})
    # Component libraries are linked whole wherever they appear (CMake refuses mixed features).
    target_link_libraries(sky_vehicle_glue PUBLIC sky_vehicle sky_engine sky_scenedata
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,sky_physics_glue>")
    if(TARGET sky_ui)
        target_link_libraries(sky_vehicle_glue PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,sky_ui>")
    endif()
    if(TARGET sky_input)
        target_link_libraries(sky_vehicle_glue PUBLIC sky_input)
    endif()
endif()
