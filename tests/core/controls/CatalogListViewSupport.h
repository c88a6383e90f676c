// A catalog browser on the scripted catalog source with its file list in
// a parent window that records what the list tells it, for the list
// view's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogListView.h"
#include "ControlTestSupport.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/Windows.h"

namespace catalogtest {

// One notification the parent heard: its code and its five values.
struct Heard {
  int code;
  LONG_PTR values[5];
};

// Records every CATN_ notification and lets the list's own notices come
// back to it (reflection); answers CATN_CHAR with `charAnswer`.
class RecordingParent : public CWnd {
 public:
  std::vector<Heard> heard;
  LRESULT charAnswer = 0;

  std::vector<Heard> Of(int code) const {
    std::vector<Heard> found;
    for (const Heard& h : heard)
      if (h.code == code) found.push_back(h);
    return found;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && lParam) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const int code = static_cast<int>(header->code);
      if (code >= CATN_BUSY && code <= CATN_LISTEVENT) {
        const auto* notify = reinterpret_cast<const CatalogNotify*>(lParam);
        Heard h{code, {}};
        for (int i = 0; i < 5; ++i) h.values[i] = notify->values[i];
        heard.push_back(h);
        return code == CATN_CHAR ? charAnswer : 0;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A row of the folder: its name (kind 1) and a size column (kind 2); every
// part delivered.
inline VdaObject MakeItem(const std::u16string& name, const std::u16string& size = u"1 KB",
                          uint32_t flags = 0x10, int icon = 0) {
  VdaCatalogItem fields{};
  fields.presence = 7u << 25;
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
  VdaCatalogColumn fields{};
  fields.width = width;
  fields.format = format;
  fields.heading = heading.c_str();
  fields.kind = kind;
  fields.order = kind - 1;
  VdaObject column = nullptr;
  EXPECT_EQ(VdaCreateCatalogColumn(&fields, &column), 0);
  return column;
}

// The source's calls of one slot.
inline std::vector<BwCatalogCall> CallsOf(int slot) {
  std::vector<BwCatalogCall> found;
  for (const BwCatalogCall& call : BwVdaCatalogCalls())
    if (call.slot == slot) found.push_back(call);
  return found;
}

// Preview commands (slot 19, code 5) the source took.
inline size_t PreviewCount() {
  size_t count = 0;
  for (const BwCatalogCall& call : CallsOf(19))
    if (!call.args.empty() && call.args[0] == 5) ++count;
  return count;
}

constexpr UINT kListId = 2001;

// The browser over a scripted folder, its list attached in a parent.
class CatalogListFixture : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.AtEnd([] {
      BwSetListViewExtendedStyles(TRUE);
      BwUseManualClock(false);
      BwVdaCatalogReset();
    });
    BwUseManualClock(true);
  }
  void TearDown() override {
    if (list_) {
      list_->DestroyWindow();
      delete list_;
      list_ = nullptr;
    }
    parent_.DestroyWindow();
    controltest::Pump();
    guard_.Release();
  }

  // Plays `script` to a browser whose list (of `style`) is attached in a
  // parent 300 x 200; every report handled.
  void Start(BwCatalogScript script, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS,
             uint32_t dragOption = 0) {
    // The script keeps references of its own.
    const BwCatalogScript loaded = script;
    BwVdaCatalogLoad(std::move(script));
    for (VdaObject item : loaded.items) VdaFreeObject(item);
    for (VdaObject column : loaded.columns) VdaFreeObject(column);
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"files", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200,
                                 nullptr, 0));
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0,
                                0, 300, 200, parent_.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);
    browser_ = CCatalogBrowser::Create(0, nullptr, 0);
    ASSERT_NE(browser_, nullptr);
    list_ = new CCatalogListView;
    list_->SetDragOption(dragOption);
    browser_->AttachList(list_, kListId, &parent_);
    ASSERT_EQ(list_->GetSafeHwnd(), hwnd);
    browser_->SetPreviewSwitch(1);
    browser_->Start();
    Settle();
  }
  // The list alone, without a controller: rows of the names given (a
  // name and a size column in report view), attached in a parent 300 x 200.
  void StartAlone(const std::vector<std::u16string>& names,
                  DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, uint32_t dragOption = 0,
                  const std::vector<int>& images = {}) {
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"files", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200,
                                 nullptr, 0));
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0,
                                0, 300, 200, parent_.GetSafeHwnd(),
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
    list_ = new CCatalogListView;
    ASSERT_TRUE(list_->SubclassWindow(hwnd));
    list_->SetDragOption(dragOption);
  }
  // Lets the source play what it was asked and handles its reports.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      if (browser_ && browser_->Source()) BwVdaCatalogWait(browser_->Source());
      controltest::Pump();
    }
  }
  HWND List() const { return list_->GetSafeHwnd(); }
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

  testsupport::ProcessStateGuard guard_;
  RecordingParent parent_;
  CCatalogBrowser* browser_ = nullptr;  // the list's reference holds it
  CCatalogListView* list_ = nullptr;
};

// A script of `names` rows under a name and a size column, in report view.
inline BwCatalogScript ReportScript(const std::vector<std::u16string>& names, int nameWidth = 80) {
  BwCatalogScript script;
  script.viewMode = 2;
  script.columns.push_back(MakeColumn(u"名前", 1, nameWidth));
  script.columns.push_back(MakeColumn(u"サイズ", 2, 40, 1));
  for (const std::u16string& name : names) script.items.push_back(MakeItem(name));
  return script;
}

}  // namespace catalogtest
