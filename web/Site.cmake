# Puts together the site to deploy, build/web/site: the page, its manifest
# and icons, the game (wakeline.js, .wasm, .data), the intro clip (fetched
# only when the address asks for it), a gzip copy beside each large file for
# servers that send those, and the service worker, whose version is a hash
# of everything else. The page learns the game's sizes for its loading bar.
#   cmake -DBUILD=... -DSOURCE=... -DGENERATED=... -P Site.cmake
set(site ${BUILD}/site)
file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site})

foreach(file wakeline.js wakeline.wasm wakeline.data)
  file(COPY ${BUILD}/${file} DESTINATION ${site})
endforeach()
file(SIZE ${BUILD}/wakeline.wasm wasm_bytes)
file(SIZE ${BUILD}/wakeline.data data_bytes)
file(READ ${SOURCE}/index.html page)
string(REPLACE "@WASM_BYTES@" "${wasm_bytes}" page "${page}")
string(REPLACE "@DATA_BYTES@" "${data_bytes}" page "${page}")
file(WRITE ${site}/index.html "${page}")
file(COPY ${SOURCE}/manifest.webmanifest DESTINATION ${site})
foreach(size 64 128 256 512)
  file(COPY ${GENERATED}/icons/hicolor/${size}x${size}/apps/wakeline.png
       DESTINATION ${site}/generated/icons/hicolor/${size}x${size}/apps)
endforeach()
file(COPY ${GENERATED}/StreamingAssets/GIFs/intro.gif DESTINATION ${site})

# What the service worker keeps: all but the intro clip, which it keeps once
# the page asked for it.
set(kept index.html manifest.webmanifest wakeline.js wakeline.wasm wakeline.data
    generated/icons/hicolor/64x64/apps/wakeline.png generated/icons/hicolor/128x128/apps/wakeline.png
    generated/icons/hicolor/256x256/apps/wakeline.png generated/icons/hicolor/512x512/apps/wakeline.png)
set(hashes "")
set(SITE_FILES "'./'")
foreach(file ${kept})
  file(SHA256 ${site}/${file} hash)
  string(APPEND hashes "${hash}")
  string(APPEND SITE_FILES ", '${file}'")
endforeach()
string(SHA256 SITE_VERSION "${hashes}")
string(SUBSTRING "${SITE_VERSION}" 0 16 SITE_VERSION)
configure_file(${SOURCE}/sw.js ${site}/sw.js @ONLY)

foreach(file index.html wakeline.js wakeline.wasm wakeline.data)
  execute_process(COMMAND gzip -9 -n -k -f ${site}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
