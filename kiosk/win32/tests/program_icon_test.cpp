/*
 * Reads program icons as 32 by 32 pixels and checks their colour and alpha. Besides using the
 * icons of real programs, the tests build .ico files in memory, write them to the temporary folder
 * and read them back from there. An image is described by functions for colour and mask, which
 * iconFile() turns into the bytes of a file. Results are expected as rows from the top down, four
 * bytes a pixel, with the colour not multiplied by alpha.
 */
#include "program_icon.h"
#include "test_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr std::size_t iconBytes = 32 * 32 * 4;

// The field order follows the bytes in the buffer: blue first, alpha last.
struct Pixel {
    std::uint8_t blue, green, red, alpha;
};

Pixel pixelAt(const std::vector<std::uint8_t> &pixels, int x, int y)
{
    // For x = 1 and y = 2 this is 4 * (2 * 32 + 1) = 260.
    const std::size_t at = 4 * (static_cast<std::size_t>(y) * 32 + x);
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

void append(std::string &bytes, const void *data, std::size_t size)
{
    bytes.append(static_cast<const char *>(data), size);
}

// Writes the value as it lies in memory, which on Windows is little-endian, as the icon format
// wants. T decides how many bytes go out, hence the explicit types at many of the calls below.
template <typename T>
void appendValue(std::string &bytes, T value)
{
    append(bytes, &value, sizeof value);
}

// Bits of a 1-bit row, most significant first, padded to 32 bits.
void appendBitRow(std::string &bytes, int width, const std::function<bool(int x)> &bit)
{
    // Rounds up to whole 32-bit units: widths of 16 and 32 both take 4 bytes.
    std::string row((static_cast<std::size_t>(width) + 31) / 32 * 4, '\0');
    for (int x = 0; x < width; ++x) {
        if (bit(x)) {
            // Pixel 10, for example, is in byte 1 as 0x80 >> 2 = 0x20.
            row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    bytes += row;
}

// An .ico file of one square image: 32-bit pixels (0xAARRGGBB) with an empty
// mask, or a 1-bit image (colour bit and mask bit per pixel).
struct IconImage {
    int side = 32;
    int bitCount = 32;
    std::function<std::uint32_t(int x, int y)> color;
    std::function<bool(int x, int y)> masked = [](int, int) { return false; };
};

// Builds the bitmap first, as the icon directory that goes in front of it needs its size. The
// bitmap is a header, a palette for 1-bit images, the colour rows and the mask rows. With a side
// of 32 and 32 bits that makes 40 + 4096 + 128 = 4264 bytes; with 1 bit it is 40 + 8 + 128 + 128 =
// 304.
std::string iconFile(const IconImage &image)
{
    std::string bitmap;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.side;
    // The height in an icon's header counts the colour rows and the mask rows together: 64 for a
    // side of 32.
    header.biHeight = 2 * image.side;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(image.bitCount);
    appendValue(bitmap, header);
    if (image.bitCount == 1) {
        // The palette of a 1-bit image: a colour bit of 0 is black, 1 is white.
        appendValue<std::uint32_t>(bitmap, 0x00000000);
        appendValue<std::uint32_t>(bitmap, 0x00FFFFFF);
    }
    for (int y = image.side - 1; y >= 0; --y) { // bottom-up
        if (image.bitCount == 1) {
            appendBitRow(bitmap, image.side, [&](int x) { return image.color(x, y) != 0; });
        } else {
            for (int x = 0; x < image.side; ++x) {
                appendValue(bitmap, image.color(x, y));
            }
        }
    }
    // The mask is written for both depths, with a set bit for transparent. It runs bottom-up like
    // the colours, so that y means the same row in both functions.
    for (int y = image.side - 1; y >= 0; --y) {
        appendBitRow(bitmap, image.side, [&](int x) { return image.masked(x, y); });
    }
    std::string file;
    appendValue<WORD>(file, 0);
    appendValue<WORD>(file, 1); // an icon
    appendValue<WORD>(file, 1); // of one image
    appendValue<BYTE>(file, static_cast<BYTE>(image.side));
    appendValue<BYTE>(file, static_cast<BYTE>(image.side));
    // The number of palette entries, 0 where there is no palette.
    appendValue<BYTE>(file, image.bitCount == 1 ? 2 : 0);
    appendValue<BYTE>(file, 0);
    appendValue<WORD>(file, 1);
    appendValue<WORD>(file, static_cast<WORD>(image.bitCount));
    appendValue<DWORD>(file, static_cast<DWORD>(bitmap.size()));
    // Offset of the bitmap in the file: 6 bytes of directory header plus one entry of 16.
    appendValue<DWORD>(file, 22);
    return file + bitmap;
}

// A file of the test's own in the temporary folder, deleted with the object.
class TemporaryFile {
public:
    TemporaryFile(const std::wstring &name, const std::string &content)
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        // GetTempPathW ends the folder with a backslash, so the name can follow directly. The
        // process ID keeps test runs at the same time apart.
        m_path = std::wstring(folder) + L"kiosk-win32-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
        const HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        // The file was opened without sharing, so it must be closed before the icon reader can
        // open it.
        CloseHandle(file);
    }
    ~TemporaryFile() { DeleteFileW(m_path.c_str()); }
    // A copy would delete the file while the other object still names it.
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    const std::wstring &path() const { return m_path; }

private:
    std::wstring m_path;
};

} // namespace

// test_program.rc: the left half transparent through the mask, the right half
// red in the top rows and blue in the bottom rows.
TEST(ProgramIcon, MaskGivesTheAlphaAndRowsRunTopDown)
{
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(readProgramIcon(ownProgramPath(), pixels), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(pixels.size(), iconBytes);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Pixel pixel = pixelAt(pixels, x, y);
            if (x < 16) {
                ASSERT_EQ(pixel.alpha, 0) << x << "," << y;
                // The colour of a fully transparent pixel is not checked.
                continue;
            }
            ASSERT_EQ(pixel.alpha, 255) << x << "," << y;
            const bool top = y < 16;
            ASSERT_EQ(pixel.red, top ? 255 : 0) << x << "," << y;
            ASSERT_EQ(pixel.green, 0) << x << "," << y;
            ASSERT_EQ(pixel.blue, top ? 0 : 255) << x << "," << y;
        }
    }
}

TEST(ProgramIcon, AlphaIconKeepsItsOwnAlpha)
{
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(readProgramIcon(systemFile(L"notepad.exe"), pixels), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(pixels.size(), iconBytes);
    int transparent = 0;
    int opaque = 0;
    int between = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3.
    for (std::size_t at = 3; at < pixels.size(); at += 4) {
        (pixels[at] == 0 ? transparent : pixels[at] == 255 ? opaque : between)++;
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    // Soft edges exist only where the icon's own alpha channel was kept.
    EXPECT_GT(between, 0);
}

TEST(ProgramIcon, FilesWithoutIconsGiveNoPixels)
{
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {systemFile(L"kernel32.dll"), true},
        {systemFile(L"no-such-program.exe"), false},
    };
    for (const auto &[path, succeeds] : cases) {
        // Old content that must be gone in both cases. A file that exists but has no icon is a
        // success without pixels; only the missing file is an error.
        std::vector<std::uint8_t> pixels(7, 1);
        const unsigned long code = readProgramIcon(path, pixels);
        EXPECT_EQ(code == ERROR_SUCCESS, succeeds) << code;
        EXPECT_TRUE(pixels.empty());
    }
}

TEST(ProgramIcon, AlphaIsKeptUnpremultiplied)
{
    // Alpha grows to the right; the colour is the same everywhere.
    const TemporaryFile file(L"alpha.ico", iconFile({32, 32, [](int x, int) {
                                                          // Alpha goes from 7 at x = 0 to 31 * 8 + 7 = 255 at
                                                          // x = 31, so it is never 0. Had the colour been
                                                          // multiplied by alpha, red at x = 0 would be about
                                                          // 192 * 7 / 255 = 5 instead of 192.
                                                          return (static_cast<std::uint32_t>(x * 8 + 7) << 24) |
                                                                 0x00C08040u;
                                                      }}));
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(readProgramIcon(file.path(), pixels), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(pixels.size(), iconBytes);
    for (int y : {0, 13, 31}) {
        for (int x = 0; x < 32; ++x) {
            const Pixel pixel = pixelAt(pixels, x, y);
            ASSERT_EQ(pixel.alpha, x * 8 + 7) << x << "," << y;
            ASSERT_EQ(pixel.red, 0xC0) << x << "," << y;
            ASSERT_EQ(pixel.green, 0x80) << x << "," << y;
            ASSERT_EQ(pixel.blue, 0x40) << x << "," << y;
        }
    }
}

TEST(ProgramIcon, MonochromeIconGetsBlackAndWhiteAndItsMask)
{
    // White in the top rows, black below; the left half is masked out.
    IconImage image{32, 1, [](int, int y) { return y < 16 ? 1u : 0u; }};
    image.masked = [](int x, int) { return x < 16; };
    const TemporaryFile file(L"monochrome.ico", iconFile(image));
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(readProgramIcon(file.path(), pixels), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(pixels.size(), iconBytes);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Pixel pixel = pixelAt(pixels, x, y);
            // A 1-bit image has no alpha of its own, so the mask alone decides between 0 and 255.
            ASSERT_EQ(pixel.alpha, x < 16 ? 0 : 255) << x << "," << y;
            if (x >= 16) {
                const int level = y < 16 ? 255 : 0;
                ASSERT_EQ(pixel.red, level) << x << "," << y;
                ASSERT_EQ(pixel.green, level) << x << "," << y;
                ASSERT_EQ(pixel.blue, level) << x << "," << y;
            }
        }
    }
}

TEST(ProgramIcon, SmallIconIsScaledToThirtyTwo)
{
    // 16×16, opaque green with the left half masked out.
    IconImage image{16, 32, [](int, int) { return 0x0000FF00u; }};
    image.masked = [](int x, int) { return x < 8; };
    const TemporaryFile file(L"small.ico", iconFile(image));
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(readProgramIcon(file.path(), pixels), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(pixels.size(), iconBytes);
    // Away from the edge that scaling may blur.
    for (int y : {2, 16, 29}) {
        // Scaling doubles each column: x = 4 and x = 27 come from columns 2 and 13 of the
        // original, well to either side of the mask's edge at 8.
        EXPECT_EQ(pixelAt(pixels, 4, y).alpha, 0) << y;
        const Pixel opaque = pixelAt(pixels, 27, y);
        EXPECT_EQ(opaque.alpha, 255) << y;
        EXPECT_EQ(opaque.green, 255) << y;
        EXPECT_EQ(opaque.red, 0) << y;
    }
}
