# Tests of the cutscene and the roadside characters, built as their own executable. Included
# from this folder's CMakeLists.txt (the sources join sky_flight through
# flight/cutscene_sources.cmake).
include_guard(GLOBAL)
if(TARGET sky_flight)
    add_executable(test_cutscene_roadside
        ${CMAKE_CURRENT_LIST_DIR}/cutscene_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/roadside_test.cpp)
    target_include_directories(test_cutscene_roadside PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(test_cutscene_roadside PRIVATE sky_flight GTest::gtest_main)
    gtest_discover_tests(test_cutscene_roadside)
endif()
