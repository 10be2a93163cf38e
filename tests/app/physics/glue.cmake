# Tests of the component glue (Rigidbody, Collider, PhysicsSystem) on top of the binding.
add_executable(test_physics_glue glue_test.cpp)
target_link_libraries(test_physics_glue PRIVATE sky_test_main_platform)
gtest_discover_tests(test_physics_glue)
