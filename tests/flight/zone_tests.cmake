# Tests of the flight-zone triggers, the level timer and the tutorial, built as their own
# executable. Included from this folder's CMakeLists.txt.
include_guard(GLOBAL)  # safe to include from more than one list file
file(GLOB SKY_FLIGHT_ZONE_TEST_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/zone_*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timer_*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tutorial_*.cpp)
if(TARGET sky_flight AND SKY_FLIGHT_ZONE_TEST_SOURCES)
    add_executable(test_flight_zones ${SKY_FLIGHT_ZONE_TEST_SOURCES})
    target_include_directories(test_flight_zones PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(test_flight_zones PRIVATE sky_flight GTest::gtest_main)
    # The boat zone test needs the boat from ambience; flight itself brings the rest.
    if(TARGET sky_ambience)
        target_link_libraries(test_flight_zones PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,sky_ambience>")
    else()
        set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/zone_boat_test.cpp
            TARGET_DIRECTORY test_flight_zones PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    gtest_discover_tests(test_flight_zones)
endif()
