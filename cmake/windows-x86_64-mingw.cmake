# Cross-builds torvane.exe, the simulator for 64-bit Windows, with Debian's
# mingw-w64 GCC (g++-mingw-w64-x86-64-posix), from the same sources as the Linux
# torvane. Only the simulator and what it is made of are built (TORVANE_SIM_ONLY).
# It is linked statically, so it needs no runtime DLL beside it, and built so that
# two builds in different folders give the same bytes: no build path, no link time.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TORVANE_PLATFORM "native" CACHE STRING "native, windows or wasm" FORCE)
set(TORVANE_SIM_ONLY ON CACHE BOOL "Build only the torvane simulator" FORCE)

set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix)

# Libraries and headers come from the mingw-w64 tree only, never from the Linux
# machine's /usr/include; the simulator's header-only libraries are staged by
# cmake/header-only-libraries.cmake.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns falsely of overlapping copies in "literal" + std::string once
# inlined (-Wrestrict), which the project's -Werror would make an error. (The
# top-level CMakeLists maps the tree's path out of what the compiler records.)
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
# -static: libstdc++, libgcc and winpthread inside the executable. -s: no symbols.
# --no-insert-timestamp: the PE header's time stamp stays 0.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s -Wl,--no-insert-timestamp")
