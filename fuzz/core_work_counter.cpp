#include "fuzz/core_work_counter.h"

extern "C" {
// The linker marks the bounds of the counters section; weak so that a build
// without profile counters links and reads an empty range.
extern uint64_t __start___llvm_prf_cnts[] __attribute__((weak));
extern uint64_t __stop___llvm_prf_cnts[] __attribute__((weak));
// Defining this keeps the profile runtime from registering its exit hook, which
// would write a default.profraw file into the working directory.
int __llvm_profile_runtime = 0;
}

uint64_t CoreWorkCount() {
    uint64_t sum = 0;
    for (const uint64_t* counter = __start___llvm_prf_cnts; counter < __stop___llvm_prf_cnts; ++counter)
        sum += *counter;
    return sum;
}
