// The font face pickers on a standard combo and list box, filled from the
// faces the text library enumerates (fontconfig with the IPA faces).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FontFacePickers.h"
#include "bwtex/TexFontList.h"
#include "ProcessStateGuard.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Window.h"
#include "win/Windows.h"

namespace font_face_pickers_test {

// Checks how the Fill pickers load a face combo and a style list, and how they rewrite the face
// and style strings the caller passes by reference. The fixture makes a fresh pair of controls for
// a test, and the cases read results back through window messages, mostly by way of Face and
// Styles. Font lists, presets and planned failures live outside the fixture, in process-wide state
// that outlasts a single fill. Cases that need a new enumeration therefore call ResetFontLists
// first, and the order of fills within a case matters.
class FontFacePickers : public testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      core::ReleaseFontPickerLists();
      BwTexProbe().Reset();
      BwResetWindows();
    });
    parent_ = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
    // Neither CBS_SORT here nor LBS_SORT below is set, so entries keep the order they were added
    // in. The checks on Face(0), Face(1) and the first style depend on that.
    faces_ = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWN, 0, 0, 150, 100, parent_,
                             nullptr, nullptr, nullptr);
    styles_ = CreateWindowExW(0, u"ListBox", u"", WS_CHILD, 0, 120, 150, 60, parent_, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(faces_, nullptr);
    ASSERT_NE(styles_, nullptr);
  }
  void TearDown() override {
    // Destroying the parent destroys both child controls with it, so they need no calls of their
    // own.
    DestroyWindow(parent_);
    guard_.Release();
  }
  // Copies the style list's texts in list order. LB_GETTEXT takes no buffer size, so an entry may
  // have at most 63 characters plus the terminator.
  std::vector<std::u16string> Styles() {
    std::vector<std::u16string> texts;
    const LRESULT count = SendMessageW(styles_, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char16_t text[64] = {};
      SendMessageW(styles_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  std::u16string Face(int index) {
    char16_t text[64] = {};
    SendMessageW(faces_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  testsupport::ProcessStateGuard guard_;
  HWND parent_ = nullptr;
  HWND faces_ = nullptr;
  HWND styles_ = nullptr;
};

TEST_F(FontFacePickers, AFaceNoLongerInstalledGivesTheFirstEntryWhenRefilled) {
  // Without presets: the first face the library enumerates.
  std::u16string face = u"消えた書体";
  std::u16string style = u"";
  core::FillLatinFontPicker(faces_, styles_, face, style, true, false, false, 0);
  // An empty combo would make the comparison with Face(0) meaningless, so the case stops here.
  ASSERT_GT(SendMessageW(faces_, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(face, Face(0));
  EXPECT_TRUE(core::IsLatinFontInList(face, false, 0));
  EXPECT_FALSE(core::IsLatinFontInList(u"消えた書体", false, 0));
  // With presets: the first preset.
  core::SetJapaneseFacePresets({u"変更しない", u"標準"});
  // The Latin fill has overwritten face with an installed name, so the missing one is set again.
  face = u"消えた書体";
  core::FillJapaneseFontPicker(faces_, styles_, face, style, true, false, false, 0);
  EXPECT_EQ(face, u"変更しない");
  EXPECT_EQ(Face(1), u"標準");
  // A preset face brings no styles of its own: the style list shows the preset's name as its
  // single entry.
  EXPECT_EQ(Styles(), (std::vector<std::u16string>{u"変更しない"}));
}

TEST_F(FontFacePickers, TheLatinPresetJapaneseFontShowsItselfAloneAndDisabled) {
  core::SetLatinFacePresets({u"和文ﾌｫﾝﾄ"});
  core::SetLatinStylePresets({u"標準"});
  std::u16string face = u"和文ﾌｫﾝﾄ";
  std::u16string style = u"太字";
  core::FillLatinFontPicker(faces_, styles_, face, style, true, false, false, 0);
  EXPECT_EQ(face, u"和文ﾌｫﾝﾄ");
  EXPECT_EQ(Styles(), (std::vector<std::u16string>{u"和文ﾌｫﾝﾄ"}));
  EXPECT_FALSE(IsWindowEnabled(styles_));
  EXPECT_TRUE(IsWindowEnabled(faces_));
  // The style comes back unchanged although the list does not offer it.
  EXPECT_EQ(style, u"太字");
}

TEST_F(FontFacePickers, AStyleTheFaceLacksSelectsAndReturnsTheFirstStyle) {
  std::u16string face;
  std::u16string style;
  core::FillJapaneseFontPicker(faces_, styles_, face, style, true, false, false, 0);
  // The first face with styles of its own.
  const LRESULT count = SendMessageW(faces_, CB_GETCOUNT, 0, 0);
  // Tries the faces in turn until one leaves the style list enabled. The count and Face(i) come
  // from the first fill, so the combo must keep its entries while these fills pass false as the
  // fifth argument.
  for (LRESULT i = 0; i < count; ++i) {
    face = Face(static_cast<int>(i));
    // Set anew on each pass, because a fill may replace it with the face's first style.
    style = u"ない書体";
    core::FillJapaneseFontPicker(faces_, styles_, face, style, false, false, false, 0);
    if (IsWindowEnabled(styles_)) break;
  }
  ASSERT_TRUE(IsWindowEnabled(styles_));
  // Taken before the style preset is set, so it holds the face's own styles only.
  const std::vector<std::u16string> styles = Styles();
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(style, styles[0]);
  EXPECT_EQ(SendMessageW(styles_, LB_GETCURSEL, 0, 0), 0);
  // A style the face has is selected and kept; the style presets come
  // first.
  core::SetJapaneseStylePresets({u"標準"});
  std::u16string kept = styles.back();
  core::FillJapaneseFontPicker(faces_, styles_, face, kept, false, false, false, 0);
  EXPECT_EQ(kept, styles.back());
  EXPECT_EQ(Styles().front(), u"標準");
  // The one preset moves each style down by one. With four styles the last was at index 3 and is
  // now at 4, which equals styles.size().
  EXPECT_EQ(SendMessageW(styles_, LB_GETCURSEL, 0, 0), static_cast<LRESULT>(styles.size()));
}

TEST_F(FontFacePickers, TheStyleListsFocusGoesToTheFaceControlForTheWhileAndBack) {
  std::u16string face = u"";
  std::u16string style = u"";
  ShowWindow(parent_, SW_SHOW);
  ShowWindow(styles_, SW_SHOW);
  ShowWindow(faces_, SW_SHOW);
  SetFocus(styles_);
  // Without the focus on the style list beforehand, the check after the fill would prove nothing.
  ASSERT_EQ(GetFocus(), styles_);
  core::FillLatinFontPicker(faces_, styles_, face, style, true, false, false, 0);
  EXPECT_EQ(GetFocus(), styles_);
}

// The enumeration failing leaves no font list: both controls are disabled
// and the caller's face and style stay.
TEST_F(FontFacePickers, WithoutAFontListBothControlsAreDisabled) {
  // The second fill below succeeds with no probe reset between, so the first one must use this
  // failure up.
  BwTexProbe().PlanFailure("TexEnumFonts", -1);
  std::u16string face = u"消えた書体";
  std::u16string style = u"太字";
  core::FillJapaneseFontPicker(faces_, styles_, face, style, true, false, false, 0);
  EXPECT_FALSE(IsWindowEnabled(faces_));
  EXPECT_FALSE(IsWindowEnabled(styles_));
  EXPECT_EQ(face, u"消えた書体");
  EXPECT_EQ(style, u"太字");
  // The next fill enumerates again and enables them.
  core::FillJapaneseFontPicker(faces_, styles_, face, style, true, false, false, 0);
  EXPECT_TRUE(IsWindowEnabled(faces_));
}

// The enumeration gets the kind's key, with 0x1000 for creation; the
// filter keeps the faces of one class; ResetFontLists makes the next use
// enumerate again.
TEST_F(FontFacePickers, TheCreationFlagAndTheFilterReachTheEnumeration) {
  struct Case {
    int kind;
    bool creation;
    uint32_t key;
  };
  const Case cases[] = {{core::kJapaneseFontKind, false, 0xEA1F},
                        {core::kJapaneseFontKind, true, 0xFA1F},
                        {core::kLatinFontKind, false, 0x041F},
                        {core::kLatinFontKind, true, 0x141F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Both resets are needed: the first forces a new enumeration, the second clears the recorded
    // calls so that calls[0] belongs to this case.
    core::ResetFontLists();
    BwTexProbe().Reset();
    std::u16string face;
    std::u16string style;
    core::FillFontPicker(c.kind, faces_, styles_, face, style, true, false, c.creation, 0);
    const std::vector<win::StandInCall> calls = BwTexProbe().Calls();
    ASSERT_FALSE(calls.empty());
    // Only the low 16 bits are compared; the upper ones are left open.
    EXPECT_EQ(static_cast<uint32_t>(calls[0].args[0]) & 0xFFFF, c.key);
  }
  // Filled in filter order, so counts[n] is the number of faces under filter n.
  std::vector<LRESULT> counts;
  for (int filter : {0, 1, 2}) {
    core::ResetFontLists();
    std::u16string face;
    std::u16string style;
    core::FillLatinFontPicker(faces_, styles_, face, style, true, false, false, filter);
    counts.push_back(SendMessageW(faces_, CB_GETCOUNT, 0, 0));
  }
  SCOPED_TRACE(testing::PrintToString(counts));
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_EQ(counts[0], counts[1] + counts[2]);  // no symbol faces are given
  // Without a reset the list made with filter 2 is used again.
  std::u16string face;
  std::u16string style;
  core::FillLatinFontPicker(faces_, styles_, face, style, true, false, false, 0);
  // This fill asks for filter 0 yet gets the count of filter 2. As counts[1] is above 0, counts[0]
  // differs from counts[2], so a fresh enumeration would show.
  EXPECT_EQ(SendMessageW(faces_, CB_GETCOUNT, 0, 0), counts[2]);
}

// A face is in the list only under its exact name, letter case included.
TEST_F(FontFacePickers, AFaceIsFoundOnlyUnderItsExactName) {
  std::u16string face;
  std::u16string style;
  core::FillLatinFontPicker(faces_, styles_, face, style, true, false, false, 0);
  std::u16string named;
  // Looks for a face with at least one ASCII small letter; otherwise the capitalised copy below
  // would equal the original.
  for (LRESULT i = 0; i < SendMessageW(faces_, CB_GETCOUNT, 0, 0) && named.empty(); ++i) {
    const std::u16string text = Face(static_cast<int>(i));
    if (std::any_of(text.begin(), text.end(), [](char16_t ch) { return ch >= u'a' && ch <= u'z'; }))
      named = text;
  }
  ASSERT_FALSE(named.empty());
  EXPECT_TRUE(core::IsLatinFontInList(named, false, 0));
  std::u16string upper = named;
  for (char16_t& ch : upper)
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  EXPECT_FALSE(core::IsLatinFontInList(upper, false, 0));
}

}  // namespace font_face_pickers_test
