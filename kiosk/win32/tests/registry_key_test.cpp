/*
 * Stores values of several registry types through a scratch key and reads them back through the
 * key wrapper. Reading has three outcomes that the tests keep apart: a value, success without a
 * value when the type or size does not fit, and ERROR_FILE_NOT_FOUND when there is no value of
 * that name. Some results are filled beforehand, to show that a read that finds nothing suitable
 * clears them.
 */
#include "registry_key.h"

#include "scratch_key.h"

#include <gtest/gtest.h>

namespace {

// Gives 3000 characters, or 6000 bytes; the running alphabet would show a piece that was cut off
// or shifted.
std::wstring longText()
{
    std::wstring text;
    for (int i = 0; i < 3000; ++i) {
        text += static_cast<wchar_t>(L'a' + i % 26);
    }
    return text;
}

} // namespace

// The key is declared after the scratch key and so is destroyed before it.
class RegistryKeyTest : public ::testing::Test {
protected:
    ScratchKey scratch{L"RegistryKey"};
    RegistryKey key;

    // Opened before the tests store anything; an open key also sees values that are added later.
    void SetUp() override { ASSERT_EQ(key.open(HKEY_LOCAL_MACHINE, scratch.path(), KEY_READ), ERROR_SUCCESS); }
};

TEST_F(RegistryKeyTest, StringTypesGiveTheStoredTextUnexpanded)
{
    scratch.setText(L"plain", REG_SZ, L"mgmt.example.test");
    // Must come back with %SystemRoot% still in it, although the type invites expansion.
    scratch.setText(L"expand", REG_EXPAND_SZ, L"%SystemRoot%\\relay");
    scratch.setText(L"link", REG_LINK, L"\\Registry\\Machine\\Somewhere", false);
    scratch.setText(L"unterminated", REG_SZ, L"relay1", false);
    scratch.setText(L"empty", REG_SZ, L"");
    scratch.setText(L"long", REG_SZ, longText());

    const std::pair<const wchar_t *, std::wstring> cases[] = {
        {L"plain", L"mgmt.example.test"},
        {L"expand", L"%SystemRoot%\\relay"},
        {L"link", L"\\Registry\\Machine\\Somewhere"},
        {L"unterminated", L"relay1"},
        {L"empty", L""},
        {L"long", longText()},
    };
    for (const auto &[name, expected] : cases) {
        std::optional<std::wstring> value;
        EXPECT_EQ(key.readString(name, value), ERROR_SUCCESS) << name;
        ASSERT_TRUE(value.has_value()) << name;
        EXPECT_EQ(*value, expected) << name;
    }
}

TEST_F(RegistryKeyTest, OtherTypesGiveNoString)
{
    scratch.setDword(L"number", 20021);
    const unsigned char bytes[] = {1, 2, 3, 4};
    scratch.setRaw(L"binary", REG_BINARY, bytes, sizeof bytes);
    // The explicit length of 4 keeps the embedded nulls; made from the literal alone, the string
    // would end after the first letter.
    scratch.setText(L"multi", REG_MULTI_SZ, std::wstring(L"a\0b\0", 4));

    // A wrong type is no error: the call succeeds and the stale text is replaced by no value.
    for (const wchar_t *name : {L"number", L"binary", L"multi"}) {
        std::optional<std::wstring> value = L"stale";
        EXPECT_EQ(key.readString(name, value), ERROR_SUCCESS) << name;
        EXPECT_FALSE(value.has_value()) << name;
    }
}

TEST_F(RegistryKeyTest, IntegerTypesGiveTheirNumbers)
{
    scratch.setDword(L"dword", 20021);
    // Must be widened without a sign: taken as a signed 32-bit number it would be -1, not
    // 4294967295.
    scratch.setDword(L"dwordMax", 0xFFFFFFFFu);
    scratch.setQword(L"qword", 1ull << 40);
    // The result is a signed 64-bit number, so a value with all bits set reads as -1.
    scratch.setQword(L"qwordAllOnes", ~0ull);

    const std::pair<const wchar_t *, std::int64_t> cases[] = {
        {L"dword", 20021},
        {L"dwordMax", 4294967295LL},
        {L"qword", 1LL << 40},
        {L"qwordAllOnes", -1},
    };
    for (const auto &[name, expected] : cases) {
        std::optional<std::int64_t> value;
        EXPECT_EQ(key.readInteger(name, value), ERROR_SUCCESS) << name;
        ASSERT_TRUE(value.has_value()) << name;
        EXPECT_EQ(*value, expected) << name;
    }
}

TEST_F(RegistryKeyTest, OtherTypesAndOddSizesGiveNoInteger)
{
    scratch.setText(L"text", REG_SZ, L"20021");
    // In little-endian order these bytes are 0x4E35 = 20021, so a reader that ignored the size
    // could give a plausible number.
    const unsigned char twoBytes[] = {0x35, 0x4E};
    scratch.setRaw(L"shortDword", REG_DWORD, twoBytes, sizeof twoBytes);
    // The same number at the full length of a DWORD, which only the type REG_BINARY rules out.
    const unsigned char fourBytes[] = {0x35, 0x4E, 0, 0};
    scratch.setRaw(L"binary", REG_BINARY, fourBytes, sizeof fourBytes);

    for (const wchar_t *name : {L"text", L"shortDword", L"binary"}) {
        std::optional<std::int64_t> value = 7;
        EXPECT_EQ(key.readInteger(name, value), ERROR_SUCCESS) << name;
        EXPECT_FALSE(value.has_value()) << name;
    }
}

TEST_F(RegistryKeyTest, MissingValueIsReportedAsFileNotFound)
{
    std::optional<std::wstring> text;
    std::optional<std::int64_t> number;
    EXPECT_EQ(key.readString(L"absent", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.readInteger(L"absent", number), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.has_value());
    EXPECT_FALSE(number.has_value());
}

TEST_F(RegistryKeyTest, MoveTransfersTheOpenKey)
{
    scratch.setText(L"plain", REG_SZ, L"moved");
    RegistryKey other(std::move(key));
    EXPECT_FALSE(key.isOpen());
    std::optional<std::wstring> value;
    // Reading through the new object shows that the key stayed open during the move.
    ASSERT_EQ(other.readString(L"plain", value), ERROR_SUCCESS);
    EXPECT_EQ(value, std::wstring(L"moved"));
}

TEST(RegistryKey, OpeningAMissingKeyFailsWithFileNotFound)
{
    RegistryKey key;
    EXPECT_EQ(key.open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZephrinKioskTests\\DoesNotExist", KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key.isOpen());
}
