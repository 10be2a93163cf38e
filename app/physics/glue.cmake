# The component glue: Rigidbody and Collider components and the PhysicsSystem that keeps the
# Bullet binding in step with them. The components register themselves from static
# initialisers, so executables link this library whole (the top level does that for every
# plain link to it).
add_library(sky_physics_glue STATIC
    ${CMAKE_CURRENT_LIST_DIR}/components.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_system.cpp)
target_include_directories(sky_physics_glue PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sky_physics_glue PUBLIC sky_physics sky_engine sky_scenedata)
