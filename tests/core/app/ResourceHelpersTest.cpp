// The resource helpers read from a module that holds only the test's
// resources: the Japanese data block, the template bitmap and data, the
// dialog captions; and the bitmaps of an image control.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ResourceHelpers.h"
#include "WindowHelpers.h"
#include "com/ComApi.h"
#include "win/ByteOrder.h"
#include "win/Modules.h"
#include "zidu/ModuleState.h"

namespace {

// Checks the resource helpers against a small module whose contents the tests know exactly. The
// fixture loads that module and also makes it the current resource module, so helpers that receive
// no module handle find the same resources as those that are given module_. Failure cases preset
// their output pointer to a non-null value, to show that the helper clears it. The copies of
// template data belong to the caller and are freed with CoTaskMemFree.
constexpr WORD kDataBlockType = 0x150;
constexpr WORD kEnglishOnlyType = 0x151;
constexpr WORD kMissingType = 0x152;
constexpr WORD kEmptyType = 0x153;

class ResourceHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"bwtesthelperres.dll");
    ASSERT_NE(module_, nullptr);
    AfxSetResourceHandle(module_);
  }
  void TearDown() override {
    // The resource handle is pointed back before the module is freed, otherwise it would name an
    // unloaded module.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(module_);
  }

  // Switches the module state for as long as the fixture lives. As a member it is in force before
  // SetUp and until after TearDown, so both changes of the resource handle apply to the same
  // state.
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
  HMODULE module_ = nullptr;
};

TEST_F(ResourceHelpers, ResourceDataIsTheJapaneseBlockNamedOne) {
  // 1041 is 0x0411, the Windows language identifier for Japanese.
  EXPECT_EQ(core::kResourceDataLanguage, 1041);
  struct Case {
    WORD type;
    const char* text;
  };
  const Case cases[] = {
      {kDataBlockType, "japanese"},  // stored after the English one
      {kEnglishOnlyType, nullptr},
      {kMissingType, nullptr},
      {kEmptyType, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Starts as a valid address, so the null expected for a failed load must have been written by
    // the helper.
    const void* data = &c;
    const DWORD size = core::LoadResourceData(module_, c.type, &data);
    if (!c.text) {
      EXPECT_EQ(size, 0u);
      EXPECT_EQ(data, nullptr);
      continue;
    }
    // The stored block includes the terminating zero: "japanese" takes 8 + 1 = 9 bytes.
    ASSERT_EQ(size, std::strlen(c.text) + 1);
    EXPECT_STREQ(static_cast<const char*>(data), c.text);
  }
}

TEST_F(ResourceHelpers, TemplateBitmapIsCopiedWithHeaderAndColourTable) {
  void* copy = nullptr;
  ASSERT_TRUE(core::LoadTemplateBitmap(module_, &copy));
  ASSERT_NE(copy, nullptr);
  BITMAPINFOHEADER header;
  std::memcpy(&header, copy, sizeof header);
  EXPECT_EQ(header.biWidth, 4);
  EXPECT_EQ(header.biHeight, 2);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biClrUsed, 2u);
  const auto* bytes = static_cast<const BYTE*>(copy);
  // Colour 1 is blue; the pixels follow the two colours.
  EXPECT_EQ(win::ReadU32LE(bytes + sizeof header + 4), 0x000000FFu);
  // Two rows of four pixels, one byte each, at 40 + 2 * 4 = 48. A row of four bytes needs no
  // padding, so the rows follow each other directly.
  const BYTE pixels[] = {0, 1, 0, 1, 1, 1, 0, 0};
  EXPECT_EQ(std::memcmp(bytes + sizeof header + 8, pixels, sizeof pixels), 0);
  CoTaskMemFree(copy);
}

TEST_F(ResourceHelpers, TemplateDataIsItsLengthAndThatManyBytes) {
  void* copy = nullptr;
  ASSERT_TRUE(core::LoadTemplateData(module_, &copy));
  const auto* bytes = static_cast<const BYTE*>(copy);
  // The copy starts with a 4-byte length, and the data follows at offset 4 without a terminator,
  // hence the explicit count of 3 below.
  EXPECT_EQ(win::ReadU32LE(bytes), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 4), 3), "abc");
  CoTaskMemFree(copy);

  // A length reaching past the resource hands nothing out.
  HMODULE shortData = LoadLibraryW(u"bwtestshortdata.dll");
  ASSERT_NE(shortData, nullptr);
  // Any non-null value will do here; it shows that the failing call resets the pointer.
  copy = &copy;
  EXPECT_FALSE(core::LoadTemplateData(shortData, &copy));
  EXPECT_EQ(copy, nullptr);
  EXPECT_FALSE(core::LoadTemplateBitmap(shortData, &copy));
  EXPECT_EQ(copy, nullptr);
  FreeLibrary(shortData);
}

TEST_F(ResourceHelpers, DialogCaptionComesFromTheArgumentOrTheTemplate) {
  struct Case {
    UINT id;
    const char16_t* caption;
    std::u16string text;
  };
  const Case cases[] = {
      {300, nullptr, u"図形の設定"},  // classic template with a menu
      {301, nullptr, u"Extended"},    // extended template with a class name
      {300, u"given", u"given"},
      {302, nullptr, u""},  // no template
  };
  // Template 300 is used twice: a caption passed in wins over the one stored in the template. A
  // missing template gives an empty caption, not a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    core::ResourceDialogSetup dialog;
    dialog.InitFromDialogResource(c.id, c.caption);
    EXPECT_EQ(dialog.DialogId(), c.id);
    EXPECT_EQ(dialog.WindowText(), c.text);
    // The header is the same in each case, so it does not depend on the template found or on the
    // caption.
    EXPECT_EQ(dialog.TemplateHeader(),
              (std::array<DWORD, 4>{0x4C030000, 0x80CF0080, 0x00010000, 256}));
  }
}

TEST(DialogTemplateCaption, ATemplateCutShortGivesNothing) {
  // Classic header (18 bytes), no menu, no class, caption "Ab".
  std::vector<BYTE> bytes(18, 0);
  // In order: no menu, no class, then the caption's two letters and its terminator. With the
  // 18-byte header that makes 28 bytes.
  const WORD units[] = {0, 0, u'A', u'b', 0};
  for (WORD unit : units) {
    bytes.push_back(static_cast<BYTE>(unit));
    bytes.push_back(0);
  }
  EXPECT_EQ(core::DialogTemplateCaption(bytes.data(), static_cast<DWORD>(bytes.size())), u"Ab");
  // The cuts fall before the header, one byte short of its end, after the menu word, and in the
  // middle of the letter 'b'. Each must give no value at all, which differs from an empty caption.
  for (DWORD size : {0u, 17u, 20u, 25u}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(core::DialogTemplateCaption(bytes.data(), size).has_value());
  }
}

TEST_F(ResourceHelpers, BitmapImagesComeFromTheBitmapResources) {
  HWND parent = CreateWindowExW(0, u"LISTBOX", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  HWND control = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  core::BitmapImageWindow window(control);
  // Clears the region left to paint from creating the window, so that an update region found later
  // comes from SetBitmapImages.
  ValidateRect(control, nullptr);
  ASSERT_TRUE(
      window.SetBitmapImages(core::kTemplateBitmapId, 0, core::kTemplateBitmapId, 99, true));
  ASSERT_NE(window.Image(), nullptr);
  BITMAP shape{};
  ASSERT_EQ(GetObjectW(window.Image(), sizeof shape, &shape), static_cast<int>(sizeof shape));
  EXPECT_EQ(shape.bmWidth, 4);
  // The ids after the first fill state images 1 to 3. Here 0 leaves state 1 empty, and the unknown
  // id 99 leaves state 3 empty without making the call fail.
  EXPECT_EQ(window.StateImage(1), nullptr);
  EXPECT_NE(window.StateImage(2), nullptr);
  EXPECT_EQ(window.StateImage(3), nullptr);  // no bitmap 99
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(control, &update, FALSE));

  // A first id that cannot be loaded answers false and keeps the images.
  HBITMAP kept = window.Image();
  // Only the first id decides the result, and nothing is replaced before it has loaded.
  EXPECT_FALSE(window.SetBitmapImages(99, 0, 0, 0, false));
  EXPECT_EQ(window.Image(), kept);
  // A zero first id clears the image; without repaint nothing is repainted.
  ValidateRect(control, nullptr);
  EXPECT_TRUE(window.SetBitmapImages(0, 0, 0, 0, false));
  EXPECT_FALSE(GetUpdateRect(control, &update, FALSE));
  EXPECT_EQ(window.Image(), nullptr);
  EXPECT_EQ(window.StateImage(2), nullptr);
  // Destroying the parent destroys the child control as well.
  DestroyWindow(parent);
}

}  // namespace
