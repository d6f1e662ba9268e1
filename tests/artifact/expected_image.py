"""What Torvane.mvx must show the host and Windows: its exports, its imports and
its two resources. The exports and the string table are the contract's, read
from the Python module the build generated from contract/host_contract.toml;
PINNED states a few of them again, independently, so that a wrong contract
shows too."""

import host_contract

# Written out here, not taken from the contract.
PINNED_EXPORTS = {2: "GetNumberOfMvts", 6: "CreateMvt"}
PINNED_STRINGS = {1000: "Torvane", 1025: "Thruster ", 1108: "Quorlane Movement Controller"}

# Ordinal -> exported name, all by name.
EXPORTS = {ordinal: name for name, ordinal in host_contract.EXPORT_ORDINALS.items()}

# DLL -> every function imported from it, by name: the heap and files, the strings
# and the icon. No C run-time DLL: the movement's math is its own, so no library
# of the host's machine decides a bit of it.
IMPORTS = {
    "kernel32.dll": {"GetProcessHeap", "HeapAlloc", "HeapFree", "WriteFile", "ReadFile"},
    "user32.dll": {"LoadStringA", "LoadIconA"},
}
# C math functions and the compiler's floating-point helpers: any of them in the
# import table is reported by name.
MATH_FUNCTIONS = {"sqrt", "acos", "asin", "atan", "atan2", "cos", "sin", "tan", "modf", "floor", "ceil", "fmod",
                  "exp", "log", "pow", "_CIsqrt", "_CIacos", "_CIcos", "_CIsin", "_ftol", "_ftol2", "_ftol2_sse"}

RESOURCE_LANGUAGE = 1033  # US English: every resource is filed under it

STRINGS = host_contract.STRINGS
ABSENT_STRING = 1102

VERSION_FIXED = {
    "FileVersionMS": 0x00010000,  # 1.0
    "FileVersionLS": 0x00000002,  # 0.2
    "ProductVersionMS": 0x00010000,
    "ProductVersionLS": 0x00000002,
    "FileFlagsMask": 0x3F,
    "FileFlags": 0x20,  # special build only
    "FileOS": 0x40004,  # 32-bit Windows on NT
    "FileType": 2,  # dynamic library
}

VERSION_STRING_BLOCK = "040C04B0"
VERSION_TRANSLATION = (0x040C, 0x04B0)
VERSION_STRINGS = {
    "FileVersion": "1,0,0,2",
    "ProductVersion": "1,0,0,2",
    "SpecialBuild": "00000002",
    "FileDescription": "Ludora2 Movement",
    "CompanyName": " ",
    "LegalTrademarks": "",
    "PrivateBuild": "",
}
# Ours to fill, but each must be there and say something.
VERSION_OWN_STRINGS = ["InternalName", "OriginalFilename", "ProductName", "LegalCopyright"]

RT_STRING = 6
RT_VERSION = 16
RESOURCE_TYPES = {RT_STRING, RT_VERSION}  # in particular no icon, icon group or manifest
