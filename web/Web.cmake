# The browser build (emcmake): the libraries come as static archives from scripts/web-setup's
# prefix, under the same target names as the desktop's pkg-config ones, so the folders' own
# CMake files link them unchanged. Emscripten's library cache is frozen, so its ports
# (-sUSE_SDL=2, -lSDL2_mixer) must never be asked for: every archive is linked by path.
set(GEARYARD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "scripts/web-setup's library prefix")
set(GEARYARD_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "where the page and the game are put together")
set(GEARYARD_WEB_FONT_SOURCE "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" CACHE FILEPATH
  "the font collection the page's font is cut from")
if(NOT EXISTS "${GEARYARD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${GEARYARD_WEB_DEPS}: run scripts/web-setup first")
endif()

# Exceptions are caught in the game (layouts, tables); the browser has no threads for us.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_definitions(GEARYARD_NO_THREADS=1)

# Emscripten's own include/SDL (an older SDL) is on the system path: ours must come first.
include_directories(BEFORE "${GEARYARD_WEB_DEPS}/include/SDL2")

function(gearyard_web_library name includes)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM includes PREPEND "${GEARYARD_WEB_DEPS}/include/")
  list(APPEND includes "${GEARYARD_WEB_DEPS}/include")
  list(TRANSFORM ARGN PREPEND "${GEARYARD_WEB_DEPS}/lib/")
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

gearyard_web_library(PkgConfig::SDL2 SDL2 libSDL2.a)
gearyard_web_library(PkgConfig::SDL2_TTF SDL2 libSDL2_ttf.a libfreetype.a)
gearyard_web_library(PkgConfig::FREETYPE freetype2 libfreetype.a)
gearyard_web_library(PkgConfig::SDL2_IMAGE SDL2 libSDL2_image.a libpng16.a libz.a)
gearyard_web_library(PkgConfig::SDL2_MIXER SDL2 libSDL2_mixer.a)
gearyard_web_library(PkgConfig::BULLET bullet libBulletDynamics.a libBulletCollision.a libLinearMath.a)
gearyard_web_library(PkgConfig::SQLITE3 "" libsqlite3.a)
gearyard_web_library(PkgConfig::ZSTD "" libzstd.a)
gearyard_web_library(PkgConfig::IMGUI imgui libimgui.a)
gearyard_web_library(nlohmann_json::nlohmann_json "" )

# The game's data and the font are packed into gearyard.data at these paths.
set(GEARYARD_ASSET_DIR "/assets")

# The page: gearyard.js/.wasm/.data beside index.html in GEARYARD_WEB_SITE, with the font cut
# to the characters of the game's texts, the manifest and its icons, and the service worker
# (target web_site: all of it).
function(gearyard_web_page target)
  set(site "${GEARYARD_WEB_SITE}")
  set(font "${CMAKE_BINARY_DIR}/web-font/GearyardCJK.otf")
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*"
    "${CMAKE_SOURCE_DIR}/core/*.cpp" "${CMAKE_SOURCE_DIR}/data/*.cpp" "${CMAKE_SOURCE_DIR}/garage/*.cpp"
    "${CMAKE_SOURCE_DIR}/race/*.cpp" "${CMAKE_SOURCE_DIR}/rewards/*.cpp" "${CMAKE_SOURCE_DIR}/services/*.cpp"
    "${CMAKE_SOURCE_DIR}/app/*.cpp" "${CMAKE_SOURCE_DIR}/art/*.cpp" "${CMAKE_SOURCE_DIR}/engine/*.cpp")
  add_custom_command(OUTPUT "${font}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/web-font"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/cut-font.py" --font "${GEARYARD_WEB_FONT_SOURCE}"
      --out "${font}" ${texts}
    DEPENDS "${CMAKE_SOURCE_DIR}/web/cut-font.py" ${texts}
    COMMENT "Cutting the font to the game's texts")
  add_custom_target(web_font DEPENDS "${font}")
  add_dependencies(${target} web_font)
  # The engine looks for Debian's Noto CJK at this path.
  set(fontPath "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js"
    LINK_DEPENDS "${font};${CMAKE_SOURCE_DIR}/web/pre.js;${texts}")
  # A self-built SDL2 needs these two from Emscripten's JS library. Their names start with '$',
  # which CMake's link line would double: they go through a response file.
  set(rsp "${CMAKE_BINARY_DIR}/web-link.rsp")
  file(WRITE "${rsp}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${fontPath}"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -sMINIFY_HTML=0
    "@${rsp}"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]")
  set(pageFiles index.html page.js page.css manifest.webmanifest)
  foreach(file ${pageFiles})
    configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${site}/${file}" COPYONLY)
  endforeach()
  list(TRANSFORM pageFiles PREPEND "${site}/")

  # The home-screen icons, drawn by the game's own art (tools/appicon, a wasm program run by
  # node; emscripten 3.1.6's output reads its wasm only without Node 20's own fetch).
  find_program(GEARYARD_NODE node REQUIRED)
  set(node "${GEARYARD_NODE}")
  execute_process(COMMAND ${node} --no-experimental-fetch -e 0 RESULT_VARIABLE noFetchFlag OUTPUT_QUIET ERROR_QUIET)
  if(noFetchFlag EQUAL 0)
    list(APPEND node --no-experimental-fetch)
  endif()
  set(icons "${site}/icon-192.png" "${site}/icon-512.png")
  add_custom_command(OUTPUT ${icons}
    COMMAND ${node} $<TARGET_FILE:gearyard-appicon> "${site}/icon-192.png" 192
    COMMAND ${node} $<TARGET_FILE:gearyard-appicon> "${site}/icon-512.png" 512
    DEPENDS gearyard-appicon
    COMMENT "Drawing the home-screen icons")

  # The service worker, stamped with a hash of every file it keeps: a new build, a new cache.
  add_custom_command(OUTPUT "${site}/sw.js"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/stamp-worker.py" "${site}" "${CMAKE_SOURCE_DIR}/web/sw.js"
    DEPENDS ${target} ${icons} ${pageFiles} "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/stamp-worker.py"
    COMMENT "Stamping the service worker with the build's hash")
  add_custom_target(web_site ALL DEPENDS "${site}/sw.js")
endfunction()
