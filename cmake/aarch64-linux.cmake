# 64-bit Arm Linux: only torvane_state_hash (the core, the stand-in host and the
# host-script executor), cross-built by clang 14 against Debian's arm64 cross
# libraries and linked statically, so that qemu-aarch64-static runs it on this
# machine. It proves that the movement computes the same bits on a processor
# with its own floating-point unit and fused multiply-add instructions.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -static")
set(TORVANE_PLATFORM "native" CACHE STRING "native, windows or wasm" FORCE)
set(TORVANE_STATE_HASH_ONLY ON CACHE BOOL "Build only torvane_state_hash" FORCE)
