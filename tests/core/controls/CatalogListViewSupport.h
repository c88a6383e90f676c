// The catalog browser's file list in the browser tests' owner dialog: on
// the controller over the scripted catalog source, or alone (no
// controller) where the view's own handling is tested.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogBrowserFixture.h"
#include "ControlTestSupport.h"
#include "FilledImageList.h"
#include "win/ImageList.h"
#include "win/Timer.h"

namespace catalogtest {

// A row of the folder: its name (kind 1) and a size column (kind 2); every
// part delivered unless presence says otherwise. The caller's reference.
inline VdaObject MakeItem(const std::u16string& name, const std::u16string& size = u"1 KB",
                          uint32_t flags = 0x10, int icon = 0, uint32_t presence = 7u << 25) {
  VdaCatalogItem fields{};
  fields.presence = presence;
  fields.flags = flags;
  fields.icon = icon;
  fields.kind = 1;
  fields.columns[1] = name.c_str();
  fields.columns[2] = size.c_str();
  VdaObject item = nullptr;
  EXPECT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
  return item;
}

inline VdaObject MakeColumn(const std::u16string& heading, int kind, int width, int format = 0) {
  VdaCatalogColumn fields{width, format, heading.c_str(), kind, kind - 1};
  VdaObject column = nullptr;
  EXPECT_EQ(VdaCreateCatalogColumn(&fields, &column), 0);
  return column;
}

// A script of rows of the names given under a name and a size column, in
// report view.
inline BwCatalogScript ReportScript(const std::vector<std::u16string>& names, int nameWidth = 80) {
  BwCatalogScript script;
  script.viewMode = 2;
  script.columns.push_back(MakeColumn(u"名前", 1, nameWidth));
  script.columns.push_back(MakeColumn(u"サイズ", 2, 40, 1));
  for (const std::u16string& name : names) script.items.push_back(MakeItem(name));
  return script;
}

class CatalogListFixture : public BrowserFixture {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.AtEnd([] {
      BwSetListViewExtendedStyles(TRUE);
      BwUseManualClock(false);
    });
    BwUseManualClock(true);
    BrowserFixture::SetUp();
  }

  // Plays `script` to a browser whose list (of `style`) fills the owner
  // dialog; the preview switch on.
  void Start(BwCatalogScript script, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS,
             uint32_t dragOption = 0) {
    // The script keeps references of its own.
    const BwCatalogScript loaded = script;
    BwVdaCatalogLoad(std::move(script));
    for (VdaObject item : loaded.items) VdaFreeObject(item);
    for (VdaObject column : loaded.columns) VdaFreeObject(column);
    ASSERT_NO_FATAL_FAILURE(MakeBrowser(false, false, style));
    FillOwner();
    list_->SetDragOption(dragOption);
    browser_->SetPreviewSwitch(1);
    Settle();
  }

  // The list alone, without a controller: rows of the names (a name and a
  // size column in report view) with the images given, filling the owner.
  void StartAlone(const std::vector<std::u16string>& names,
                  DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, uint32_t dragOption = 0,
                  const std::vector<int>& images = {}) {
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0,
                                0, 200, 150, owner_.m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);
    char16_t heading[] = u"名前";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 120, heading, 0, 0};
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    for (size_t i = 0; i < names.size(); ++i) {
      std::u16string text = names[i];
      const int image = i < images.size() ? images[i] : 0;
      LVITEMW item{LVIF_TEXT | LVIF_IMAGE, static_cast<int>(i), 0, 0, 0, text.data(), 0, image, 0};
      SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    list_ = std::make_unique<CCatalogListView>();
    ASSERT_TRUE(list_->SubclassWindow(hwnd));
    FillOwner();
    list_->SetDragOption(dragOption);
  }

  // The owner 300 x 200 pixels and the list over its whole client area,
  // so that the owner's picture is the list's.
  void FillOwner() {
    ::SetWindowPos(owner_.m_hWnd, nullptr, 20, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    ::GetClientRect(owner_.m_hWnd, &client);
    ::MoveWindow(List(), 0, 0, client.right, client.bottom, TRUE);
  }

  HWND List() const { return ListWindow(); }
  RECT Row(int row, int part = LVIR_BOUNDS) const {
    RECT r{part, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  LPARAM RowPoint(int row) const {
    const RECT r = Row(row, LVIR_LABEL);
    return MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
  }
  int Focused() const {
    return static_cast<int>(
        SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  UINT State(int row, UINT mask) const {
    return static_cast<UINT>(SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask));
  }
  // Icons of the pictures: a yellow folder (0) and a blue page with a
  // white line (1); the list lets go of them at the test's end.
  void ShowIcons() {
    HIMAGELIST icons = testsupport::FilledImageList(16, 2, RGB(0, 255, 0),
                                                    {{{0, 0, 32, 16}, RGB(0, 255, 0)},
                                                     {{2, 1, 14, 15}, RGB(240, 200, 40)},
                                                     {{2, 1, 14, 4}, RGB(200, 120, 20)},
                                                     {{19, 1, 29, 15}, RGB(60, 110, 220)},
                                                     {{21, 4, 27, 5}, RGB(255, 255, 255)}});
    SendMessageW(List(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
    guard_.AtEnd([icons] { ImageList_Destroy(icons); });
  }
  // A left click on a row of the focused list.
  void ClickRow(int row) {
    list_->SetFocus();
    SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(row));
    SendMessageW(List(), WM_LBUTTONUP, 0, RowPoint(row));
  }
  // The row alone gets the cut mark, as cutting it selected does; its
  // selection is then taken back.
  void CutRow(int row) {
    SetState(row, LVIS_SELECTED, LVIS_SELECTED);
    list_->MarkSelectionCut();
    SetState(row, 0, LVIS_SELECTED);
  }
  // Preview commands (slot 19, code 5) the source took.
  size_t PreviewCount() const {
    size_t count = 0;
    for (const BwCatalogCall& call : CallsOf(19))
      if (!call.args.empty() && call.args[0] == 5) ++count;
    return count;
  }
  // Lets the source play what it was asked and handles its reports.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      if (browser_ && browser_->Source()) BrowserFixture::Settle();
      Pump();
    }
  }
};

}  // namespace catalogtest
