// The colour palette dialog on its road, under fed input only: from an
// empty store the user registers the palette in use as "ﾃｽﾄ" (typed through
// the input method), adds a colour, then edits it by typing 200 into
// saturation and 500 into hue; hue shows 50 and the plane, the bar, the
// red, green and blue edits and the sample follow. After Close the store
// holds the new palette with the edited colour as its last "RGB" triple.
// Both dialogs are kept as reference pictures (BW_UPDATE_PICTURES=1 writes
// them anew).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BuiltInCtrl.h"
#include "ColorControls.h"
#include "GridPickers.h"
#include "ColorEditDialog.h"
#include "ColorPaletteDialog.h"
#include "ColorPaletteStore.h"
#include "GridPickers.h"
#include "DialogSteps.h"
#include "GridPickers.h"
#include "PaletteNameDialog.h"
#include "PaletteRegistry.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Timer.h"
#include "win/Windows.h"
#include "zemalib/Zema.h"
#include "zidu/Dialog.h"

namespace palette_dialog_road_test {

using namespace palettetest;
using core::CColorEditDialog;
using core::CColorPaletteDialog;
using core::CPaletteNameDialog;

using dialogtest::Native;

class PaletteDialogRoad : public testing::Test {
 protected:
  void SetUp() override {
    guard_
        .Reset([] {
          RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
          core::ReleaseCurrentColorPalette();
        })
        .Reset([] {
          BwResetWindows();
          BwResetInput();
          BwZemaReset();
        })
        .Reset([] { BwSetDialogResponder({}); })
        .Reset([] { dialogtest::ClearSteps(); })
        .AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
  }
  void TearDown() override { guard_.Release(); }

  // A click in the middle of an item of the active dialog.
  static void Click(HWND window, UINT id) {
    CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
    ASSERT_NE(dialog, nullptr);
    CBxDlgItem* item = dialog->FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    RECT r{};
    item->GetWindowRect(&r);
    BwFeedClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A click into the left part of a value edit (its spin buttons are on the
  // right). Keys go to the window that has the focus when they are fed, so
  // typing waits for the next step.
  static void ClickEdit(HWND window, UINT id) {
    RECT r{};
    GetWindowRect(::GetDlgItem(window, static_cast<int>(id)), &r);
    BwFeedClick(r.left + 4, (r.top + r.bottom) / 2);
  }
  static void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      BwFeedKey(static_cast<BYTE>(*k), true);
      BwFeedKey(static_cast<BYTE>(*k), false);
    }
  }
  static LONG EditValue(HWND dialog, UINT id) {
    LONG value = -1;
    if (IBxCtrl* edit = FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id))))
      edit->GetProperty(0, VT_I4, &value);
    return value;
  }
  // Runs the colour edit dialog on `colour` while the steps are taken; all
  // of them must be, and OK must close it. Answers the colour it gives.
  static COLORREF EditUnderSteps(COLORREF colour, std::vector<std::function<void(HWND)>> steps) {
    const size_t count = steps.size();
    EXPECT_TRUE(dialogtest::StartSteps(std::move(steps)));
    CColorEditDialog dialog;
    dialog.color = colour;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialogtest::NextStep(), count);
    return dialog.color;
  }
  static void ExpectPicture(HWND window, const std::string& name) {
    UpdateWindow(window);
    const testsupport::Picture picture = testsupport::WrittenWindowPicture(window, name + ".png");
    EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "commondialogs/" + name + ".png"));
  }

  testsupport::ProcessStateGuard guard_;
};

TEST_F(PaletteDialogRoad, RegisterAddAndEditAColourThenTheStoreHoldsIt) {
  // Hue 50, saturation 200 at the full value of the white it starts from.
  const COLORREF edited = BWColorEdit10::HsvToRgb(50, 200, 255);
  std::vector<std::string> seen;
  auto expectDialog = [&seen](HWND window, const char* what, bool is) {
    if (!is) seen.push_back(std::string("not ") + what);
  };
  std::vector<std::function<void(HWND)>> steps = {
      [&](HWND w) {
        expectDialog(w, "palette dialog",
                     dynamic_cast<CColorPaletteDialog*>(CBxDialog::FromDialogWindow(w)));
        Click(w, CColorPaletteDialog::kRegisterId);
      },
      // The name dialog proposes the palette in use, all of it selected;
      // the input method's result replaces it.
      [&](HWND w) {
        expectDialog(w, "name dialog",
                     dynamic_cast<CPaletteNameDialog*>(CBxDialog::FromDialogWindow(w)));
        BwZemaQueueResult(::GetDlgItem(w, CPaletteNameDialog::kNameEditId), u"ﾃｽﾄ", 3);
      },
      [&](HWND w) {
        WCHAR text[64] = {};
        GetWindowTextW(::GetDlgItem(w, CPaletteNameDialog::kNameEditId), text, 64);
        EXPECT_EQ(std::u16string(text), u"ﾃｽﾄ");
        Click(w, IDOK);
      },
      [&](HWND w) {
        expectDialog(w, "palette dialog again",
                     dynamic_cast<CColorPaletteDialog*>(CBxDialog::FromDialogWindow(w)));
        HWND list = ::GetDlgItem(w, CColorPaletteDialog::kPaletteListId);
        EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 8);
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 7);
        Click(w, CColorPaletteDialog::kAddColorId);
      },
      // The colour edit opens on the selected (first, white) colour; OK adds it.
      [&](HWND w) {
        expectDialog(w, "colour edit to add",
                     dynamic_cast<CColorEditDialog*>(CBxDialog::FromDialogWindow(w)));
        EXPECT_EQ(EditValue(w, CColorEditDialog::kRedId), 255);
        Click(w, IDOK);
      },
      [&](HWND w) {
        auto* swatches = Native<BWColorSelect10>(w, CColorPaletteDialog::kSwatchesId);
        ASSERT_NE(swatches, nullptr);
        EXPECT_EQ(swatches->ItemCount(), 145);
        Click(w, CColorPaletteDialog::kEditColorId);
      },
      [&](HWND w) {
        expectDialog(w, "colour edit to edit",
                     dynamic_cast<CColorEditDialog*>(CBxDialog::FromDialogWindow(w)));
        ClickEdit(w, CColorEditDialog::kSaturationId);
      },
      [&](HWND) { Type("200"); },
      [&](HWND w) { ClickEdit(w, CColorEditDialog::kHueId); },
      [&](HWND) { Type("500"); },
      [&](HWND w) {
        auto* dialog = dynamic_cast<CColorEditDialog*>(CBxDialog::FromDialogWindow(w));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(EditValue(w, CColorEditDialog::kHueId), 50);
        EXPECT_EQ(EditValue(w, CColorEditDialog::kSaturationId), 200);
        EXPECT_EQ(EditValue(w, CColorEditDialog::kValueId), 255);
        EXPECT_EQ(EditValue(w, CColorEditDialog::kRedId), GetRValue(edited));
        EXPECT_EQ(EditValue(w, CColorEditDialog::kGreenId), GetGValue(edited));
        EXPECT_EQ(EditValue(w, CColorEditDialog::kBlueId), GetBValue(edited));
        auto* plane = Native<BWColorEdit10>(w, CColorEditDialog::kPlaneId);
        auto* bar = Native<BWColorBar10>(w, CColorEditDialog::kBarId);
        ASSERT_TRUE(plane && bar);
        EXPECT_EQ(plane->Hsv().hue, 50);
        EXPECT_EQ(plane->Hsv().saturation, 200);
        EXPECT_EQ(bar->Hsv().hue, 50);
        EXPECT_EQ(bar->Color(), edited);
        EXPECT_EQ(dialog->Sample().Color(), edited);
        ExpectPicture(w, "ColourEditDialog");
        Click(w, IDOK);
      },
      [&](HWND w) {
        auto* swatches = Native<BWColorSelect10>(w, CColorPaletteDialog::kSwatchesId);
        ASSERT_NE(swatches, nullptr);
        EXPECT_EQ(swatches->ColorAt(144), static_cast<LONG>(edited));
        ExpectPicture(w, "ColourPaletteDialog");
        Click(w, IDCANCEL);
      },
  };
  const size_t count = steps.size();
  ASSERT_TRUE(dialogtest::StartSteps(std::move(steps)));
  CColorPaletteDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(dialogtest::NextStep(), count);
  EXPECT_TRUE(seen.empty()) << seen.front();

  // The store: the eighth palette, current, its last colour the edited one
  // as the bytes red, green, blue (in memory 0x00BBGGRR).
  EXPECT_EQ(Number(kStore, u"Count"), 8);
  EXPECT_EQ(Text(kStore, u"Current2"), u"ﾃｽﾄ");
  EXPECT_EQ(Text(PaletteKey(8), u"Name"), u"ﾃｽﾄ");
  EXPECT_EQ(Number(PaletteKey(8), u"Count"), 145);
  const Value rgb = Read(PaletteKey(8), u"RGB");
  ASSERT_EQ(rgb.bytes.size(), 145u * 3);
  EXPECT_EQ(std::vector<uint8_t>(rgb.bytes.end() - 3, rgb.bytes.end()),
            (std::vector<uint8_t>{GetRValue(edited), GetGValue(edited), GetBValue(edited)}));
  EXPECT_EQ(edited & 0xFF000000u, 0u);
  EXPECT_EQ(edited,
            static_cast<COLORREF>(rgb.bytes[432] | rgb.bytes[433] << 8 | rgb.bytes[434] << 16));
  // The palette it was registered from is unchanged.
  EXPECT_EQ(Number(PaletteKey(5), u"Count"), 144);
}

// A click on the hue and saturation plane picks the point's hue and
// saturation at the colour's brightness; a click on the brightness bar then
// picks the brightness. The edits, the other control and the sample follow
// each pick, and OK gives the picked colour.
TEST_F(PaletteDialogRoad, ClicksOnThePlaneAndTheBarPickTheColour) {
  HsvColor picked{};
  COLORREF pickedColour = 0;
  auto expectShown = [&](HWND w, const char* what) {
    SCOPED_TRACE(what);
    auto* dialog = dynamic_cast<CColorEditDialog*>(CBxDialog::FromDialogWindow(w));
    auto* plane = Native<BWColorEdit10>(w, CColorEditDialog::kPlaneId);
    auto* bar = Native<BWColorBar10>(w, CColorEditDialog::kBarId);
    ASSERT_TRUE(dialog && plane && bar);
    EXPECT_EQ(EditValue(w, CColorEditDialog::kHueId), picked.hue);
    EXPECT_EQ(EditValue(w, CColorEditDialog::kSaturationId), picked.saturation);
    EXPECT_EQ(EditValue(w, CColorEditDialog::kValueId), picked.value);
    EXPECT_EQ(EditValue(w, CColorEditDialog::kRedId), GetRValue(pickedColour));
    EXPECT_EQ(EditValue(w, CColorEditDialog::kGreenId), GetGValue(pickedColour));
    EXPECT_EQ(EditValue(w, CColorEditDialog::kBlueId), GetBValue(pickedColour));
    EXPECT_EQ(plane->Hsv().hue, picked.hue);
    EXPECT_EQ(plane->Hsv().saturation, picked.saturation);
    EXPECT_EQ(plane->Hsv().value, picked.value);
    EXPECT_EQ(bar->Hsv().hue, picked.hue);
    EXPECT_EQ(bar->Hsv().saturation, picked.saturation);
    EXPECT_EQ(bar->Hsv().value, picked.value);
    EXPECT_EQ(dialog->Sample().Color(), pickedColour);
  };
  std::vector<std::function<void(HWND)>> steps = {
      [&](HWND w) {
        auto* plane = Native<BWColorEdit10>(w, CColorEditDialog::kPlaneId);
        ASSERT_NE(plane, nullptr);
        // A third across and a quarter up the plane: hue is the share of
        // the width times 360, saturation the share of the height times 256.
        const RECT p = plane->PlaneRect();
        const LONG w10 = p.right - p.left, h10 = p.bottom - p.top;
        POINT at{p.left + w10 / 3, p.bottom - h10 / 4};
        picked.hue = static_cast<uint16_t>((at.x - p.left) * 360 / w10);
        picked.saturation = static_cast<uint16_t>((p.bottom - at.y - 1) * 256 / h10);
        picked.value = 255;
        pickedColour = BWColorEdit10::HsvToRgb(picked.hue, picked.saturation, picked.value);
        ClientToScreen(::GetDlgItem(w, CColorEditDialog::kPlaneId), &at);
        BwFeedClick(at.x, at.y);
      },
      [&](HWND w) {
        expectShown(w, "after the plane");
        HWND barWindow = ::GetDlgItem(w, CColorEditDialog::kBarId);
        RECT client{};
        GetClientRect(barWindow, &client);
        // Two thirds down the bar's track.
        const RECT track = BWColorBar10::TrackRect(client);
        POINT at{(track.left + track.right) / 2, track.top + (track.bottom - track.top) * 2 / 3};
        picked.value = static_cast<uint16_t>(BWColorBar10::ValueFromY(client, at.y));
        pickedColour = BWColorEdit10::HsvToRgb(picked.hue, picked.saturation, picked.value);
        ClientToScreen(barWindow, &at);
        BwFeedClick(at.x, at.y);
      },
      [&](HWND w) {
        expectShown(w, "after the bar");
        Click(w, IDOK);
      },
  };
  const COLORREF chosen = EditUnderSteps(RGB(255, 0, 0), std::move(steps));
  // The picks moved the colour away from the red it started from.
  EXPECT_NE(picked.hue, 0);
  EXPECT_LT(picked.value, 255);
  EXPECT_EQ(chosen, pickedColour);
}

// A minus typed before a number does not make it negative: hue and red
// take the number as it stands.
TEST_F(PaletteDialogRoad, AMinusTypedBeforeANumberLeavesItPositive) {
  const BYTE minus = static_cast<BYTE>(VkKeyScanA('-') & 0xFF);
  auto typeNegative = [minus](const char* digits) {
    BwFeedKey(minus, true);
    BwFeedKey(minus, false);
    Type(digits);
  };
  COLORREF afterHue = 0;
  std::vector<std::function<void(HWND)>> steps = {
      [&](HWND w) { ClickEdit(w, CColorEditDialog::kHueId); },
      [&](HWND) { typeNegative("120"); },
      [&](HWND w) {
        auto* dialog = dynamic_cast<CColorEditDialog*>(CBxDialog::FromDialogWindow(w));
        auto* plane = Native<BWColorEdit10>(w, CColorEditDialog::kPlaneId);
        ASSERT_TRUE(dialog && plane);
        EXPECT_EQ(EditValue(w, CColorEditDialog::kHueId), 120);
        EXPECT_EQ(plane->Hsv().hue, 120);
        afterHue = BWColorEdit10::HsvToRgb(120, EditValue(w, CColorEditDialog::kSaturationId),
                                           EditValue(w, CColorEditDialog::kValueId));
        EXPECT_EQ(dialog->Sample().Color(), afterHue);
        ClickEdit(w, CColorEditDialog::kRedId);
      },
      [&](HWND) { typeNegative("77"); },
      [&](HWND w) {
        auto* dialog = dynamic_cast<CColorEditDialog*>(CBxDialog::FromDialogWindow(w));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(EditValue(w, CColorEditDialog::kRedId), 77);
        EXPECT_EQ(dialog->Sample().Color(), RGB(77, GetGValue(afterHue), GetBValue(afterHue)));
        Click(w, IDOK);
      },
  };
  const COLORREF chosen = EditUnderSteps(RGB(0, 100, 200), std::move(steps));
  EXPECT_EQ(chosen, RGB(77, GetGValue(afterHue), GetBValue(afterHue)));
}

}  // namespace palette_dialog_road_test
