#include <bwoleutl/OleUtlIcon.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// {5B0E6F31-2C44-4E59-9A1D-3F7C0E11A901}: a class only this test registers.
const CLSID kLabelledClass = {0x5B0E6F31, 0x2C44, 0x4E59, {0x9A, 0x1D, 0x3F, 0x7C, 0x0E, 0x11, 0xA9, 0x01}};

// A label filling the reader's whole buffer, stored without an ending NUL,
// comes back whole and nothing past the buffer is read.
TEST(OleUtlIconTest, ALabelFillingTheBufferWithoutAnEndingNulIsReadWhole) {
  const std::u16string label(512, u'A');
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{5B0E6F31-2C44-4E59-9A1D-3F7C0E11A901}", &key),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(label.data()),
                           static_cast<DWORD>(label.size() * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(OleUtlGetClassLabel(kLabelledClass), label);
}

}  // namespace
