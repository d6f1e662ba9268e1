// The movement's polynomial approximations, found by sollya's fpminimax: the
// best coefficients that are themselves doubles, for the relative error.
// derive.py runs this file and writes polynomial_coefficients.h from its output;
// each line printed is "name index coefficient error", the error being log2 of the
// largest relative error of the whole approximation on its interval.
prec = 300;
display = hexadecimal;

// sin(r) = r + r^3 (s0 + s1 r^2 + s2 r^4) for |r| <= pi/64 (0.0490873852...),
// the remainder left after reducing by multiples of pi/32; a little margin on top.
rmax = 0.0491;
sinp = fpminimax(sin(x), [|3, 5, 7|], [|D, D, D|], [1b-40; rmax], relative, floating, x);
sinerr = dirtyinfnorm(sinp / sin(x) - 1, [1b-40; rmax]);
for i from 0 to 2 do print("kSinCoefficients", i, coeff(sinp, 2 * i + 3), round(log2(sinerr), 24, RN));

// cos(r) = 1 + r^2 (c0 + c1 r^2 + c2 r^4 + c3 r^6) on the same interval.
cosp = fpminimax(cos(x), [|2, 4, 6, 8|], [|D, D, D, D|], [1b-40; rmax], relative, floating, 1);
coserr = dirtyinfnorm(cosp / cos(x) - 1, [1b-40; rmax]);
for i from 0 to 3 do print("kCosCoefficients", i, coeff(cosp, 2 * i + 2), round(log2(coserr), 24, RN));

// asin(s) = s + s^3 (a0 + a1 s^2 + ... + a12 s^24) for |s| <= 1/2. acos uses it
// directly for |x| <= 1/2 and on s = sqrt((1 - |x|) / 2) above.
asinp = fpminimax(asin(x), [|3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27|],
                  [|D, D, D, D, D, D, D, D, D, D, D, D, D|], [1b-40; 0.5], relative, floating, x);
asinerr = dirtyinfnorm(asinp / asin(x) - 1, [1b-40; 0.5]);
for i from 0 to 12 do print("kAsinCoefficients", i, coeff(asinp, 2 * i + 3), round(log2(asinerr), 24, RN));
quit;
