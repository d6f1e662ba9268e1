// Prints MovementMathDigest(count) of the native build, as 16 hex digits.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" uint64_t MovementMathDigest(uint32_t count);

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s COUNT\n", argv[0]);
        return 2;
    }
    printf("%016llx\n", static_cast<unsigned long long>(MovementMathDigest(static_cast<uint32_t>(atoi(argv[1])))));
    return 0;
}
