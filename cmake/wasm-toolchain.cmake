# WebAssembly: the core compiled by clang 14 for wasm32 and linked by wasm-ld, with
# no Emscripten and no C library. The page supplies the few routines the core
# imports (the host routines and file I/O).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-unknown-unknown)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
# Without a C library no test program links, so the compiler checks only compile.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(TORVANE_PLATFORM "wasm" CACHE STRING "native, windows or wasm" FORCE)
