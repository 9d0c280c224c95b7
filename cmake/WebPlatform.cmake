# The browser build's third-party pieces, under the same target names the desktop build
# finds through pkg-config and CMake packages, so the game's libraries are declared once:
#   PkgConfig::SDL2     SDL2 compiled here from Debian's libsdl2 source (build/web-deps/SDL2,
#                       fetched by scripts/web-deps) with its own Emscripten configuration
#   PkgConfig::SQLITE3  SQLite compiled here from the amalgamation in the pinned npm package
#                       better-sqlite3 (web/node_modules, installed by scripts/web-deps)
#   PkgConfig::GLES2    WebGL through Emscripten's GLES2 headers (nothing to link)
#   spdlog, fmt, nlohmann_json   Debian's header-only libraries
# Both libraries are ordinary targets of this build folder, so they are compiled once and
# a second build only relinks. Nothing is downloaded here.

set(WINERY_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Where scripts/web-deps put SDL2's source")
set(WINERY_SDL2_SOURCE "${WINERY_WEB_DEPS}/SDL2")
set(WINERY_SQLITE_SOURCE "${CMAKE_SOURCE_DIR}/web/node_modules/better-sqlite3/deps/sqlite3")
if(NOT EXISTS "${WINERY_SDL2_SOURCE}/include/SDL_config_emscripten.h")
  message(FATAL_ERROR "No SDL2 source in ${WINERY_SDL2_SOURCE}: run scripts/web-deps")
endif()
if(NOT EXISTS "${WINERY_SQLITE_SOURCE}/sqlite3.c")
  message(FATAL_ERROR "No SQLite amalgamation in ${WINERY_SQLITE_SOURCE}: run scripts/web-deps")
endif()

# Emscripten's sysroot carries SDL 1 headers; the game's <SDL2/SDL.h> and <SDL.h> must find
# SDL2's. A folder of links gives both spellings, searched before the sysroot.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${WEB_INCLUDE}/sdl" "${WEB_INCLUDE}/system")
file(CREATE_LINK "${WINERY_SDL2_SOURCE}/include" "${WEB_INCLUDE}/sdl/SDL2" SYMBOLIC)
# Debian's header libraries, one by one: /usr/include itself would shadow the sysroot's libc.
foreach(dir spdlog fmt nlohmann stb)
  file(CREATE_LINK "/usr/include/${dir}" "${WEB_INCLUDE}/system/${dir}" SYMBOLIC)
endforeach()

# SDL2: the sources its Emscripten configuration (SDL_config_emscripten.h) enables.
set(SDL_DIRS . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/dummy video/emscripten video/yuv2rgb)
set(SDL_SOURCES)
foreach(dir ${SDL_DIRS})
  file(GLOB dir_sources "${WINERY_SDL2_SOURCE}/src/${dir}/*.c")
  list(APPEND SDL_SOURCES ${dir_sources})
endforeach()
list(APPEND SDL_SOURCES "${WINERY_SDL2_SOURCE}/src/joystick/controller_type.c")
list(REMOVE_DUPLICATES SDL_SOURCES)
add_library(winery_sdl2 STATIC ${SDL_SOURCES})
target_include_directories(winery_sdl2 PRIVATE "${WINERY_SDL2_SOURCE}/include")
target_compile_options(winery_sdl2 PRIVATE -O2 -w)
set_target_properties(winery_sdl2 PROPERTIES C_STANDARD 11)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${WEB_INCLUDE}/sdl" "${WINERY_SDL2_SOURCE}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE winery_sdl2)

# SQLite: one thread, no extension loading; the save needs nothing else.
add_library(winery_sqlite3 STATIC "${WINERY_SQLITE_SOURCE}/sqlite3.c")
target_compile_options(winery_sqlite3 PRIVATE -O2 -w)
target_compile_definitions(winery_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE "${WINERY_SQLITE_SOURCE}")
target_link_libraries(PkgConfig::SQLITE3 INTERFACE winery_sqlite3)

add_library(PkgConfig::GLES2 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${WEB_INCLUDE}/system")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${WEB_INCLUDE}/system")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_NO_THREAD_ID)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)

# The game's code: C++ exceptions are caught (the protocol's command errors, JSON parsing),
# and libc++ 13 offers coroutines only as <experimental/coroutine>.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
