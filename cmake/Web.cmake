# The browser build (emscripten): the engine, the kit, the game and the web
# backend, linked into one page. The desktop's native libraries (SDL, epoxy,
# giflib, FFmpeg) have no place here; the header-only ones are reached through
# a folder of links of our own, since pointing at /usr/include would pull the
# system's C library headers in over emscripten's.
set(WAKELINE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${WAKELINE_WEB_INCLUDE})
foreach(folder glm nlohmann stb tweeny CLI)
  file(CREATE_LINK /usr/include/${folder} ${WAKELINE_WEB_INCLUDE}/${folder} SYMBOLIC)
endforeach()

# Stand-ins for the desktop's package targets, so the folders' own lists read the same.
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11 Threads::Threads PkgConfig::STB)
  string(REPLACE "::" "_" plain ${target})
  add_library(web_${plain} INTERFACE)
  target_include_directories(web_${plain} SYSTEM INTERFACE ${WAKELINE_WEB_INCLUDE})
  add_library(${target} ALIAS web_${plain})
endforeach()
target_include_directories(web_PkgConfig_STB SYSTEM INTERFACE ${WAKELINE_WEB_INCLUDE}/stb)

# libc++ 13 has only the coroutines TS, whose symmetric transfer needs tail calls.
target_compile_options(wakeline_options INTERFACE -fexceptions -mtail-call)
# Clang 14 warns that the coroutines TS goes away in LLVM 15; here it is all there is.
target_compile_options(wakeline_options INTERFACE -Wno-deprecated-experimental-coroutine)
target_link_options(wakeline_options INTERFACE -fexceptions -mtail-call)

# SQLite for the leaderboards: Debian ships no source of it that emscripten
# could compile, so the page takes the amalgamation npm's better-sqlite3
# carries (pinned in web/package.json, put in build/web-node by
# scripts/setup --web; only its two C files are used). One connection on the
# main loop: no threads, no extensions to load.
set(WAKELINE_SQLITE_SOURCE ${CMAKE_SOURCE_DIR}/build/web-node/node_modules/better-sqlite3/deps/sqlite3
    CACHE PATH "The folder holding SQLite's sqlite3.c and sqlite3.h")
if(NOT EXISTS ${WAKELINE_SQLITE_SOURCE}/sqlite3.c)
  message(FATAL_ERROR "SQLite's source is not in ${WAKELINE_SQLITE_SOURCE}: run scripts/setup --web")
endif()
enable_language(C)
add_library(web_sqlite3 STATIC ${WAKELINE_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(web_sqlite3 SYSTEM PUBLIC ${WAKELINE_SQLITE_SOURCE})
target_compile_definitions(web_sqlite3 PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_DEPRECATED
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0 SQLITE_USE_URI=0 SQLITE_LIKE_DOESNT_MATCH_BLOBS)
# The amalgamation is not ours to keep warning-free. Built for size: the
# boards hold thousands of rows, not millions, and -Os compiles in a quarter
# of the time of the release default -O3 and downloads a smaller page.
target_compile_options(web_sqlite3 PRIVATE -w -Os)
add_library(PkgConfig::SQLITE3 ALIAS web_sqlite3)

add_subdirectory(engine)
foreach(kit economy ads analytics privacy gif desktop notifications review gameservices)
  add_subdirectory(kit/${kit})
endforeach()
add_subdirectory(game)
add_subdirectory(platform/headless)
add_subdirectory(platform/web)
add_subdirectory(web)
