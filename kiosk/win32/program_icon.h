#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The first icon of a program file as 32×32 pixels: rows top-down, four bytes
// per pixel in the order blue, green, red, alpha, the alpha not premultiplied
// (QImage::Format_ARGB32 on a little-endian machine). Icons without an alpha
// channel get theirs from their mask.
//
// Returns the system's code; ERROR_SUCCESS with no pixels when the file has
// no icon. pixels is empty on failure.
unsigned long readProgramIcon(const std::wstring &path, std::vector<std::uint8_t> &pixels);
