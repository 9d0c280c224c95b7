# The browser build's program and page: build/<dir>/site/ holds everything a web server
# serves (index.html, the game's winery.js, winery.wasm and winery.data with the packaged
# resources, the service worker, the manifest and the icons). scripts/web serves it.

set(WEB_SITE "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${WEB_SITE}")
add_executable(winery src/app/web/WebMain.cpp)
target_link_libraries(winery PRIVATE ${WINERY_ALL_LIBS})
set_target_properties(winery PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE}" SUFFIX ".js")
set(WEB_PRE_JS "${CMAKE_SOURCE_DIR}/web/pre.js")
# SDL2's Emscripten code calls these JS library helpers (a "$" would not survive the
# build tool's command line, so the list goes in a file).
set(WEB_JS_FUNCS "${CMAKE_BINARY_DIR}/web-js-functions.json")
file(WRITE "${WEB_JS_FUNCS}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(winery PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_winery_command','_winery_page_visibility','_winery_page_hide','_winery_page_show','_winery_save_flushed']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString','addRunDependency','removeRunDependency']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_JS_FUNCS}"
  --pre-js "${WEB_PRE_JS}"
  --preload-file "${WINERY_RESOURCES_DIR}@/resources"
  --exclude-file "${WINERY_RESOURCES_DIR}/README.md")
# The music loop is played by nothing: it stays out of the download (SHELL: keeps the
# repeated option from being merged with the one above).
target_link_options(winery PRIVATE "SHELL:--exclude-file ${WINERY_RESOURCES_DIR}/Sound/bgm.wav")
# The browser's font carries only the characters the game can show: scripts/font-glyphs
# gathers them from the resources (every string of the windows and templates, every table
# cell) and the code's string literals, Debian's fontTools (pyftsubset, from scripts/web-deps)
# cuts them out of fonts-dejavu-core's DejaVu Sans, and the build fails when the cut font
# lacks one of them. Remade whenever a resource, a source file or the script changes; the
# finished font replaces the last one only once it has passed the check. The desktop
# build keeps the full font.
find_program(WINERY_PYFTSUBSET pyftsubset)
# Debian's own interpreter, where Debian's fontTools lives (a python3 earlier on PATH may not
# have it).
find_program(WINERY_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT WINERY_PYFTSUBSET OR NOT WINERY_SYSTEM_PYTHON OR NOT EXISTS "${WINERY_FONT_SOURCE}")
  message(FATAL_ERROR "The browser build needs pyftsubset (fonttools) and fonts-dejavu-core: run scripts/web-deps")
endif()
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS "${WINERY_RESOURCES_DIR}/*.json"
     "${WINERY_RESOURCES_DIR}/refdata/*.txt" "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
set(WEB_FONT_DIR "${CMAKE_BINARY_DIR}/web-font")
set(WEB_FONT "${WEB_FONT_DIR}/DejaVuSans.ttf")
set(WEB_GLYPHS "${CMAKE_SOURCE_DIR}/scripts/font-glyphs")
add_custom_command(OUTPUT "${WEB_FONT}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_FONT_DIR}"
  COMMAND "${WINERY_SYSTEM_PYTHON}" "${WEB_GLYPHS}" "${WINERY_RESOURCES_DIR}" "${CMAKE_SOURCE_DIR}/src"
          --out "${WEB_FONT_DIR}/glyphs.txt"
  COMMAND "${WINERY_PYFTSUBSET}" "${WINERY_FONT_SOURCE}" "--unicodes-file=${WEB_FONT_DIR}/glyphs.txt"
          "--output-file=${WEB_FONT}.new" --no-hinting
  COMMAND "${WINERY_SYSTEM_PYTHON}" "${WEB_GLYPHS}" "${WINERY_RESOURCES_DIR}" "${CMAKE_SOURCE_DIR}/src"
          --check "${WEB_FONT}.new" --full "${WINERY_FONT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E rename "${WEB_FONT}.new" "${WEB_FONT}"
  DEPENDS ${WEB_TEXT_SOURCES} "${WEB_GLYPHS}" "${WINERY_FONT_SOURCE}"
  COMMENT "Font subset of the characters the game shows"
  VERBATIM)
add_custom_target(winery_font DEPENDS "${WEB_FONT}")
add_dependencies(winery winery_font)
set_property(TARGET winery APPEND PROPERTY LINK_DEPENDS "${WEB_FONT}")
# SHELL: keeps the repeated option from being merged with the one above.
target_link_options(winery PRIVATE "SHELL:--preload-file ${WEB_FONT}@/resources/fonts/DejaVuSans.ttf")
set_property(TARGET winery APPEND PROPERTY LINK_DEPENDS "${WEB_PRE_JS}")

# The page around the game. The service worker's cache is named after a digest of the
# build's files, so a new build replaces the old cache at once.
set(WEB_PAGE_FILES index.html app.js manifest.webmanifest icons/icon-192.png icons/icon-512.png
    icons/icon-maskable-512.png)
set(WEB_PAGE_OUTPUTS)
foreach(f ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT "${WEB_SITE}/${f}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${f}" "${WEB_SITE}/${f}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${f}" VERBATIM)
  list(APPEND WEB_PAGE_OUTPUTS "${WEB_SITE}/${f}")
endforeach()
add_custom_target(winery_page ALL DEPENDS ${WEB_PAGE_OUTPUTS})
# Brotli twins beside the gzip ones when Debian's brotli is there (scripts/web-deps installs it).
find_program(WINERY_BROTLI brotli)
if(NOT WINERY_BROTLI)
  set(WINERY_BROTLI "")
endif()
add_custom_command(TARGET winery POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js "-DBROTLI=${WINERY_BROTLI}"
          -P "${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
  VERBATIM)
add_dependencies(winery winery_page)
