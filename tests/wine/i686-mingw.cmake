# Cross-builds the 32-bit Windows host program that drives Torvane.mvx under Wine
# (tests/wine/), with Debian's mingw-w64 GCC for i686. That compiler lives in the
# Wine stage's own Debian root, where the stage runs this build
# (tests/wine/root.sh). Only the host program and what it is made of are built
# (TORVANE_WINE_HOST_ONLY); it is linked statically, so the process holds nothing
# but it, the module and Wine's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TORVANE_PLATFORM "native" CACHE STRING "native, windows or wasm" FORCE)
set(TORVANE_WINE_HOST_ONLY ON CACHE BOOL "Build only the host program that runs under Wine" FORCE)

set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_AR i686-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB i686-w64-mingw32-gcc-ranlib-posix)

# Libraries and headers from the mingw-w64 tree only; the header-only libraries
# are staged by cmake/header-only-libraries.cmake.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 for the host's own doubles, as the module is built; GCC 12 warns falsely
# of overlapping copies in "literal" + std::string once inlined (-Wrestrict).
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -Wno-restrict")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
