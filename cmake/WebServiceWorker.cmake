# Writes SITE/sw.js from SOURCE with the build's cache name: a digest of every file the
# worker caches, so any change to the game or the page makes a fresh cache.
set(files index.html app.js manifest.webmanifest winery.js winery.wasm winery.data
    icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
set(all "")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" digest)
  string(APPEND all "${f}=${digest};")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${SOURCE}" text)
string(REPLACE "@WINERY_BUILD@" "${version}" text "${text}")
file(WRITE "${SITE}/sw.js" "${text}")
