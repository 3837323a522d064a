# The browser build: Debian's emscripten (emcc) and the web backend
# (platform/web/). Used by `make web`.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(HELIX7_PLATFORM_BACKEND web CACHE STRING "The platform backend: a folder of platform/" FORCE)
