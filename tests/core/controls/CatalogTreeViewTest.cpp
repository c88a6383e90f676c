// The catalog browser's folder tree on the stand-in catalog source: a drive
// with three folders (one that may be renamed, one whose children are not
// known yet) and a few more below, in a parent window that records the
// browser's notices. Keyboard selection waits for the keys to rest,
// leaving the tree settles it, unknown folders open when the source says,
// the label editor's Escape and Enter, the context menu, drops and the
// tree's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogDragDrop.h"
#include "CatalogTreeView.h"
#include "ControlTestSupport.h"
#include "WindowPicture.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaData.h"
#include "com/DataObject.h"
#include "win/Dialog.h"
#include "win/DragDrop.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/TreeView.h"
#include "zidu/OleDataObject.h"
#include "zidu/OleDataSource.h"

namespace catalogtree_test {
namespace {

constexpr UINT kTreeId = 41;
constexpr LONG kNavigateToObject = 0xFD00;
constexpr int kNavigateSlot = 6;
constexpr int kExpandSlot = 14;
constexpr int kRenameSlot = 20;
constexpr uint32_t kMayRename = 0x10;

VdaObject MakeNode(int index, int childCount, uint32_t flags, const char16_t* text) {
  VdaCatalogNode fields{nullptr, index, childCount, 0, 1, 0, flags, text};
  VdaObject node = nullptr;
  VdaCreateCatalogNode(&fields, &node);
  return node;
}

// The node indexes the source was asked to go to, in order.
std::vector<int> NavigatedNodes() {
  std::vector<int> nodes;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot != kNavigateSlot || call.args.empty() || call.args[0] != kNavigateToObject ||
        call.objects.empty() || !call.objects[0])
      continue;
    nodes.push_back(static_cast<const VdaCatalogNode*>(call.objects[0])->index);
  }
  return nodes;
}

std::vector<BwCatalogCall> CallsOf(int slot) {
  std::vector<BwCatalogCall> calls;
  for (const BwCatalogCall& call : BwVdaCatalogCalls())
    if (call.slot == slot) calls.push_back(call);
  return calls;
}

// The dialog stand-in: it writes down the browser's notices and the
// commands it gets, and may queue a command when the tree asks for its
// menu (as a menu chosen from would).
class RecordingParent : public CWnd {
 public:
  struct Notice {
    int code;
    LONG_PTR x;
    LONG_PTR y;
  };
  std::vector<Notice> notices;
  std::vector<WPARAM> commands;
  WPARAM queueOnMenu = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && lParam) {
      const auto* notify = reinterpret_cast<const CatalogNotify*>(lParam);
      const int code = static_cast<int>(notify->hdr.code);
      if (code >= CATN_BUSY && code <= CATN_LISTEVENT) {
        notices.push_back(Notice{code, notify->values[0], notify->values[1]});
        if (code == CATN_TREEMENU && queueOnMenu) PostMessageW(m_hWnd, WM_COMMAND, queueOnMenu, 0);
      }
    }
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CatalogTreeViewTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.Reset([] {
      BwVdaCatalogReset();
      SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    });
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 220, 180, nullptr, 0));
  }
  void TearDown() override {
    // The tree's end detaches it; the controller goes with its last view.
    tree_.reset();
    controltest::Pump();
    parent_.DestroyWindow();
  }

  // The drive C: (node 0) with Documents (1, may be renamed), Pictures (2,
  // children not known), Music (3) and Folder 4 to Folder 11, the drive
  // opened and selected.
  void Start(int height = 150) {
    BwCatalogScript script;
    script.nodes.push_back({-1, MakeNode(0, 11, 0, u"C:")});
    script.nodes.push_back({0, MakeNode(1, 0, kMayRename, u"Documents")});
    script.nodes.push_back({0, MakeNode(2, -1, 0, u"Pictures")});
    script.nodes.push_back({0, MakeNode(3, 0, 0, u"Music")});
    for (int i = 4; i < 12; ++i)
      script.nodes.push_back({0, MakeNode(i, 0, 0, (u"Folder " + Number(i)).c_str())});
    script.selectedNode = 0;
    const BwCatalogScript loaded = script;
    BwVdaCatalogLoad(std::move(script));
    // The script keeps references of its own.
    for (const BwCatalogScriptNode& node : loaded.nodes) VdaFreeObject(node.node);
    controller_ = CCatalogBrowser::Create(0, u"C:\\", 0);
    ASSERT_NE(controller_, nullptr);
    HWND hwnd = MakeWindow(height);
    ASSERT_NE(hwnd, nullptr);
    tree_ = std::make_unique<CCatalogTreeView>();
    controller_->AttachTree(tree_.get(), kTreeId, &parent_);
    ASSERT_EQ(tree_->GetSafeHwnd(), hwnd);
    controller_->Start();
    Settle();
    Report([](ICatalogSink* sink, ICatalogEventSink*) { sink->ExpandNode(0, 0); });
    ASSERT_TRUE(Expanded(Item(0)));
    ASSERT_EQ(Caret(), Item(0));
  }
  // The same folders straight in the tree, for what the view does without
  // a controller: item i carries node index i.
  void MakeBare(int height = 150) {
    HWND hwnd = MakeWindow(height);
    ASSERT_NE(hwnd, nullptr);
    tree_ = std::make_unique<CCatalogTreeView>();
    ASSERT_TRUE(tree_->SubclassWindow(hwnd));
    std::u16string drive = u"C:";
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = drive.data();
    bare_.push_back(reinterpret_cast<HTREEITEM>(
        SendMessageW(hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert))));
    insert.hParent = bare_[0];
    for (int i = 1; i < 12; ++i) {
      std::u16string text = u"Folder " + Number(i);
      insert.item.pszText = text.data();
      insert.item.lParam = i;
      bare_.push_back(reinterpret_cast<HTREEITEM>(
          SendMessageW(hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert))));
    }
    SendMessageW(hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(bare_[0]));
  }
  HWND MakeWindow(int height) {
    return CreateWindowExW(
        0, WC_TREEVIEWW, u"",
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
        10, 10, 200, height, parent_.GetSafeHwnd(), reinterpret_cast<HMENU>(kTreeId), nullptr,
        nullptr);
  }
  static std::u16string Number(int i) {
    std::u16string text;
    for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
    return text;
  }
  // Lets the source's reports reach the views.
  void Settle() {
    BwVdaCatalogWait(controller_->Source());
    controltest::Pump();
  }
  void Report(const std::function<void(ICatalogSink*, ICatalogEventSink*)>& report) {
    ASSERT_TRUE(BwVdaCatalogReport(controller_->Source(), report));
    Settle();
  }
  HWND Tree() { return tree_->GetSafeHwnd(); }
  HTREEITEM Next(UINT code, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Tree(), TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  }
  HTREEITEM Caret() { return Next(TVGN_CARET); }
  // The item of a node (the controller keeps it in the node; a bare tree
  // in bare_).
  HTREEITEM Item(int index) {
    if (!controller_) return index < static_cast<int>(bare_.size()) ? bare_[index] : nullptr;
    const VdaCatalogNode* node = controller_->Node(index);
    return node ? static_cast<HTREEITEM>(node->handle) : nullptr;
  }
  bool Expanded(HTREEITEM item) {
    TVITEMW query{};
    query.mask = TVIF_STATE;
    query.hItem = item;
    query.stateMask = TVIS_EXPANDED;
    SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return (query.state & TVIS_EXPANDED) != 0;
  }
  RECT Label(HTREEITEM item) {
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    SendMessageW(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  LPARAM Middle(HTREEITEM item) {
    const RECT r = Label(item);
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Key(WPARAM key) { SendMessageW(Tree(), WM_KEYDOWN, key, 0); }
  // The label as the tree shows it: what an edit of it starts with.
  std::u16string ShownLabel(HTREEITEM item) {
    HWND edit = reinterpret_cast<HWND>(
        SendMessageW(Tree(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
    if (!edit) return u"(no edit)";
    char16_t text[64] = {};
    GetWindowTextW(edit, text, 64);
    SendMessageW(Tree(), TVM_ENDEDITLABELNOW, TRUE, 0);
    return text;
  }

  testsupport::ProcessStateGuard guard_;
  RecordingParent parent_;
  CCatalogBrowser* controller_ = nullptr;
  std::unique_ptr<CCatalogTreeView> tree_;
  std::vector<HTREEITEM> bare_;
};

// Arrow keys move the caret at once but reach the controller only 500 ms
// after the last of them; leaving the tree settles the selection at once.
TEST_F(CatalogTreeViewTest, KeyboardSelectionWaitsForTheKeysToRest) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SetFocus(Tree());
  const size_t before = NavigatedNodes().size();
  Key(VK_DOWN);
  BwAdvanceClock(300);
  controltest::Pump();
  Key(VK_DOWN);
  EXPECT_EQ(Caret(), Item(2));
  BwAdvanceClock(499);
  controltest::Pump();
  EXPECT_EQ(NavigatedNodes().size(), before);
  BwAdvanceClock(1);
  controltest::Pump();
  ASSERT_EQ(NavigatedNodes().size(), before + 1);
  EXPECT_EQ(NavigatedNodes().back(), 2);

  Key(VK_DOWN);
  EXPECT_EQ(NavigatedNodes().size(), before + 1);
  SetFocus(parent_.GetSafeHwnd());
  ASSERT_EQ(NavigatedNodes().size(), before + 2);
  EXPECT_EQ(NavigatedNodes().back(), 3);
  // The timer went with the focus.
  BwAdvanceClock(1000);
  controltest::Pump();
  EXPECT_EQ(NavigatedNodes().size(), before + 2);

  // A click selects at once; the controller's own selection does not come
  // back to it.
  SendMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, Middle(Item(1)));
  SendMessageW(Tree(), WM_LBUTTONUP, 0, Middle(Item(1)));
  ASSERT_EQ(NavigatedNodes().size(), before + 3);
  EXPECT_EQ(NavigatedNodes().back(), 1);
  Report([](ICatalogSink* sink, ICatalogEventSink*) { sink->SelectNode(0, 4); });
  EXPECT_EQ(Caret(), Item(4));
  EXPECT_EQ(NavigatedNodes().size(), before + 3);
}

// A folder whose children are not known shows a button; opening it asks
// the source to list it and stays closed until the source's CATM_EXPANDNODE
// arrives. A folder with known children opens at once.
TEST_F(CatalogTreeViewTest, AnUnknownFolderOpensWhenTheSourceSays) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const RECT pictures = Label(Item(2));
  const int middle = (pictures.top + pictures.bottom) / 2;
  TVHITTESTINFO hit{};
  // The button's step lies just before the label (no images here).
  hit.pt = POINT{pictures.left - 10, middle};
  SendMessageW(Tree(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  ASSERT_EQ(hit.hItem, Item(2));
  ASSERT_EQ(hit.flags, TVHT_ONITEMBUTTON);

  SendMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
  EXPECT_FALSE(Expanded(Item(2)));
  const std::vector<BwCatalogCall> asked = CallsOf(kExpandSlot);
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].objects.size(), 1u);
  EXPECT_EQ(static_cast<const VdaCatalogNode*>(asked[0].objects[0])->index, 2);

  // The source reports the folder opened (CATM_EXPANDNODE), and lists it.
  Report([](ICatalogSink* sink, ICatalogEventSink*) {
    VdaObject child = MakeNode(12, 0, 0, u"Holidays");
    sink->TreeNode(0, 2, reinterpret_cast<LONG_PTR>(TVI_LAST), child);
    VdaFreeObject(child);
  });
  EXPECT_TRUE(Expanded(Item(2)));
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, Item(2)), Item(12));

  // The drive's children are known: collapsing and opening it again asks
  // nobody.
  Key(VK_SUBTRACT);
  EXPECT_FALSE(Expanded(Item(0)));
  Key(VK_ADD);
  EXPECT_TRUE(Expanded(Item(0)));
  EXPECT_EQ(CallsOf(kExpandSlot).size(), 1u);
}

// F2 edits a node that may be renamed: Escape cancels, Enter hands the text
// to the source, and the label keeps its old text until the source's
// update brings the new one. A node without the capability is not edited.
TEST_F(CatalogTreeViewTest, TheLabelEditorEndsWithEnterAndCancelsWithEscape) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item(3)));
  Key(VK_F2);
  EXPECT_EQ(tree_->EditControl(), nullptr);

  SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item(1)));
  Key(VK_F2);
  CWnd* edit = tree_->EditControl();
  ASSERT_NE(edit, nullptr);
  HWND editWindow = edit->GetSafeHwnd();
  // The dialog leaves every key to the editor.
  EXPECT_EQ(SendMessageW(editWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  SetWindowTextW(editWindow, u"Letters");
  SendMessageW(editWindow, WM_CHAR, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindow(editWindow));
  EXPECT_EQ(tree_->EditControl(), nullptr);
  EXPECT_TRUE(CallsOf(kRenameSlot).empty());
  EXPECT_EQ(ShownLabel(Item(1)), u"Documents");

  ASSERT_TRUE(tree_->BeginEditCurrent());
  editWindow = tree_->EditControl()->GetSafeHwnd();
  SetWindowTextW(editWindow, u"Letters");
  SendMessageW(editWindow, WM_CHAR, VK_RETURN, 0);
  EXPECT_FALSE(IsWindow(editWindow));
  const std::vector<BwCatalogCall> renames = CallsOf(kRenameSlot);
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].args[0], 1);
  EXPECT_EQ(renames[0].text, u"Letters");
  EXPECT_EQ(ShownLabel(Item(1)), u"Documents");

  Report([](ICatalogSink* sink, ICatalogEventSink*) {
    VdaObject renamed = MakeNode(1, 0, kMayRename, u"Letters");
    sink->TreeNode(1, 0, 0, renamed);
    VdaFreeObject(renamed);
  });
  EXPECT_EQ(ShownLabel(Item(1)), u"Letters");
}

// A node whose text points outside its own object (heap text with no
// terminating NUL) shows an empty label: nothing past its bytes is read.
TEST_F(CatalogTreeViewTest, TextsOutsideTheNodesObjectAreNotRead) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto loose = std::make_unique<char16_t[]>(4);
  std::fill_n(loose.get(), 4, u'x');
  VdaObject node = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagCatalogNode, sizeof(VdaCatalogNode), &node), 0);
  auto* fields = static_cast<VdaCatalogNode*>(node);
  fields->index = 12;
  fields->flags = kMayRename;
  fields->text = loose.get();
  Report([node](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), node);
  });
  VdaFreeObject(node);
  ASSERT_NE(Item(12), nullptr);
  // Painting asks for the label, and so does the editor it starts with.
  InvalidateRect(Tree(), nullptr, TRUE);
  UpdateWindow(Tree());
  EXPECT_EQ(ShownLabel(Item(12)), u"");
}

// A right press marks the node under it for the menu; the release asks the
// dialog for the menu at the screen point, and the command the menu queued
// reaches the dialog before the mark goes. The menu key asks for it beside
// the selected node.
TEST_F(CatalogTreeViewTest, TheContextMenuIsAskedAtTheNodeItServes) {
  ASSERT_NO_FATAL_FAILURE(MakeBare());
  SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item(5)));
  parent_.queueOnMenu = 0x9C41;
  const LPARAM at = Middle(Item(3));
  SendMessageW(Tree(), WM_RBUTTONDOWN, MK_RBUTTON, at);
  EXPECT_EQ(Next(TVGN_DROPHILITE), Item(3));
  EXPECT_EQ(GetCapture(), Tree());
  parent_.notices.clear();
  SendMessageW(Tree(), WM_RBUTTONUP, 0, at);
  POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  ClientToScreen(Tree(), &screen);
  ASSERT_EQ(parent_.notices.size(), 1u);
  EXPECT_EQ(parent_.notices[0].code, CATN_TREEMENU);
  EXPECT_EQ(parent_.notices[0].x, screen.x);
  EXPECT_EQ(parent_.notices[0].y, screen.y);
  ASSERT_EQ(parent_.commands.size(), 1u);
  EXPECT_EQ(parent_.commands[0], 0x9C41u);
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  MSG left{};
  EXPECT_FALSE(PeekMessageW(&left, parent_.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE));

  parent_.queueOnMenu = 0;
  parent_.notices.clear();
  SendMessageW(Tree(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree()), MAKELPARAM(-1, -1));
  const RECT label = Label(Caret());
  POINT expected{std::max<LONG>(label.left - 8, 0), label.top + 8};
  ClientToScreen(Tree(), &expected);
  ASSERT_EQ(parent_.notices.size(), 1u);
  EXPECT_EQ(parent_.notices[0].x, expected.x);
  EXPECT_EQ(parent_.notices[0].y, expected.y);
}

// Dragging over the tree marks the node under the pointer; the effect
// follows Ctrl. A drop does nothing yet, so it answers DROPEFFECT_NONE
// whether or not it carries text, and the mark goes.
TEST_F(CatalogTreeViewTest, ADropThatDoesNothingSaysSo) {
  ASSERT_NO_FATAL_FAILURE(MakeBare());
  COleDataSource source;
  const char text[] = "DragDrop Test!";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  source.CacheGlobalData(CF_TEXT, block);
  COleDataObject data;
  data.Attach(static_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
  const RECT music = Label(Item(3));
  CatalogDropRecord record{&data, music.left + 4, (music.top + music.bottom) / 2};
  const auto send = [&](UINT message, WPARAM keys, CatalogDropRecord* r) {
    return SendMessageW(Tree(), message, keys, reinterpret_cast<LPARAM>(r));
  };
  EXPECT_EQ(send(CATM_DRAGENTER, 0, &record), DROPEFFECT_MOVE);
  EXPECT_EQ(send(CATM_DRAGOVER, MK_CONTROL, &record), DROPEFFECT_COPY);
  EXPECT_EQ(Next(TVGN_DROPHILITE), Item(3));
  EXPECT_EQ(send(CATM_DRAGOVER, 0, &record), DROPEFFECT_MOVE);
  EXPECT_EQ(send(CATM_DROP, 0, &record), DROPEFFECT_NONE);
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);

  CatalogDropRecord empty{nullptr, record.x, record.y};
  send(CATM_DRAGOVER, 0, &empty);
  EXPECT_EQ(send(CATM_DROP, 0, &empty), DROPEFFECT_NONE);
  send(CATM_DRAGOVER, 0, &record);
  send(CATM_DRAGLEAVE, 0, nullptr);
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
  data.Release();
}

// Attaching takes the shell's file drops away from the tree.
TEST_F(CatalogTreeViewTest, AttachingRefusesShellFileDrops) {
  HWND hwnd = MakeWindow(80);
  ASSERT_NE(hwnd, nullptr);
  SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
  tree_ = std::make_unique<CCatalogTreeView>();
  ASSERT_TRUE(tree_->SubclassWindow(hwnd));
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

// Holding the left button with the pointer on a row cut off at the bottom
// scrolls a row at once and then every 80 ms while it stays there; the
// release stops it.
TEST_F(CatalogTreeViewTest, HoldingTheButtonNearTheEdgeScrolls) {
  ASSERT_NO_FATAL_FAILURE(MakeBare(80));
  const int h = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
  const int shown = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
  RECT client{};
  GetClientRect(Tree(), &client);
  // The last whole row: the row below it reaches past the client area.
  POINT at{20, (shown - 1) * h + h / 2};
  ASSERT_GT(shown * h + h, client.bottom);
  POINT screen = at;
  ClientToScreen(Tree(), &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(Tree(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), Item(1));
  BwAdvanceClock(80);
  controltest::Pump();
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), Item(2));
  SendMessageW(Tree(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  BwAdvanceClock(160);
  controltest::Pump();
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), Item(2));
}

// The wheel scrolls the system's wheel lines a notch, or a page when the
// system scrolls pages.
TEST_F(CatalogTreeViewTest, TheWheelScrollsTheSystemsLines) {
  ASSERT_NO_FATAL_FAILURE(MakeBare(80));
  const auto first = [&] { return Next(TVGN_FIRSTVISIBLE); };
  ASSERT_EQ(first(), Item(0));
  SendMessageW(Tree(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(first(), Item(3));
  SendMessageW(Tree(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(first(), Item(0));
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
  const int page = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
  SendMessageW(Tree(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  // Row `page` is node page (the drive is row 0).
  EXPECT_EQ(first(), Item(page));
}

// Cutting marks the drop-highlighted node, else the caret node; the
// browser's clearing takes the mark away.
TEST_F(CatalogTreeViewTest, CuttingMarksOneNode) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto cut = [&](HTREEITEM item) {
    TVITEMW query{};
    query.mask = TVIF_STATE;
    query.hItem = item;
    query.stateMask = TVIS_CUT;
    SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return query.state == TVIS_CUT;
  };
  tree_->MarkNodeCut();
  EXPECT_TRUE(cut(Item(0)));
  SendMessageW(Tree(), TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(Item(2)));
  tree_->MarkNodeCut();
  EXPECT_FALSE(cut(Item(0)));
  EXPECT_TRUE(cut(Item(2)));
  EXPECT_EQ(tree_->CutNode(), Item(2));
  tree_->ClearCutMarks();
  EXPECT_FALSE(cut(Item(2)));
  EXPECT_EQ(tree_->CutNode(), nullptr);
}

// The tree as a user sees it: the drive open with its folders and the
// source's images, Documents selected, Pictures with a button it has no
// children for yet, Music cut.
TEST_F(CatalogTreeViewTest, PictureOfTheTree) {
  ASSERT_NO_FATAL_FAILURE(Start(120));
  // The controller's image-list holder takes the list over.
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
  HDC screen = GetDC(nullptr);
  for (COLORREF colour : {RGB(0xE0, 0xB0, 0x30), RGB(0x30, 0x80, 0xE0)}) {
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 16, 16};
    HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    FillRect(dc, &all, white);
    DeleteObject(white);
    const RECT folder{1, 4, 15, 14};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &folder, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(images, bitmap, RGB(0xFF, 0xFF, 0xFF));
    DeleteObject(bitmap);
  }
  ReleaseDC(nullptr, screen);
  Report([images](ICatalogSink* sink, ICatalogEventSink*) { sink->SetImageList(0, images, 0); });
  SendMessageW(Tree(), TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(Item(3)));
  tree_->MarkNodeCut();
  SendMessageW(Tree(), TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  SendMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, Middle(Item(1)));
  SendMessageW(Tree(), WM_LBUTTONUP, 0, Middle(Item(1)));
  ASSERT_EQ(GetFocus(), Tree());
  UpdateWindow(Tree());
  RECT area{};
  GetWindowRect(Tree(), &area);
  const testsupport::Picture picture = testsupport::PictureOfArea(
      Tree(), testsupport::WrittenWindowPicture(Tree(), "catalog_tree.png"), area);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/catalog_tree.png"));
}

}  // namespace
}  // namespace catalogtree_test
