// What the catalog browser's tests share: an owner dialog (a framework
// window that writes down the notifications it gets and answers the
// queries), the controller made over the stand-in catalog source, its
// views on list, tree and combo windows of the dialog, items and nodes
// made through the typed-data library, and reports fed to the controller
// from the source's own thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogOwnerDialog.h"
#include "CatalogListView.h"
#include "CatalogLocationCombo.h"
#include "CatalogSink.h"
#include "CatalogTreeView.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaData.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "win/TreeView.h"
#include "win/Window.h"
#include "zidu/Wnd.h"

namespace catalogtest {

class BrowserFixture : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaCatalogReset();
    before_ = BwVdaOpenHandleCount();
    VdaGetOption218(0, &optionBefore_);
    ASSERT_TRUE(owner_.Make());
  }
  void TearDown() override {
    DropViews();
    if (owner_.m_hWnd) ::DestroyWindow(owner_.m_hWnd);
    Pump();
    for (VdaObject object : kept_) VdaFreeObject(object);
    kept_.clear();
    BwVdaCatalogReset();
    EXPECT_EQ(BwVdaCatalogLiveCount(), 0);
    EXPECT_EQ(BwVdaOpenHandleCount(), before_);
    HWND option = nullptr;
    VdaGetOption218(0, &option);
    EXPECT_EQ(option, optionBefore_);
  }

  // The controller with the views asked for, attached to windows of the
  // dialog (list in report style unless style says otherwise).
  void MakeBrowser(bool tree = true, bool combo = true, DWORD listStyle = LVS_REPORT) {
    browser_ = CCatalogBrowser::Create(0x4008, nullptr, 0);
    ASSERT_NE(browser_, nullptr);
    list_ = std::make_unique<CCatalogListView>();
    CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 200, 150,
                    owner_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)),
                    nullptr, nullptr);
    EXPECT_EQ(browser_->AttachList(list_.get(), kListId, &owner_), 1);
    if (tree) {
      tree_ = std::make_unique<CCatalogTreeView>();
      CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 200, 0, 100, 150, owner_.m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTreeId)), nullptr, nullptr);
      EXPECT_EQ(browser_->AttachTree(tree_.get(), kTreeId, &owner_), 1);
    }
    if (combo) {
      combo_ = std::make_unique<CCatalogLocationCombo>();
      CreateWindowExW(0, WC_COMBOBOXW, u"",
                      WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0, 160, 200,
                      100, owner_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboId)),
                      nullptr, nullptr);
      EXPECT_EQ(browser_->AttachCombo(combo_.get(), kComboId, &owner_), 1);
    }
    browser_->Start();
    Settle();
  }

  // The views go (each releases the controller; the last release ends it).
  void DropViews() {
    combo_.reset();
    tree_.reset();
    list_.reset();
    browser_ = nullptr;
  }

  // Handles every message queued for this thread.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Lets the source play what it was asked and the controller handle it.
  void Settle() {
    BwVdaCatalogWait(browser_->Source());
    Pump();
  }
  // Runs report on the source's thread with the controller's sink, then
  // lets the controller handle what it posted.
  void Feed(const std::function<void(ICatalogSink*, ICatalogEventSink*)>& report) {
    ASSERT_TRUE(BwVdaCatalogReport(browser_->Source(), report));
    Pump();
  }

  // An item the test keeps until its end.
  VdaObject Item(const char16_t* name, uint64_t size = 0, uint32_t kind = 0,
                 uint32_t flags = 0) {
    VdaCatalogItem fields{};
    fields.flags = flags;
    fields.sizeLow = static_cast<uint32_t>(size);
    fields.sizeHigh = static_cast<uint32_t>(size >> 32);
    fields.kind = kind;
    fields.columns[1] = name;
    VdaObject item = nullptr;
    EXPECT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
    kept_.push_back(item);
    return item;
  }
  VdaObject Node(int index, int children = 0, uint32_t flags = 0, const char16_t* text = u"node") {
    VdaCatalogNode fields{nullptr, index, children, 0, 0, 0, flags, text};
    VdaObject node = nullptr;
    EXPECT_EQ(VdaCreateCatalogNode(&fields, &node), 0);
    kept_.push_back(node);
    return node;
  }
  VdaObject Keep(VdaObject object) {
    kept_.push_back(object);
    return object;
  }
  VdaObject List(const std::vector<VdaObject>& objects) {
    VdaObject list = nullptr;
    EXPECT_EQ(VdaCreateList(objects.data(), static_cast<uint32_t>(objects.size()), &list), 0);
    kept_.push_back(list);
    return list;
  }
  // The rows of the folder, given the way the source gives them: the old
  // rows cleared, then the new list.
  void SetRows(const std::vector<VdaObject>& items) {
    VdaObject list = List(items);
    Feed([list](ICatalogSink* sink, ICatalogEventSink*) {
      sink->ClearItems(0);
      sink->SetItems(1, 0, list, nullptr);
    });
  }
  void SetViewMode(int mode) {
    Feed([mode](ICatalogSink* sink, ICatalogEventSink*) { sink->SetViewMode(0, mode); });
  }

  HWND ListWindow() const { return list_->m_hWnd; }
  HWND TreeWindow() const { return tree_->m_hWnd; }
  int RowCount() const {
    return static_cast<int>(SendMessageW(ListWindow(), LVM_GETITEMCOUNT, 0, 0));
  }
  void SetState(int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(ListWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
  void Select(std::initializer_list<int> rows) {
    for (int row : rows) SetState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  void Focus(int row) { SetState(row, LVIS_FOCUSED, LVIS_FOCUSED); }
  std::vector<BwCatalogCall> CallsOf(int slot) const {
    std::vector<BwCatalogCall> found;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
      if (call.slot == slot) found.push_back(call);
    }
    return found;
  }
  static std::string Ansi(const std::u16string& text) {
    return win::WideToAnsi(text).value_or(std::string("?"));
  }

  testsupport::ProcessStateGuard guard_;
  OwnerDialog owner_;
  CCatalogBrowser* browser_ = nullptr;
  std::unique_ptr<CCatalogListView> list_;
  std::unique_ptr<CCatalogTreeView> tree_;
  std::unique_ptr<CCatalogLocationCombo> combo_;
  std::vector<VdaObject> kept_;
  int before_ = 0;
  HWND optionBefore_ = nullptr;
};

}  // namespace catalogtest
