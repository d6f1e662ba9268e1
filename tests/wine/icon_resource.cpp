/*
 * Builds the two resources that make up an icon, the image and the group that names it, and writes
 * them into a module file in one update. The image comes first because the group's entry records
 * its size in bytes. The entry also carries the image's resource number, which is how Windows gets
 * from the group to the image.
 */
#include "icon_resource.h"

#include <windows.h>

#include <vector>

namespace {

#pragma pack(push, 2)
struct IconGroupHeader {
    uint16_t reserved, type, count;
};
// Packed to 2 bytes an entry takes 14, with the number at offset 12; default alignment would pad
// it to 16 and no longer match the resource format.
struct IconGroupEntry {
    uint8_t width, height, colours, reserved;
    uint16_t planes, bitCount;
    uint32_t bytes;
    uint16_t id;
};
#pragma pack(pop)

constexpr int kIconSide = 16;
constexpr WORD kIconImageId = 1;
constexpr WORD kResourceLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // the module's own

// A 16 x 16 icon image of 32-bit colour: the header, the colours, the mask.
std::vector<uint8_t> IconImage() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = kIconSide;
    header.biHeight = 2 * kIconSide;  // colours and mask
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    std::vector<uint8_t> image(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + sizeof header);
    // The bytes of a pixel are blue, green, red and alpha, so each is an opaque blue.
    for (int pixel = 0; pixel < kIconSide * kIconSide; ++pixel) image.insert(image.end(), {0xC0, 0x60, 0x20, 0xFF});
    // The mask has one bit a pixel and rows padded to 4 bytes: 16 rows make 64 bytes, and the
    // whole image 40 + 1024 + 64 = 1128.
    image.resize(image.size() + kIconSide * 4, 0);  // the mask: every pixel drawn
    return image;
}

std::vector<uint8_t> IconGroup(uint32_t imageBytes) {
    IconGroupHeader header{0, 1, 1};
    IconGroupEntry entry{kIconSide, kIconSide, 0, 0, 1, 32, imageBytes, kIconImageId};
    std::vector<uint8_t> group(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + sizeof header);
    group.insert(group.end(), reinterpret_cast<uint8_t*>(&entry), reinterpret_cast<uint8_t*>(&entry) + sizeof entry);
    return group;
}

}  // namespace

bool AddIcon(const std::string& path, uint16_t groupId) {
    // FALSE keeps the resources the file already has.
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    if (update == nullptr) return false;
    std::vector<uint8_t> image = IconImage();
    std::vector<uint8_t> group = IconGroup(static_cast<uint32_t>(image.size()));
    bool added = UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(kIconImageId), kResourceLanguage, image.data(),
                                 static_cast<DWORD>(image.size())) &&
                 UpdateResourceA(update, RT_GROUP_ICON, MAKEINTRESOURCEA(groupId), kResourceLanguage, group.data(),
                                 static_cast<DWORD>(group.size()));
    // The second argument tells Windows to discard the update, so the file never gets an image
    // without its group. The call is made after a failure too, since it also ends the update
    // handle.
    return EndUpdateResourceA(update, !added) && added;
}

