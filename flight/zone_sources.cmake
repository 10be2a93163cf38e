# The flight-zone triggers, the level timer and the tutorial join the flight library.
# Included from this folder's CMakeLists.txt after sky_flight is defined.
include_guard(GLOBAL)  # safe to include from more than one list file
if(TARGET sky_flight)
    target_sources(sky_flight PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/timer_time_script.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tutorial_hint_populate_data.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tutorial_script_handler.cpp
        ${CMAKE_CURRENT_LIST_DIR}/zone_brake_button_trigger.cpp
        ${CMAKE_CURRENT_LIST_DIR}/zone_plane_trigger.cpp
        ${CMAKE_CURRENT_LIST_DIR}/zone_show_warning.cpp
        ${CMAKE_CURRENT_LIST_DIR}/zone_speed_up.cpp
        ${CMAKE_CURRENT_LIST_DIR}/zone_traffic_pause.cpp)
    # The speed and pause zones drive the waypoint followers; the paths package registers
    # its components from static initialisers, so it is linked whole like the others.
    if(TARGET sky_paths)
        target_link_libraries(sky_flight PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,sky_paths>")
    endif()
endif()
