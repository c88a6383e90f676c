// The catalog browser's road: a file dialog of the tests (template 4151)
// holding the location combo, the folder tree, the splitter bar and the
// file list on the stand-in catalog source, run modally while the user's
// clicks and keys are fed, one step once the input of the one before was
// handled. The source's thread reports a folder; the user opens a folder
// of the tree, selects rows, cuts them, renames one, opens one with a
// double click and drags the splitter; the dialog's pictures are compared
// with reference pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogListView.h"
#include "CatalogLocationCombo.h"
#include "CatalogTreeView.h"
#include "FilledImageList.h"
#include "ProcessStateGuard.h"
#include "SplitterBar.h"
#include "WindowPicture.h"
#include "../../core/commondialogs/FileBaseDialog.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/TreeView.h"
#include "win/Windows.h"
#include "zidu/ModuleState.h"

namespace catalogroad_test {
namespace {

constexpr UINT kRoadTemplate = 4151;
constexpr UINT kListId = 2001;
constexpr UINT kTreeId = 2002;
constexpr UINT kComboId = 2003;
constexpr UINT kBarId = 2004;

// A notification the dialog got from the browser: code and values (the
// status text copied).
struct Heard {
  int code;
  LONG_PTR values[5];
  std::string text;
};

// The file dialog of the road: it embeds the browser as the file dialogs
// do, allows every command the browser asks about, opens the cut and
// rename commands on Ctrl+X and F2, and moves its panes when the splitter
// bar is dropped.
class RoadDialog : public CBxFileBaseDialog {
 public:
  // The bar is a window of its own (a static item would be windowless).
  RoadDialog() : CBxFileBaseDialog(kRoadTemplate) { SetOptionFlags(kDialogNoWindowless, 0); }

  std::vector<std::function<void(RoadDialog&)>> steps;
  std::vector<Heard> heard;
  CCatalogBrowser* browser = nullptr;
  std::unique_ptr<CCatalogListView> list = std::make_unique<CCatalogListView>();
  std::unique_ptr<CCatalogTreeView> tree = std::make_unique<CCatalogTreeView>();
  std::unique_ptr<CCatalogLocationCombo> combo = std::make_unique<CCatalogLocationCombo>();
  CSplitterBar bar;

  std::vector<Heard> Of(int code) const {
    std::vector<Heard> found;
    for (const Heard& h : heard) {
      if (h.code == code) found.push_back(h);
    }
    return found;
  }
  // A child window's rectangle in the client area.
  RECT ChildRectOf(UINT id) const {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // The views go (the last takes the controller with it).
  void DropViews() {
    combo.reset();
    tree.reset();
    list.reset();
    browser = nullptr;
  }

 protected:
  BOOL OnInitDialog() override {
    browser = CCatalogBrowser::Create(0x4008, nullptr, 0);
    if (!browser) return TRUE;
    SetBrowser(browser);
    browser->AttachList(list.get(), kListId, this);
    browser->AttachTree(tree.get(), kTreeId, this);
    browser->AttachCombo(combo.get(), kComboId, this);
    bar.SubclassWindow(::GetDlgItem(m_hWnd, kBarId));
    browser->Start();
    PostMessageW(m_hWnd, WM_APP, 0, 0);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      NextStep();
      return 0;
    }
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kBarId) return OnBar(header);
      const int code = static_cast<int>(header->code);
      if (code >= CATN_BUSY && code <= CATN_LISTEVENT) {
        auto* payload = reinterpret_cast<CatalogNotify*>(lParam);
        Heard h{code, {}, {}};
        for (int i = 0; i < 5; ++i) h.values[i] = payload->values[i];
        if (code == CATN_STATUSTEXT && payload->values[3]) {
          h.text = reinterpret_cast<const char*>(payload->values[3]);
        }
        heard.push_back(h);
        if (code == CATN_QUERY) payload->values[0] = 1;
        return 0;
      }
    }
    return CBxFileBaseDialog::WindowProc(message, wParam, lParam);
  }
  BOOL PreTranslateHook(MSG* msg) override {
    if (msg->message != WM_KEYDOWN || !browser) return FALSE;
    if (msg->wParam == VK_F2) {
      browser->BeginRename();
      return TRUE;
    }
    if (msg->wParam == 'X' && (GetKeyState(VK_CONTROL) & 0x8000)) {
      browser->CutItems();
      return TRUE;
    }
    return FALSE;
  }

 private:
  // A step runs once the input fed before it was handled.
  void NextStep() {
    MSG pending;
    const bool input =
        PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ||
        PeekMessageW(&pending, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
    if (!input && next_ < steps.size()) steps[next_++](*this);
    if (next_ < steps.size() && m_hWnd) PostMessageW(m_hWnd, WM_APP, 0, 0);
  }
  // The band is the dialog's client area; the dropped bar takes its place
  // between the tree, which widens, and the list, which narrows.
  LRESULT OnBar(const NMHDR* header) {
    const auto* n = reinterpret_cast<const SplitterNotify*>(header);
    if (header->code == kSplitterBandRequest && n->rect) {
      ::GetClientRect(m_hWnd, n->rect);
      ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(n->rect), 2);
    }
    if (header->code == kSplitterEnd && n->rect) {
      RECT moved = *n->rect;
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&moved), 2);
      RECT treeRect = ChildRectOf(kTreeId);
      RECT listRect = ChildRectOf(kListId);
      ::MoveWindow(bar.m_hWnd, moved.left, moved.top, moved.right - moved.left,
                   moved.bottom - moved.top, TRUE);
      ::MoveWindow(tree->m_hWnd, treeRect.left, treeRect.top, moved.left - treeRect.left,
                   treeRect.bottom - treeRect.top, TRUE);
      ::MoveWindow(list->m_hWnd, moved.right, listRect.top, listRect.right - moved.right,
                   listRect.bottom - listRect.top, TRUE);
    }
    return 0;
  }
  size_t next_ = 0;
};

// The folder the source lists: a drive with two folders, the first of
// which holds one more, not yet listed; five files with sizes; a name and
// a size column; two locations.
BwCatalogScript FolderScript() {
  BwCatalogScript script;
  struct NodeShape {
    LONG parent;
    int childCount;
    const char16_t* text;
  };
  const NodeShape nodes[] = {
      {-1, 2, u"C:"}, {0, -1, u"書類"}, {0, 0, u"写真"}, {1, 0, u"旧版"}};
  for (int i = 0; i < 4; ++i) {
    VdaCatalogNode fields{nullptr, i, nodes[i].childCount, 0, 0, 0, 0x13, nodes[i].text};
    VdaObject node = nullptr;
    VdaCreateCatalogNode(&fields, &node);
    script.nodes.push_back({nodes[i].parent, node});
  }
  struct ItemShape {
    const char16_t* name;
    const char16_t* size;
    uint32_t bytes;
  };
  const ItemShape items[] = {{u"報告書.doc", u"12 KB", 12288},
                            {u"図面_最終版.dwg", u"2.4 MB", 2516582},
                            {u"memo.txt", u"1 KB", 1024},
                            {u"予定表.xls", u"30 KB", 30720},
                            {u"写真.png", u"800 KB", 819200}};
  for (const ItemShape& shape : items) {
    VdaCatalogItem fields{};
    fields.flags = 0x01 | 0x02 | 0x10 | 0x20 | 0x100 | 0x2000 | 0x4000;
    fields.icon = 1;
    fields.sizeLow = shape.bytes;
    fields.columns[1] = shape.name;
    fields.columns[2] = shape.size;
    VdaObject item = nullptr;
    VdaCreateCatalogItem(&fields, &item);
    script.items.push_back(item);
  }
  const VdaCatalogColumn columns[] = {{80, 0, u"名前", 1, 0}, {40, 1, u"サイズ", 2, 1}};
  for (const VdaCatalogColumn& fields : columns) {
    VdaObject column = nullptr;
    VdaCreateCatalogColumn(&fields, &column);
    script.columns.push_back(column);
  }
  for (const VdaCatalogLocation& fields :
       {VdaCatalogLocation{0, 0, 0, 0, u"C:"}, VdaCatalogLocation{1, 0, 0, 0, u"写真"}}) {
    VdaObject location = nullptr;
    VdaCreateCatalogLocation(&fields, &location);
    script.locations.push_back(location);
  }
  script.currentLocation = 1;
  script.selectedNode = 2;
  script.viewMode = 2;
  return script;
}

class CatalogRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dialog's template lies in a resource module of its own.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE kept = AfxGetResourceHandle();
    HMODULE resources = LoadLibraryExW(u"bwtestcatalogroad.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    guard_.AtEnd([kept, resources] {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
    });
    AfxSetResourceHandle(resources);
    guard_
        .Reset([] {
          BwResetWindows();
          BwResetInput();
        })
        .Reset([] { BwVdaCatalogReset(); })
        .AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
    BwCatalogScript script = FolderScript();
    std::vector<VdaObject> made = script.items;
    for (const auto& node : script.nodes) made.push_back(node.node);
    made.insert(made.end(), script.columns.begin(), script.columns.end());
    made.insert(made.end(), script.locations.begin(), script.locations.end());
    BwVdaCatalogLoad(script);
    for (VdaObject object : made) VdaFreeObject(object);
  }

  testsupport::ProcessStateGuard guard_;
};

// ---- what the steps do and look at ----

void WaitForSource(RoadDialog& d) { BwVdaCatalogWait(d.browser->Source()); }

POINT OnScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

// The middle of a row's label in the list.
POINT RowPoint(RoadDialog& d, int row) {
  RECT r{LVIR_LABEL, 0, 0, 0};
  SendMessageW(d.list->m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&r));
  return OnScreen(d.list->m_hWnd, r.left + 10, (r.top + r.bottom) / 2);
}

void ClickRow(RoadDialog& d, int row, bool control = false) {
  const POINT p = RowPoint(d, row);
  if (control) BwFeedKey(VK_CONTROL, true);
  BwFeedClick(p.x, p.y);
  if (control) BwFeedKey(VK_CONTROL, false);
}

void Press(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

HTREEITEM NodeItem(RoadDialog& d, int index) {
  const VdaCatalogNode* node = d.browser->Node(index);
  return node ? static_cast<HTREEITEM>(node->handle) : nullptr;
}

bool Expanded(RoadDialog& d, HTREEITEM item) {
  TVITEMW read{};
  read.mask = TVIF_STATE;
  read.hItem = item;
  read.stateMask = TVIS_EXPANDED;
  SendMessageW(d.tree->m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
  return (read.state & TVIS_EXPANDED) != 0;
}

UINT RowState(RoadDialog& d, int row, UINT mask) {
  return static_cast<UINT>(SendMessageW(d.list->m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask));
}

std::vector<BwCatalogCall> CallsOf(int slot) {
  std::vector<BwCatalogCall> found;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == slot) found.push_back(call);
  }
  return found;
}

// The dialog's client area as the user sees it now.
testsupport::Picture Look(RoadDialog& d, const std::string& name) {
  RedrawWindow(d.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const testsupport::Picture whole = testsupport::WrittenWindowPicture(d.m_hWnd, name + ".png");
  return testsupport::WindowClientPicture(d.m_hWnd, whole);
}

TEST_F(CatalogRoadTest, TheUserBrowsesAFolderInTheFileDialog) {
  RoadDialog dialog;
  // What the steps saw.
  int rowsListed = 0;
  int nodesListed = 0;
  bool openedBefore = true;
  bool opened = false;
  std::vector<std::string> selectionTexts;
  UINT cutRow1 = 0, cutRow3 = 0, cutRow4 = 0;
  std::vector<BwCatalogCall> cuts;
  std::vector<BwCatalogCall> renames;
  std::vector<BwCatalogCall> opens;
  size_t beforeOpens = 0;
  RECT treeBefore{}, treeAfter{}, listBefore{}, listAfter{};
  testsupport::Picture report, listView, disabled;
  auto selectionText = [&](RoadDialog& d) {
    for (const Heard& h : d.Of(CATN_STATUSTEXT)) {
      // (A click first empties the text until the selection settles.)
      if (h.values[2] == 0 && !h.text.empty()) selectionTexts.push_back(h.text);
    }
    d.heard.clear();
  };
  // The source's pictures: a folder and a file.
  HIMAGELIST icons = testsupport::FilledImageList(16, 2, RGB(0, 255, 0),
                                                  {{{0, 0, 32, 16}, RGB(0, 255, 0)},
                                                   {{2, 3, 14, 13}, RGB(240, 200, 40)},
                                                   {{2, 3, 7, 5}, RGB(200, 120, 20)},
                                                   {{19, 1, 29, 15}, RGB(60, 110, 220)},
                                                   {{21, 4, 27, 5}, RGB(255, 255, 255)}});
  guard_.AtEnd([icons] { ImageList_Destroy(icons); });
  dialog.steps = {
      // The source's thread lists the folder and hands its pictures over.
      WaitForSource,
      [icons](RoadDialog& d) {
        BwVdaCatalogReport(d.browser->Source(), [icons](ICatalogSink* sink, ICatalogEventSink*) {
          sink->SetImageList(0, icons, 0);
        });
      },
      [&](RoadDialog& d) {
        rowsListed = static_cast<int>(SendMessageW(d.list->m_hWnd, LVM_GETITEMCOUNT, 0, 0));
        nodesListed = static_cast<int>(SendMessageW(d.tree->m_hWnd, TVM_GETCOUNT, 0, 0));
        openedBefore = Expanded(d, NodeItem(d, 1));
        // A click on the button of "書類", whose folders are not listed yet.
        RECT label{};
        *reinterpret_cast<HTREEITEM*>(&label) = NodeItem(d, 1);
        SendMessageW(d.tree->m_hWnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
        // The button lies left of the picture and the label.
        TVHITTESTINFO hit{};
        hit.pt = POINT{label.left, (label.top + label.bottom) / 2};
        while (hit.pt.x > 0 && hit.flags != TVHT_ONITEMBUTTON) {
          --hit.pt.x;
          SendMessageW(d.tree->m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        }
        const POINT p = OnScreen(d.tree->m_hWnd, hit.pt.x, hit.pt.y);
        BwFeedClick(p.x, p.y);
      },
      WaitForSource,
      [&](RoadDialog& d) {
        opened = Expanded(d, NodeItem(d, 1));
        d.heard.clear();
        ClickRow(d, 1);
      },
      [&](RoadDialog& d) {
        BwAdvanceClock(100);  // the list tells the selection after 80 ms
        selectionText(d);
        ClickRow(d, 3, true);
      },
      [&](RoadDialog& d) {
        BwAdvanceClock(100);
        selectionText(d);
        // Ctrl+X cuts the two selected rows.
        BwFeedKey(VK_CONTROL, true);
        Press('X');
        BwFeedKey(VK_CONTROL, false);
      },
      [&](RoadDialog& d) {
        cuts = CallsOf(19);
        ClickRow(d, 4);
      },
      [&](RoadDialog& d) {
        BwAdvanceClock(100);
        selectionText(d);
        cutRow1 = RowState(d, 1, LVIS_CUT);
        cutRow3 = RowState(d, 3, LVIS_CUT);
        cutRow4 = RowState(d, 4, LVIS_CUT);
        report = Look(d, "catalog_road_report");
        // F2 edits the focused row's name; the typed name ends with Enter.
        Press(VK_F2);
      },
      [](RoadDialog&) {
        Press(VK_END);
        Press('2');
        Press(VK_RETURN);
      },
      [&](RoadDialog& d) {
        renames = CallsOf(20);
        beforeOpens = d.Of(CATN_BEFOREOPEN).size();
        const POINT p = RowPoint(d, 2);
        BwFeedClick(p.x, p.y);
        BwFeedClick(p.x, p.y);
      },
      [&](RoadDialog& d) {
        opens = CallsOf(17);
        // The splitter bar dragged 30 pixels to the right.
        treeBefore = d.ChildRectOf(kTreeId);
        listBefore = d.ChildRectOf(kListId);
        RECT bar{};
        GetWindowRect(d.bar.m_hWnd, &bar);
        BwFeedMouseMove((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
        BwFeedMouseButton(VK_LBUTTON, true);
      },
      [](RoadDialog& d) {
        RECT bar{};
        GetWindowRect(d.bar.m_hWnd, &bar);
        BwFeedMouseMove((bar.left + bar.right) / 2 + 30, (bar.top + bar.bottom) / 2 + 5);
      },
      [](RoadDialog&) { BwFeedMouseButton(VK_LBUTTON, false); },
      [&](RoadDialog& d) {
        treeAfter = d.ChildRectOf(kTreeId);
        listAfter = d.ChildRectOf(kListId);
        // The source switches to the list view.
        BwVdaCatalogReport(d.browser->Source(),
                           [](ICatalogSink* sink, ICatalogEventSink*) { sink->SetViewMode(0, 1); });
      },
      [&](RoadDialog& d) {
        listView = Look(d, "catalog_road_list");
        for (UINT id : {kListId, kTreeId, kComboId}) EnableWindow(GetDlgItem(d.m_hWnd, id), FALSE);
      },
      [&](RoadDialog& d) {
        disabled = Look(d, "catalog_road_disabled");
        d.EndDialog(IDCANCEL);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  dialog.DropViews();

  // The folder arrived from the source's thread.
  EXPECT_EQ(rowsListed, 5);
  EXPECT_EQ(nodesListed, 4);
  // The click on the button asked the source, which opened the folder.
  EXPECT_FALSE(openedBefore);
  EXPECT_TRUE(opened);
  ASSERT_EQ(CallsOf(14).size(), 1u);
  // The selection texts: one row, then two (2.4 MB and 30 KB), then one.
  std::vector<std::string> wanted;
  for (const char16_t* text : {u"1個(2.4 MB)選択", u"2個(2.4 MB)選択", u"1個(800 KB)選択"}) {
    wanted.push_back(win::WideToAnsi(text).value_or("?"));
  }
  EXPECT_EQ(selectionTexts, wanted);
  // Cut: command 7 with the two selected items; both rows marked.
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].args.front(), 7);
  EXPECT_EQ(cuts[0].objects.size(), 2u);
  EXPECT_NE(cutRow1, 0u);
  EXPECT_NE(cutRow3, 0u);
  EXPECT_EQ(cutRow4, 0u);
  // F2 and Enter handed the edited name of row 4 to the source.
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].args.front(), 0);
  EXPECT_EQ(renames[0].text, u"写真.png2");
  // The double click opened row 2, told the dialog first.
  ASSERT_EQ(opens.size(), 1u);
  const std::vector<Heard> before = dialog.Of(CATN_BEFOREOPEN);
  ASSERT_EQ(before.size(), beforeOpens + 1);
  EXPECT_EQ(before.back().values[1], 1);
  // The splitter moved the panes by 30 pixels.
  EXPECT_EQ(treeAfter.right - treeBefore.right, 30);
  EXPECT_EQ(treeAfter.left, treeBefore.left);
  EXPECT_EQ(listAfter.left - listBefore.left, 30);
  EXPECT_EQ(listAfter.right, listBefore.right);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(report, "controls/catalog_road_report.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(listView, "controls/catalog_road_list.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(disabled, "controls/catalog_road_disabled.png"));
}

}  // namespace
}  // namespace catalogroad_test
