// The 113-bit reference the accuracy checks measure against: libquadmath's
// __float128 functions, and the error of a double result in units in the last
// place of the true value. Native builds only.
#pragma once
#include <stdint.h>
#include <string.h>

extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 acosq(__float128);
}

namespace movement_math::accuracy {

// The spacing of doubles at the true value: 2^(e - 52) for 2^e <= |exact| < 2^(e+1),
// never below the subnormal spacing 2^-1074.
inline __float128 UlpAt(__float128 exact) {
    unsigned __int128 bits;
    memcpy(&bits, &exact, sizeof bits);
    int exponent = static_cast<int>((bits >> 112) & 0x7fff) - 16383;
    if (exponent < -1022) exponent = -1022;
    const unsigned __int128 ulpBits = static_cast<unsigned __int128>(exponent - 52 + 16383) << 112;
    __float128 ulp;
    memcpy(&ulp, &ulpBits, sizeof ulp);
    return ulp;
}

// |got - exact| in ulps of exact. 0 when both are zero.
inline double UlpError(double got, __float128 exact) {
    if (exact == 0) return got == 0 ? 0.0 : 1e300;
    __float128 difference = static_cast<__float128>(got) - exact;
    if (difference < 0) difference = -difference;
    return static_cast<double>(difference / UlpAt(exact));
}

}  // namespace movement_math::accuracy
