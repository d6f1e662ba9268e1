// Gives a module file an icon (UpdateResourceA): one 16 x 16 image of 32-bit
// colour, in an icon group of the given number, filed under US English as the
// module's own resources are. False when Windows refuses.
#pragma once
#include <stdint.h>

#include <string>

bool AddIcon(const std::string& path, uint16_t groupId);
