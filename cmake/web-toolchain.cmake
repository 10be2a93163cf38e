# Cross-compiles Skyport to WebAssembly with Debian's emscripten (see tools/web/build.sh).
#
# Compiled libraries (Bullet, SQLite, SDL2, SDL2_mixer) come from the prefix tools/web/deps.sh
# builds from Debian's source packages; the header-only ones (GLM, nlohmann-json, stb) are
# used as installed, through a folder that holds only them, so no host C header can shadow
# emscripten's own.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT SKY_WEB_PREFIX)
    if(DEFINED ENV{SKY_WEB_PREFIX})
        set(SKY_WEB_PREFIX "$ENV{SKY_WEB_PREFIX}")
    else()
        message(FATAL_ERROR "SKY_WEB_PREFIX (the WebAssembly library prefix) is not set")
    endif()
endif()
set(SKY_WEB_PREFIX "${SKY_WEB_PREFIX}" CACHE PATH "Libraries built for WebAssembly")
set(ENV{SKY_WEB_PREFIX} "${SKY_WEB_PREFIX}")

set(SKY_WEB_HEADERS "${SKY_WEB_PREFIX}/headers")
file(MAKE_DIRECTORY "${SKY_WEB_HEADERS}")
foreach(dir glm nlohmann stb)
    if(NOT EXISTS "${SKY_WEB_HEADERS}/${dir}")
        file(CREATE_LINK "/usr/include/${dir}" "${SKY_WEB_HEADERS}/${dir}" SYMBOLIC)
    endif()
endforeach()

# The standard library of this emscripten has <experimental/coroutine> only; a header of ours
# named <coroutine> maps it into std. Symmetric transfer between coroutines needs WebAssembly
# tail calls (-mtail-call). The game reports bad data through exceptions, so they stay on.
# clang 14 warns that the experimental names will go; they are the only ones it has here.
get_filename_component(SKY_WEB_COMPAT "${CMAKE_CURRENT_LIST_DIR}/web/include" ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-isystem ${SKY_WEB_HEADERS}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${SKY_WEB_COMPAT} -isystem ${SKY_WEB_HEADERS} -mtail-call -fwasm-exceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mtail-call -fwasm-exceptions")

list(APPEND CMAKE_FIND_ROOT_PATH "${SKY_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${SKY_WEB_PREFIX}" "${SKY_WEB_PREFIX}/lib/cmake")
set(ENV{PKG_CONFIG_LIBDIR} "${SKY_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config CACHE FILEPATH "pkg-config")
set(glm_DIR "${SKY_WEB_PREFIX}/lib/cmake/glm" CACHE PATH "" FORCE)
set(nlohmann_json_DIR "${SKY_WEB_PREFIX}/lib/cmake/nlohmann_json" CACHE PATH "" FORCE)
set(SKY_WEB ON CACHE BOOL "WebAssembly build" FORCE)
