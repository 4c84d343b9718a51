# The web build (Emscripten) links the static libraries tools/web/deps.sh built into its cache folder.
# They are given the target names the native build gets from pkg-config, so the sub-projects link the
# same names on both; what the browser provides itself (web requests, threads) is an empty target.
# The same folder tools/web/deps.sh chooses: SEEKCOZY_WEB_CACHE, else the user's cache folder.
if(DEFINED ENV{SEEKCOZY_WEB_CACHE} AND NOT "$ENV{SEEKCOZY_WEB_CACHE}" STREQUAL "")
  set(_seekcozy_web_cache "$ENV{SEEKCOZY_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_seekcozy_web_cache "$ENV{XDG_CACHE_HOME}/seekcozy-web")
else()
  set(_seekcozy_web_cache "$ENV{HOME}/.cache/seekcozy-web")
endif()
set(SEEKCOZY_WEB_PREFIX "${_seekcozy_web_cache}/prefix" CACHE PATH "Libraries built by tools/web/deps.sh")
if(NOT EXISTS ${SEEKCOZY_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "no web libraries in ${SEEKCOZY_WEB_PREFIX}: run tools/web/deps.sh first")
endif()

function(seekcozy_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs ${SEEKCOZY_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SEEKCOZY_WEB_PREFIX}/include;${SEEKCOZY_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

seekcozy_web_library(PkgConfig::SDL2 SDL2)
seekcozy_web_library(PkgConfig::SDL2_TTF SDL2_ttf harfbuzz freetype png16 z)
seekcozy_web_library(PkgConfig::LIBZIP zip z)
seekcozy_web_library(PkgConfig::SODIUM sodium)
seekcozy_web_library(PkgConfig::ZSTD zstd)
seekcozy_web_library(PNG::PNG png16 z)
seekcozy_web_library(nlohmann_json::nlohmann_json)
seekcozy_web_library(PkgConfig::CURL)
seekcozy_web_library(PkgConfig::SDL2_IMAGE)
seekcozy_web_library(PkgConfig::SDL2_MIXER)
seekcozy_web_library(Threads::Threads)
seekcozy_web_library(PkgConfig::LIBNOTIFY)

# The game catches exceptions (damaged JSON, out of memory); Emscripten leaves them uncatchable unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A task handing over to the task that awaited it is a tail call (every browser the game targets has them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
