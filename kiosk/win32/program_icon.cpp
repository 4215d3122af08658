/*
 * Turns the first icon in a program file into 32-bit pixels. readProgramIcon extracts an icon
 * handle, readIconPixels splits it into GDI bitmaps, checks their size and reads their rows, and
 * pixelsFrom merges colours and mask into one byte array. A failing step hands its system code up
 * to the caller. The GDI handles sit in unique_ptrs with matching deleters, so an early return
 * releases whatever was acquired before it.
 */
#include "program_icon.h"

#include "system_error.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

constexpr int side = 32;
constexpr std::size_t pixelCount = side * side;

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// DeleteDC pairs with CreateCompatibleDC; a DC obtained from GetDC would need ReleaseDC instead.
struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using OwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct IconBitmaps {
    OwnedBitmap color; // none for a monochrome icon
    OwnedBitmap mask;  // for a monochrome icon, the AND mask above the XOR image
};

// A failed query gives 0×0, which matches no size that hasSide accepts, so the icon is rejected
// there.
SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof info, &info) == 0) {
        return {0, 0};
    }
    return {info.bmWidth, info.bmHeight};
}

// A bitmap's rows as 32-bit pixels, top-down (0x00FFFFFF for a set bit of a
// monochrome bitmap).
DWORD readRows(HDC dc, HBITMAP bitmap, int height, std::vector<std::uint32_t> &rows)
{
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = side;
    // The negative height asks for top-down rows. With a positive one the image would be upside
    // down, and the two halves of a monochrome mask would come out swapped.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // GetDIBits cannot check the buffer's length, so it must hold all the rows: 32 × 32 = 1024
    // pixels, or 2048 for a monochrome icon's double-height mask. Rows of 32-bit pixels need no
    // padding.
    rows.assign(static_cast<std::size_t>(side) * height, 0);
    if (GetDIBits(dc, bitmap, 0, height, rows.data(), &format, DIB_RGB_COLORS) != height) {
        return lastSystemError();
    }
    return ERROR_SUCCESS;
}

DWORD iconBitmaps(HICON icon, IconBitmaps &bitmaps)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return lastSystemError();
    }
    // GetIconInfo creates both bitmaps for the caller, who must delete them; from here the
    // wrappers do.
    bitmaps.color.reset(info.hbmColor);
    bitmaps.mask.reset(info.hbmMask);
    return ERROR_SUCCESS;
}

// readRows assumes a width of 32 and the exact number of rows: 32×64 for a lone monochrome mask,
// 32×32 for both bitmaps of a colour icon.
bool hasSide(const IconBitmaps &bitmaps)
{
    const SIZE mask = bitmapSize(bitmaps.mask.get());
    if (!bitmaps.color) {
        return mask.cx == side && mask.cy == 2 * side;
    }
    const SIZE color = bitmapSize(bitmaps.color.get());
    return mask.cx == side && mask.cy == side && color.cx == side && color.cy == side;
}

void pixelsFrom(const std::vector<std::uint32_t> &colors, const std::vector<std::uint32_t> &mask,
                std::vector<std::uint8_t> &pixels)
{
    // One pixel with a non-zero top byte makes the whole icon count as having alpha, and its mask
    // is then ignored.
    const bool hasAlpha = std::any_of(colors.begin(), colors.end(), [](std::uint32_t pixel) { return pixel >> 24; });
    pixels.resize(pixelCount * 4);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::uint32_t pixel = colors[i];
        // For example, 0x00112233 becomes 0xFF112233 where the mask is clear and stays 0x00112233,
        // fully transparent, where it is set.
        if (!hasAlpha) {
            // A set mask bit is a transparent pixel.
            pixel = (pixel & 0x00FFFFFFu) | ((mask[i] & 0x00FFFFFFu) ? 0u : 0xFF000000u);
        }
        pixels[4 * i] = static_cast<std::uint8_t>(pixel);
        pixels[4 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
        pixels[4 * i + 2] = static_cast<std::uint8_t>(pixel >> 16);
        pixels[4 * i + 3] = static_cast<std::uint8_t>(pixel >> 24);
    }
}

DWORD readIconPixels(HICON icon, std::vector<std::uint8_t> &pixels)
{
    IconBitmaps bitmaps;
    if (const DWORD error = iconBitmaps(icon, bitmaps)) {
        return error;
    }
    // SHDefExtractIconW scales to the size asked for.
    if (!hasSide(bitmaps)) {
        return ERROR_INVALID_DATA;
    }
    const OwnedDc dc(CreateCompatibleDC(nullptr));
    if (!dc) {
        return lastSystemError();
    }
    std::vector<std::uint32_t> colors;
    std::vector<std::uint32_t> mask;
    if (bitmaps.color) {
        if (const DWORD error = readRows(dc.get(), bitmaps.color.get(), side, colors)) {
            return error;
        }
        if (const DWORD error = readRows(dc.get(), bitmaps.mask.get(), side, mask)) {
            return error;
        }
    } else {
        std::vector<std::uint32_t> both;
        if (const DWORD error = readRows(dc.get(), bitmaps.mask.get(), 2 * side, both)) {
            return error;
        }
        // The first 1024 pixels are the AND mask, the other 1024 the XOR image.
        mask.assign(both.begin(), both.begin() + pixelCount);
        colors.assign(both.begin() + pixelCount, both.end());
    }
    pixelsFrom(colors, mask, pixels);
    return ERROR_SUCCESS;
}

} // namespace

unsigned long readProgramIcon(const std::wstring &path, std::vector<std::uint8_t> &pixels)
{
    pixels.clear();
    HICON extracted = nullptr;
    const HRESULT result = SHDefExtractIconW(path.c_str(), 0, 0, &extracted, nullptr, MAKELONG(side, side));
    // Owned before the result is looked at, so each return below destroys the icon if there is
    // one.
    const OwnedIcon icon(extracted);
    if (result == S_FALSE) {
        return ERROR_SUCCESS;
    }
    if (FAILED(result)) {
        return systemErrorFromHresult(result);
    }
    if (!icon) {
        return ERROR_SUCCESS;
    }
    const DWORD error = readIconPixels(icon.get(), pixels);
    if (error != ERROR_SUCCESS) {
        pixels.clear();
    }
    return error;
}
