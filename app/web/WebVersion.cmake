# Writes the service worker with a cache name taken from the build's files, so that every
# build that changes them gets a new cache.  cmake -DOUT_DIR=... -DTEMPLATE=... -P WebVersion.cmake
set(digest "")
foreach(file belvaro.js belvaro.wasm belvaro.data belvaro-rest.js belvaro-rest.data tarnel_codec.js index.html belvaro-page.js)
  file(SHA256 "${OUT_DIR}/${file}" one)
  string(APPEND digest "${one}")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING "${version}" 0 16 BELVARO_WEB_VERSION)
configure_file("${TEMPLATE}" "${OUT_DIR}/service-worker.js" @ONLY)
