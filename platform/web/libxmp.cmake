# libxmp for the browser: the player library compiled with emcc from Debian's source package of
# the same version as the native libxmp-dev (scripts/web.sh fetches it; nothing of it is kept in
# this tree). Every loader is built, as natively; packed files and ProWizard formats are left
# out, since the show only ever hands the player a plain module from memory.
enable_language(C)
set(TROX_LIBXMP_SOURCE "" CACHE PATH "libxmp's unpacked Debian source package")
if(NOT EXISTS "${TROX_LIBXMP_SOURCE}/include/xmp.h")
  message(FATAL_ERROR "TROX_LIBXMP_SOURCE must name libxmp's unpacked source (scripts/web.sh fetches it)")
endif()
file(GLOB TROX_LIBXMP_FILES "${TROX_LIBXMP_SOURCE}/src/*.c" "${TROX_LIBXMP_SOURCE}/src/loaders/*.c")
# The Windows and OS/2 helpers are not for this platform.
list(FILTER TROX_LIBXMP_FILES EXCLUDE REGEX "/src/win32\\.c$")
add_library(xmp_wasm STATIC ${TROX_LIBXMP_FILES})
target_include_directories(xmp_wasm PUBLIC "${TROX_LIBXMP_SOURCE}/include"
                                   PRIVATE "${TROX_LIBXMP_SOURCE}/src")
# XMP_SYM_VISIBILITY: the library's functions are plain symbols, not each exported to the page
# (so unused ones are dropped, and its header does not pull in emscripten's inside extern "C").
target_compile_definitions(xmp_wasm PUBLIC BUILDING_STATIC XMP_SYM_VISIBILITY
                                    PRIVATE LIBXMP_NO_PROWIZARD LIBXMP_NO_DEPACKERS _REENTRANT)
target_compile_options(xmp_wasm PRIVATE -O2 -w)
