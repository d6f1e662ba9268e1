# Cross-builds Torvane.mvx, the 32-bit Windows DLL the host loads, with the
# machine's clang 14 and lld, every tool by the versioned name Debian's clang-14,
# lld-14 and llvm-14 packages install. CMake only compiles here; the module's own
# CMakeLists links the DLL with lld-link, since no C runtime, default library or
# manifest may come with it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TORVANE_PLATFORM "windows" CACHE STRING "native, windows or wasm" FORCE)

set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
set(TORVANE_LLD_LINK lld-link-14)
set(TORVANE_DLLTOOL llvm-dlltool-14)
# CMake enables its RC language for every Windows target and would look for an
# unversioned llvm-rc, which llvm-14 does not install.
set(CMAKE_RC_COMPILER llvm-rc-14)
set(TORVANE_RC ${CMAKE_RC_COMPILER})
set(TORVANE_UNDNAME llvm-undname-14)

# Nothing can be linked before the module's own runtime support exists.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# No C runtime: keep CMake from adding its defines and /DEFAULTLIB directives.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

# Doubles computed in SSE2 registers, not in the x87 unit's wider precision, so
# every operation rounds as on the native build; no exceptions, RTTI or hosted
# library.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -fno-exceptions -fno-rtti -ffreestanding -ffp-contract=off")
