# The cutscene and roadside-character components join the flight library. Included from this
# folder's CMakeLists.txt after sky_flight is defined.
if(TARGET sky_flight)
    target_sources(sky_flight PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/cutscene_handler.cpp
        ${CMAKE_CURRENT_LIST_DIR}/roadside_character.cpp)
endif()
