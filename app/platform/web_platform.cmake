# Platform layer of the WebAssembly build: the page's canvas with a WebGL 2 context, browser
# input, the IndexedDB-backed data folder. SDL2 stays for the shared helpers and the audio.
pkg_check_modules(SKY_SDL2 REQUIRED IMPORTED_TARGET sdl2)

add_library(sky_platform STATIC
    platform_common.cpp
    png_writer.cpp
    web_platform.cpp
    web_events.cpp
    web_storage.cpp)
target_include_directories(sky_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sky_platform PUBLIC sky_log PkgConfig::SKY_SDL2)
target_link_options(sky_platform INTERFACE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lidbfs.js
    "--js-library=${CMAKE_CURRENT_SOURCE_DIR}/web_library.js")
set_property(TARGET sky_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/web_library.js)
target_link_options(sky_platform INTERFACE "--pre-js=${CMAKE_CURRENT_SOURCE_DIR}/web_pre.js")
