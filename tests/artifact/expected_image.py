"""What Torvane.mvx must show the host and Windows: its exports, its imports and
its two resources."""

# Ordinal -> exported name, all by name.
EXPORTS = {
    2: "GetNumberOfMvts",
    3: "GetMvtName",
    4: "GetMvtID",
    5: "GetMvtIcon",
    6: "CreateMvt",
}

# DLL -> every function imported from it, by name.
IMPORTS = {
    "kernel32.dll": {"GetProcessHeap", "HeapAlloc", "HeapFree", "WriteFile", "ReadFile"},
    "user32.dll": {"LoadStringA", "LoadIconA"},
    "msvcrt.dll": {"sqrt", "acos", "cos", "sin", "modf"},
}

RESOURCE_LANGUAGE = 1033  # US English: every resource is filed under it

STRINGS = {
    1000: "Torvane",
    1011: "Power of thrust :",
    1012: "Enter the strength of the reactor",
    1013: "Initial speed :",
    1014: "Enter the initial speed value",
    1015: "Initial direction :",
    1016: "Choose the initial direction of the object",
    1017: "Deceleration :",
    1018: "Choose the deceleration factor",
    1019: "Gravity strength :",
    1020: "Choose the strength of the gravity",
    1021: "Gravity direction :",
    1022: "Choose the direction of the gravity",
    1023: "Rotation speed :",
    1024: "Choose the rotation speed of the object",
    1025: "Thruster ",
    1026: "Choose the button to use to start the thruster",
    1027: "Up button",
    1028: "Fire 1 button",
    1029: "Fire 2 button",
    1100: "Author",
    1101: "Torvane project",  # the author's address: ours to choose
    1103: "Version",
    1104: "Released March 2007",
    1105: "Control Ext.",
    1106: "Name of the extension used to interact with this movement.",
    1107: "About",
    1108: "Quorlane Movement Controller",
}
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
