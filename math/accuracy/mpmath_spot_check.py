#!/usr/bin/python3
"""Measures the movement's sin, cos and acos with mpmath, independently of the
libquadmath reference torvane_math_accuracy uses: reads the tab-separated
"function, region, argument, result" lines of `torvane_math_accuracy --dump`
from standard input and prints the largest error in ulps per function and
region. Exits 1 if any error reaches 1 ulp.
  torvane_math_accuracy --dump --samples 2000 | math/accuracy/mpmath_spot_check.py"""
import sys

import mpmath
from mpmath import mp, mpf

mp.prec = 1300  # enough to reduce the largest double exactly
FUNCTIONS = {"sin": mpmath.sin, "cos": mpmath.cos, "acos": mpmath.acos}


def ulp_error(result, exact):
    if exact == 0:
        return 0.0 if result == 0 else float("inf")
    exponent = max(int(mpmath.floor(mpmath.log(abs(exact), 2))), -1022)
    return float(abs(mpf(result) - exact) / mpf(2) ** (exponent - 52))


def main():
    worst = {}
    for line in sys.stdin:
        function, region, argument, result = line.rstrip("\n").split("\t")
        x = float.fromhex(argument)
        error = ulp_error(float.fromhex(result), FUNCTIONS[function](mpf(x)))
        key = (function, region)
        count, largest, at = worst.get(key, (0, 0.0, x))
        worst[key] = (count + 1, max(largest, error), x if error > largest else at)
    failed = False
    print("| function | region | samples | max ulps (mpmath) | at x |")
    print("|---|---|---|---|---|")
    for (function, region), (count, largest, at) in worst.items():
        failed = failed or largest >= 1
        print("| %s | %s | %d | %.4f | %r |" % (function, region, count, largest, at))
    return 1 if failed or not worst else 0


if __name__ == "__main__":
    sys.exit(main())
