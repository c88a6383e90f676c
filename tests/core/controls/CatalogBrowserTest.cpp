// The catalog browser's controller over the stand-in catalog source: the
// status texts, the handlers of the sink's messages, the drain of the
// queue when the window goes, blocks that name what is not there, and the
// sink itself (its interfaces, its shared count, its posts in order).
#include <cstring>
#include <thread>

#include "CatalogBrowserFixture.h"
#include "FailingAllocations.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaLibrary.h"
#include "win/ImageList.h"
#include "win/Timer.h"

namespace {

using catalogtest::BrowserFixture;

class CatalogBrowserTest : public BrowserFixture {
 protected:
  bool Expanded(HTREEITEM item) {
    TVITEMW read{};
    read.mask = TVIF_STATE;
    read.hItem = item;
    read.stateMask = TVIS_EXPANDED;
    SendMessageW(TreeWindow(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    return (read.state & TVIS_EXPANDED) != 0;
  }
  // A root node (index 0) with one child (index 1), opened, the child
  // selected by the source.
  void RootAndChild() {
    VdaObject root = Node(0, 1);
    VdaObject child = Node(1, 0);
    Feed([&](ICatalogSink* sink, ICatalogEventSink*) {
      sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), root);
      sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), child);
      sink->ExpandNode(0, 0);
      sink->SelectNode(0, 1);
    });
  }
};

TEST_F(CatalogBrowserTest, TheTotalTextCountsRowsButTheParentEntryAndFormatsTheirSizes) {
  MakeBrowser(false, false);
  struct Case {
    const char* what;
    std::vector<std::pair<uint64_t, uint32_t>> rows;  // size, kind
    std::u16string text;
  };
  const Case cases[] = {
      {"three rows of size 0", {{0, 0}, {0, 0}, {0, 0}}, u"合計3個"},
      {"a leading parent entry", {{0, 15}, {0, 0}, {0, 0}, {0, 0}}, u"合計3個"},
      {"sizes", {{1024, 0}, {512, 0}}, u"合計2個(1.5 KB)"},
      {"sizes past 32 bits", {{uint64_t{3} << 32, 0}, {uint64_t{1} << 32, 0}}, u"合計2個(16 GB)"},
      {"only the parent entry", {{0, 15}}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<VdaObject> items;
    for (const auto& [size, kind] : c.rows) items.push_back(Item(u"row", size, kind));
    owner_.seen.clear();
    SetRows(items);
    EXPECT_EQ(browser_->TotalText(), Ansi(c.text));
    const std::vector<catalogtest::Seen> texts = owner_.Of(CATN_STATUSTEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].values[2], 1);  // the total's pane
    EXPECT_EQ(texts[0].text, Ansi(c.text));
  }
}

TEST_F(CatalogBrowserTest, TheSelectionTextCountsTheSelectedRows) {
  MakeBrowser(false, false);
  SetRows({Item(u"..", 0, 15), Item(u"a", 1024), Item(u"b", 512), Item(u"c")});
  EXPECT_EQ(browser_->SelectionText(), "");
  Select({2, 3});
  EXPECT_EQ(browser_->SelectionText(), Ansi(u"2個(512 B)選択"));
  SetState(2, 0, LVIS_SELECTED);
  EXPECT_EQ(browser_->SelectionText(), Ansi(u"1個選択"));
  // The parent entry in row 0 is not counted among the selection either.
  Select({0, 1});
  EXPECT_EQ(browser_->SelectionText(), Ansi(u"2個(1 KB)選択"));
}

TEST_F(CatalogBrowserTest, ColumnsOutsideTheReportViewChangeNothingAndAreFreed) {
  MakeBrowser(false, false);
  // The first column is the name's; the second, right-aligned, the size's.
  std::vector<VdaObject> descriptors;
  for (VdaCatalogColumn fields : {VdaCatalogColumn{60, 0, u"名前", 1, 1}, VdaCatalogColumn{40, 1, u"サイズ", 3, 0}}) {
    VdaObject column = nullptr;
    ASSERT_EQ(VdaCreateCatalogColumn(&fields, &column), 0);
    descriptors.push_back(Keep(column));
  }
  VdaObject columns = List(descriptors);
  VdaObject set = Keep([] {
    VdaObject made = nullptr;
    VdaCreateObject(1, kVdaTagBinary, 4, &made);
    return made;
  }());
  const int before = BwVdaOpenHandleCount();
  ASSERT_EQ(browser_->ViewMode(), 1);
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) { sink->SetColumns(0, set, columns, nullptr); });
  EXPECT_EQ(browser_->ColumnCount(), 0);
  EXPECT_EQ(browser_->ColumnKind(0), -1);
  EXPECT_EQ(BwVdaOpenHandleCount(), before);  // nothing kept
  // In report view the same report lays the columns out.
  SetViewMode(2);
  const int32_t order[] = {1, 0};
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) { sink->SetColumns(0, set, columns, order); });
  EXPECT_EQ(browser_->ColumnCount(), 2);
  EXPECT_EQ(browser_->ColumnKind(0), 1);
  EXPECT_EQ(browser_->ColumnKind(1), 3);
  char16_t heading[16] = {};
  LVCOLUMNW read{};
  read.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  read.pszText = heading;
  read.cchTextMax = 16;
  ASSERT_TRUE(SendMessageW(ListWindow(), LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(std::u16string(heading), u"サイズ");
  EXPECT_EQ(read.fmt & 0xF, 1);
  EXPECT_EQ(read.cx, browser_->DialogToPixels(SIZE{40, 0}).cx);
  EXPECT_GT(read.cx, 0);
  // The order the source gave, where the list takes extended styles.
  if (list_->ExtendedStyles()) {
    int shown[2] = {};
    SendMessageW(ListWindow(), LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 0);
  }
}

TEST_F(CatalogBrowserTest, DestroyingTheControllerHandlesEveryQueuedBlockFirst) {
  MakeBrowser(false, false);
  VdaObject items = List({Item(u"a"), Item(u"b")});
  const int before = BwVdaOpenHandleCount();
  // Reports the controller has not handled yet.
  ASSERT_TRUE(BwVdaCatalogReport(browser_->Source(), [items](ICatalogSink* sink, ICatalogEventSink*) {
    sink->SetItems(1, 0, items, nullptr);
    VdaCatalogStatus fields{4, 0, 0, u"空き 3 KB", 0};
    VdaObject status = nullptr;
    VdaCreateCatalogStatus(&fields, &status);
    sink->OnStatus(0, status);
    VdaFreeObject(status);
  }));
  EXPECT_GT(BwVdaOpenHandleCount(), before);  // the blocks hold references
  owner_.seen.clear();
  // The list's reference is the last: releasing it ends the controller
  // while the list is still attached, so the drain's work can be seen.
  CCatalogBrowser* browser = browser_;
  browser_ = nullptr;
  list_->SetController(nullptr);
  EXPECT_EQ(browser->Release(), 0);
  EXPECT_EQ(RowCount(), 2);  // the items were handled before the window went
  const std::vector<catalogtest::Seen> texts = owner_.Of(CATN_STATUSTEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, Ansi(u"合計2個"));
  EXPECT_EQ(texts[1].values[2], 2);
  EXPECT_EQ(texts[1].text, Ansi(u"空き 3 KB"));
  EXPECT_EQ(BwVdaOpenHandleCount(), before);
  Pump();  // nothing is left for the window that went
}

TEST_F(CatalogBrowserTest, UpdatingTheRowAfterTheLastAppendsOne) {
  MakeBrowser(false, false);
  SetRows({Item(u"a"), Item(u"b"), Item(u"c")});
  VdaObject added = Item(u"d", 2048);
  Feed([added](ICatalogSink* sink, ICatalogEventSink*) { sink->UpdateItem(0, 3, added); });
  EXPECT_EQ(RowCount(), 4);
  EXPECT_EQ(browser_->ItemCount(), 4);
  EXPECT_EQ(browser_->ItemObject(3), added);
  EXPECT_EQ(browser_->TotalText(), Ansi(u"合計4個(2 KB)"));
  // A row further on is not there to update: nothing changes.
  VdaObject far = Item(u"far");
  Feed([far](ICatalogSink* sink, ICatalogEventSink*) { sink->UpdateItem(0, 9, far); });
  EXPECT_EQ(RowCount(), 4);
  // An update in place gives the old item back.
  VdaObject replaced = Item(u"b2");
  Feed([replaced](ICatalogSink* sink, ICatalogEventSink*) { sink->UpdateItem(1, 1, replaced); });
  EXPECT_EQ(browser_->ItemObject(1), replaced);
  EXPECT_EQ(browser_->ItemCount(), 4);
}

// A size the source learns late comes as an update of a row that is
// already listed: the total text follows it.
TEST_F(CatalogBrowserTest, ALateSizeForAListedRowUpdatesTheTotalText) {
  MakeBrowser(false, false);
  SetRows({Item(u"a"), Item(u"b"), Item(u"c")});
  owner_.seen.clear();
  VdaObject sized = Item(u"b", 2048);
  Feed([sized](ICatalogSink* sink, ICatalogEventSink*) { sink->UpdateItem(0, 1, sized); });
  EXPECT_EQ(RowCount(), 3);
  EXPECT_EQ(browser_->ItemObject(1), sized);
  const std::vector<catalogtest::Seen> texts = owner_.Of(CATN_STATUSTEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].values[2], 1);
  EXPECT_EQ(texts[0].text, Ansi(u"合計3個(2 KB)"));
  // An update in the other mode leaves the total text alone.
  owner_.seen.clear();
  VdaObject again = Item(u"b", 4096);
  Feed([again](ICatalogSink* sink, ICatalogEventSink*) { sink->UpdateItem(1, 1, again); });
  EXPECT_EQ(browser_->ItemObject(1), again);
  EXPECT_TRUE(owner_.Of(CATN_STATUSTEXT).empty());
}

TEST_F(CatalogBrowserTest, DeletingANodesOnlyChildCollapsesItAndMovesTheCaretToIt) {
  MakeBrowser(true, false);
  RootAndChild();
  auto rootItem = static_cast<HTREEITEM>(browser_->Node(0)->handle);
  auto childItem = static_cast<HTREEITEM>(browser_->Node(1)->handle);
  ASSERT_NE(rootItem, nullptr);
  ASSERT_NE(childItem, nullptr);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            childItem);
  EXPECT_TRUE(Expanded(rootItem));
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->DeleteNode(0, 1); });
  EXPECT_EQ(browser_->NodeObject(1), nullptr);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            rootItem);
  EXPECT_FALSE(Expanded(rootItem));
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 1);
}

// Nodes the source inserts together go first under their parent, in their
// order, each with its images, its overlay, its children (unknown shows as
// one) and its index; each node keeps the handle of its tree item.
TEST_F(CatalogBrowserTest, InsertedNodesGoFirstInOrderWithTheirImagesOverlayAndHandles) {
  MakeBrowser(true, false);
  VdaObject older = Node(0);
  struct Shape {
    int index, children, image, selectedImage;
    uint32_t overlay;
    int shownChildren;
  };
  const Shape shapes[] = {{1, -1, 4, 7, INDEXTOOVERLAYMASK(1), 1},
                          {2, 0, 5, 8, INDEXTOOVERLAYMASK(2), 0},
                          {3, 2, 6, 9, INDEXTOOVERLAYMASK(3) | TVIS_BOLD, 2}};
  std::vector<VdaObject> nodes;
  for (const Shape& s : shapes) {
    VdaCatalogNode fields{nullptr, s.index, s.children, s.image, s.selectedImage, s.overlay, 0,
                          u"n"};
    VdaObject node = nullptr;
    ASSERT_EQ(VdaCreateCatalogNode(&fields, &node), 0);
    nodes.push_back(Keep(node));
  }
  VdaObject list = List(nodes);
  Feed([older, list](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), older);
    sink->InsertNodes(0, -1, list);
  });
  EXPECT_EQ(browser_->NodeCount(), 4);
  auto next = [this](UINT code, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(TreeWindow(), TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  };
  std::vector<HTREEITEM> roots;
  for (HTREEITEM item = next(TVGN_ROOT, nullptr); item; item = next(TVGN_NEXT, item)) {
    roots.push_back(item);
  }
  ASSERT_EQ(roots.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    const Shape& s = shapes[i];
    SCOPED_TRACE(s.index);
    TVITEMW read{};
    read.mask = TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
    read.stateMask = 0xFFFF;
    read.hItem = roots[i];
    ASSERT_TRUE(SendMessageW(TreeWindow(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(read.lParam, s.index);
    EXPECT_EQ(read.iImage, s.image);
    EXPECT_EQ(read.iSelectedImage, s.selectedImage);
    EXPECT_EQ(read.cChildren, s.shownChildren);
    // Only the overlay is taken from the node's state.
    EXPECT_EQ(read.state & (TVIS_OVERLAYMASK | TVIS_BOLD), s.overlay & TVIS_OVERLAYMASK);
    EXPECT_EQ(static_cast<HTREEITEM>(browser_->Node(s.index)->handle), roots[i]);
  }
  EXPECT_EQ(static_cast<HTREEITEM>(browser_->Node(0)->handle), roots[3]);
}

// A node inserted at an index that holds one replaces it: the old tree item
// goes with its descendants, and the tree shows the node once.
TEST_F(CatalogBrowserTest, AnInsertedNodeAtAHeldIndexReplacesTheOldTreeItem) {
  MakeBrowser(true, false);
  RootAndChild();
  ASSERT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 2);
  VdaObject again = Node(0, 0, 0, u"again");
  VdaObject list = List({again});
  Feed([list](ICatalogSink* sink, ICatalogEventSink*) { sink->InsertNodes(0, -1, list); });
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(browser_->NodeObject(0), again);
  EXPECT_EQ(browser_->NodeObject(1), nullptr);
  auto root = reinterpret_cast<HTREEITEM>(
      SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
  EXPECT_EQ(static_cast<HTREEITEM>(browser_->Node(0)->handle), root);
  TVITEMW read{};
  read.mask = TVIF_PARAM;
  read.hItem = root;
  ASSERT_TRUE(SendMessageW(TreeWindow(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.lParam, 0);
  // A node inserted under itself takes its own parent away: it is not
  // inserted, and its block goes.
  VdaObject underItself = List({Node(0, 0, 0, u"under itself")});
  Feed([underItself](ICatalogSink* sink, ICatalogEventSink*) {
    sink->InsertNodes(0, 0, underItself);
  });
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(browser_->NodeObject(0), nullptr);
}

TEST_F(CatalogBrowserTest, SelectingTheSelectedNodeAgainOnlyMakesItVisible) {
  MakeBrowser(true, false);
  // More folders than the tree shows; the source selects the last.
  constexpr int kNodes = 40;
  std::vector<VdaObject> nodes;
  for (int index = 0; index < kNodes; ++index) nodes.push_back(Node(index));
  Feed([&nodes](ICatalogSink* sink, ICatalogEventSink*) {
    for (VdaObject node : nodes) sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), node);
    sink->SelectNode(0, kNodes - 1);
  });
  auto first = static_cast<HTREEITEM>(browser_->Node(0)->handle);
  auto last = static_cast<HTREEITEM>(browser_->Node(kNodes - 1)->handle);
  auto firstVisible = [this] {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  };
  ASSERT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            last);
  ASSERT_NE(firstVisible(), first);
  // The first selection tells the owner the view mode once.
  std::vector<catalogtest::Seen> modes = owner_.Of(CATN_VIEWMODE);
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.back().values[2], browser_->ViewMode());
  EXPECT_EQ(modes.back().values[4], 0x20);
  // The user scrolls back to the top; the caret stays.
  SendMessageW(TreeWindow(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(first));
  ASSERT_EQ(firstVisible(), first);
  owner_.seen.clear();
  owner_.selectionChanges = 0;
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->SelectNode(0, kNodes - 1); });
  // Not selected again, but shown again.
  EXPECT_EQ(owner_.selectionChanges, 0);
  EXPECT_NE(firstVisible(), first);
  EXPECT_TRUE(owner_.Of(CATN_VIEWMODE).empty());
  EXPECT_FALSE(tree_->ProgramMark());
  // Another node is selected.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->SelectNode(0, 0); });
  EXPECT_EQ(owner_.selectionChanges, 1);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            first);
}

// Blocks that name rows or nodes beyond the arrays, null objects and counts
// beyond their arrays are ignored: the state stays, the block and its
// references go, and (under ASan) nothing is read past them.
TEST_F(CatalogBrowserTest, BlocksNamingWhatIsNotThereAreIgnoredAndFreed) {
  MakeBrowser(true, false);
  SetRows({Item(u"a"), Item(u"b")});
  VdaObject root = Node(0, 0);
  Feed([root](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), root);
  });
  const int objects = BwVdaOpenHandleCount();
  HWND window = browser_->m_hWnd;
  VdaObject stray = Item(u"stray");
  VdaObject strayNode = Node(5);
  auto hold = [](VdaObject object) {
    VdaAddObjectReference(object);
    return object;
  };
  // Result handles the block names beyond what it holds.
  VdaHandle handles[2] = {kVdaNoHandle, kVdaNoHandle};
  VdaObject path = nullptr;
  VdaObjectFromText(u"C:\\x.drw", 1, 0, &path);
  const int32_t length = 8;
  ASSERT_EQ(VdaOpenByName(0, path, &handles[0], &length), 0);
  VdaFreeObject(path);
  const int withHandle = BwVdaOpenHandleCount();
  struct Post {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Post posts[] = {
      {"items null", CATM_SETITEMS, 1,
       reinterpret_cast<LPARAM>(new CatalogItemsBlock{nullptr, 0, {0, 0}, nullptr})},
      {"items from a negative row", CATM_SETITEMS, 0,
       reinterpret_cast<LPARAM>(new CatalogItemsBlock{hold(List({stray})), -4, {0, 0}, nullptr})},
      {"update far beyond", CATM_UPDATEITEM, 0,
       reinterpret_cast<LPARAM>(new CatalogUpdateBlock{hold(stray), 40})},
      {"update a negative row", CATM_UPDATEITEM, 1,
       reinterpret_cast<LPARAM>(new CatalogUpdateBlock{hold(stray), -1})},
      {"update null", CATM_UPDATEITEM, 0, reinterpret_cast<LPARAM>(new CatalogUpdateBlock{nullptr, 0})},
      {"node under a parent beyond", CATM_TREENODE, 0,
       reinterpret_cast<LPARAM>(new CatalogNodeBlock{hold(strayNode), -1, 7, 0})},
      {"node updated beyond", CATM_TREENODE, 1,
       reinterpret_cast<LPARAM>(new CatalogNodeBlock{hold(strayNode), -1, -1, 0})},
      {"node of an item's tag", CATM_TREENODE, 0,
       reinterpret_cast<LPARAM>(new CatalogNodeBlock{hold(stray), -1, -1, 0})},
      {"nodes under a parent beyond", CATM_INSERTNODES, 0,
       reinterpret_cast<LPARAM>(new CatalogNodesBlock{hold(List({strayNode})), 9})},
      {"delete a row beyond", CATM_DELETEITEM, 0, 7},
      {"delete a node beyond", CATM_DELETENODE, 0, 7},
      {"select a node beyond", CATM_SELECTNODE, 0, 9},
      {"expand a node beyond", CATM_EXPANDNODE, 0, -3},
      {"select a row beyond", CATM_SELECTITEM, 12, 0},
      {"status null", CATM_STATUS, 0, 0},
      {"status of another tag", CATM_STATUS, 0, reinterpret_cast<LPARAM>(hold(stray))},
      {"location null", CATM_SETLOCATION, 0, 0},
      {"columns naming more than they hold", CATM_SETCOLUMNS, 0,
       reinterpret_cast<LPARAM>(new CatalogColumnsBlock{nullptr, nullptr, 5, {}})},
      {"handles counted beyond the array", CATM_RESULTHANDLES, 0,
       reinterpret_cast<LPARAM>(new CatalogHandlesBlock{{handles[0], handles[1]}, 5})},
      {"event null", CATM_EVENT, 14, reinterpret_cast<LPARAM>(new CatalogEventBlock{nullptr, 1})},
      {"navigate null", CATM_NAVIGATE, 0, 0},
      {"message null", CATM_MESSAGE, 0, 0},
  };
  EXPECT_GT(withHandle, 0);
  owner_.seen.clear();
  for (const Post& post : posts) {
    SCOPED_TRACE(post.what);
    ASSERT_TRUE(PostMessageW(window, post.message, post.wParam, post.lParam));
    Pump();
    EXPECT_EQ(browser_->ItemCount(), 2);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(browser_->NodeCount(), 1);
    EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 1);
  }
  // The handle went with its block; no result went out.
  EXPECT_EQ(VdaCloseFile(handles[0]), kVdaErrBadHandle);
  EXPECT_TRUE(owner_.Of(CATN_RESULT).empty());
  // Only the test's own objects are left: every block gave its references back.
  EXPECT_EQ(BwVdaOpenHandleCount(), objects + 2 /* stray, strayNode */ + 2 /* the two lists */);
}

TEST_F(CatalogBrowserTest, ResultHandlesGoToTheOwnerAndAreClosedAfterwards) {
  MakeBrowser(false, false);
  VdaHandle handles[2] = {kVdaNoHandle, kVdaNoHandle};
  VdaObject path = nullptr;
  VdaObjectFromText(u"C:\\r.drw", 1, 0, &path);
  const int32_t length = 8;
  ASSERT_EQ(VdaOpenByName(0, path, &handles[0], &length), 0);
  VdaFreeObject(path);
  VdaHandle given[2] = {handles[0], kVdaNoHandle};
  Feed([&given](ICatalogSink* sink, ICatalogEventSink*) { sink->ResultHandles(13, given, 2); });
  // The sink took the handles from the caller's array.
  EXPECT_EQ(given[0], kVdaNoHandle);
  const std::vector<catalogtest::Seen> results = owner_.Of(CATN_RESULT);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].values[1], 2);
  EXPECT_EQ(results[0].values[2], 13);
  EXPECT_EQ(VdaCloseFile(handles[0]), kVdaErrBadHandle);  // closed by the controller
}

// Result codes 3 to 6 go from the list to its parent as -9995 {handles,
// count}; the handles are closed afterwards all the same.
TEST_F(CatalogBrowserTest, ResultCodesThreeToSixGoThroughTheList) {
  MakeBrowser(false, false);
  for (WPARAM code : {3, 4, 5, 6}) {
    SCOPED_TRACE(code);
    VdaHandle handle = kVdaNoHandle;
    VdaObject path = nullptr;
    VdaObjectFromText(u"C:\\r.drw", 1, 0, &path);
    const int32_t length = 8;
    ASSERT_EQ(VdaOpenByName(0, path, &handle, &length), 0);
    VdaFreeObject(path);
    VdaHandle given[3] = {handle, kVdaNoHandle, kVdaNoHandle};
    owner_.seen.clear();
    Feed([&given, code](ICatalogSink* sink, ICatalogEventSink*) {
      sink->ResultHandles(code, given, 3);
    });
    const std::vector<catalogtest::Seen> results = owner_.Of(CATN_LISTRESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].values[0], 0);
    EXPECT_EQ(results[0].values[1], 3);
    EXPECT_TRUE(owner_.Of(CATN_RESULT).empty());
    EXPECT_EQ(VdaCloseFile(handle), kVdaErrBadHandle);
  }
}

// The focused parent entry previews nothing: the list tells its parent of
// one result that is no handle.
TEST_F(CatalogBrowserTest, PreviewingTheParentEntryReportsNoHandle) {
  // The clock stands still: the focus change's own timer does not run.
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  MakeBrowser(false, false);
  browser_->SetPreviewSwitch(1);
  SetRows({Item(u"..", 0, kCatalogKindParent), Item(u"a")});
  Focus(0);
  Pump();
  owner_.seen.clear();
  const size_t commands = CallsOf(19).size();
  browser_->Preview();
  Pump();
  const std::vector<catalogtest::Seen> results = owner_.Of(CATN_LISTRESULT);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_NE(results[0].values[0], 0);
  EXPECT_EQ(*reinterpret_cast<const VdaHandle*>(results[0].values[0]), kVdaNoHandle);
  EXPECT_EQ(results[0].values[1], 1);
  EXPECT_EQ(CallsOf(19).size(), commands);
}

// Status reports: idle, progress then its end, and a relayout that places
// the small-icon rows from the first deleted one on again, once.
TEST_F(CatalogBrowserTest, StatusReportsIdleProgressAndRelayout) {
  MakeBrowser(false, false);
  auto status = [this](uint32_t flags, int value1, int value2) {
    VdaCatalogStatus fields{flags, value1, value2, nullptr, 0};
    VdaObject object = nullptr;
    EXPECT_EQ(VdaCreateCatalogStatus(&fields, &object), 0);
    Keep(object);
    Feed([object](ICatalogSink* sink, ICatalogEventSink*) { sink->OnStatus(0, object); });
  };
  owner_.seen.clear();
  status(1, 0, 0);
  ASSERT_EQ(owner_.seen.size(), 1u);
  EXPECT_EQ(owner_.seen[0].code, CATN_IDLE);
  owner_.seen.clear();
  status(2, 0, 37);
  ASSERT_EQ(owner_.seen.size(), 2u);
  EXPECT_EQ(owner_.seen[0].code, CATN_PROGRESS);
  EXPECT_EQ(owner_.seen[0].values[3], 37);
  EXPECT_EQ(owner_.seen[1].code, CATN_PROGRESSDONE);
  EXPECT_EQ(owner_.seen[1].values[3], 0);

  // In report view the relayout redraws the list's header.
  SetViewMode(2);
  HWND header = GetWindow(ListWindow(), GW_CHILD);
  ASSERT_NE(header, nullptr);
  UpdateWindow(ListWindow());
  UpdateWindow(header);
  ASSERT_FALSE(GetUpdateRect(header, nullptr, FALSE));
  {
    // Handed to the controller's window directly: a pump would paint the
    // header again before it could be seen.
    VdaCatalogStatus fields{0x10, 0, 0, nullptr, 0};
    VdaObject relayout = nullptr;
    ASSERT_EQ(VdaCreateCatalogStatus(&fields, &relayout), 0);
    SendMessageW(browser_->m_hWnd, CATM_STATUS, 0, reinterpret_cast<LPARAM>(relayout));
  }
  EXPECT_TRUE(GetUpdateRect(header, nullptr, FALSE));

  SetRows({Item(u"a"), Item(u"b"), Item(u"c"), Item(u"d")});
  SetViewMode(3);
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->DeleteItem(0, 1); });
  ASSERT_EQ(RowCount(), 3);
  auto move = [this](int row, int x, int y) {
    SendMessageW(ListWindow(), LVM_SETITEMPOSITION, static_cast<WPARAM>(row), MAKELPARAM(x, y));
  };
  auto at = [this](int row) {
    POINT point{};
    SendMessageW(ListWindow(), LVM_GETITEMPOSITION, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&point));
    return std::pair<LONG, LONG>{point.x, point.y};
  };
  for (int row = 0; row < 3; ++row) move(row, 50, 100 + row);
  const int height = browser_->RowHeight();
  status(0x10, 0, 0);
  EXPECT_EQ(at(0), (std::pair<LONG, LONG>{50, 100}));  // before the deleted row: left alone
  EXPECT_EQ(at(1), (std::pair<LONG, LONG>{0, height}));
  EXPECT_EQ(at(2), (std::pair<LONG, LONG>{0, 2 * height}));
  // Done once: a second relayout finds no first row.
  move(2, 50, 102);
  status(0x10, 0, 0);
  EXPECT_EQ(at(2), (std::pair<LONG, LONG>{50, 102}));
}

// The row height follows the list's font, one more than its height and
// never below 17.
TEST_F(CatalogBrowserTest, TheRowHeightFollowsTheListsFont) {
  MakeBrowser(false, false);
  for (LONG fontHeight : {6L, 40L}) {
    SCOPED_TRACE(fontHeight);
    LOGFONTW description{};
    description.lfHeight = fontHeight;
    HFONT font = CreateFontIndirectW(&description);
    ASSERT_NE(font, nullptr);
    SendMessageW(ListWindow(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HDC dc = GetDC(ListWindow());
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    SelectObject(dc, old);
    ReleaseDC(ListWindow(), dc);
    const int expected = std::max<int>(metrics.tmHeight + 1, 17);
    EXPECT_EQ(browser_->RowHeight(), expected);
    if (fontHeight == 6) EXPECT_EQ(expected, 17);
    if (fontHeight == 40) EXPECT_GT(expected, 17);
    SendMessageW(ListWindow(), WM_SETFONT, 0, FALSE);
    DeleteObject(font);
  }
}

// Making the controller: the library's version is checked, the library
// started, then the source made with the caller's flags | 0x1100, its
// reserved value and its folder; the controller's window is a hidden
// child-style tool window (made under the desktop).
TEST_F(CatalogBrowserTest, CreatingTheControllerStartsTheLibraryThenTheSourceInAHiddenWindow) {
  BwVdaProbe().Reset();
  guard_.AtEnd([] { BwVdaProbe().Reset(); });
  browser_ = CCatalogBrowser::Create(0x4008, u"C:\\work", 7);
  ASSERT_NE(browser_, nullptr);
  std::vector<win::StandInCall> calls;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == "VdaGetVersion" || call.entry == "VdaInitialize" ||
        call.entry == "VdaCreateCatalog") {
      calls.push_back(call);
    }
  }
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].entry, "VdaGetVersion");
  EXPECT_EQ(calls[1].entry, "VdaInitialize");
  EXPECT_EQ(calls[2].entry, "VdaCreateCatalog");
  EXPECT_EQ(calls[2].args, (std::vector<int64_t>{0x4008 | 0x1100, 7, 1}));
  HWND window = browser_->m_hWnd;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(IsWindowVisible(window));
  // Nothing attached yet: one reference and its release end it.
  CCatalogBrowser* browser = std::exchange(browser_, nullptr);
  browser->AddRef();
  EXPECT_EQ(browser->Release(), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(CatalogBrowserTest, TheSourcesReportsArriveInTheOrderTheyWereMade) {
  MakeBrowser(false, false);
  std::vector<VdaObject> texts;
  for (int i = 0; i < 40; ++i) {
    VdaObject text = nullptr;
    VdaObjectFromText(win::Utf8ToWide(std::to_string(i)).c_str(), 1, 0, &text);
    texts.push_back(Keep(text));
  }
  owner_.seen.clear();
  Feed([&texts](ICatalogSink* sink, ICatalogEventSink*) {
    for (size_t i = 0; i < texts.size(); ++i) sink->Message(i, texts[i]);
  });
  const std::vector<catalogtest::Seen> messages = owner_.Of(CATN_MESSAGE);
  ASSERT_EQ(messages.size(), texts.size());
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].values[2], static_cast<LONG_PTR>(i));
    EXPECT_EQ(messages[i].wide, win::Utf8ToWide(std::to_string(i)));
  }
}

TEST_F(CatalogBrowserTest, TheSinkAnswersItsTwoInterfacesAndCountsFromTwoThreads) {
  auto* sink = new CCatalogSink(nullptr);
  EXPECT_EQ(sink->AddRef(), 1u);
  void* primary = nullptr;
  void* secondary = nullptr;
  void* unknown = nullptr;
  ASSERT_EQ(sink->QueryInterface(IID_ICatalogSink, &primary), S_OK);
  ASSERT_EQ(sink->QueryInterface(IID_ICatalogEventSink, &secondary), S_OK);
  ASSERT_EQ(sink->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, primary);
  EXPECT_EQ(primary, static_cast<ICatalogSink*>(sink));
  EXPECT_EQ(secondary, static_cast<ICatalogEventSink*>(sink));
  void* none = sink;
  EXPECT_EQ(sink->QueryInterface(IID_ICatalogSource, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(sink->References(), 4u);
  // Both threads count on the one object at once; no step may be lost.
  auto churn = [sink] {
    for (int i = 0; i < 200000; ++i) {
      sink->AddRef();
      static_cast<ICatalogEventSink*>(sink)->Release();
    }
  };
  std::thread other(churn);
  churn();
  other.join();
  EXPECT_EQ(sink->References(), 4u);
  // Without a window no window object is found; posts without a window
  // give their references back.
  LONG_PTR out = 7;
  EXPECT_EQ(sink->QueryWindowObject(1, 0, 0, 0, 0, 0, &out), static_cast<HRESULT>(0x800F0009u));
  EXPECT_EQ(out, 0);
  VdaObject item = Item(u"x");
  const int objects = BwVdaOpenHandleCount();
  EXPECT_EQ(sink->UpdateItem(0, 0, item), 0);
  EXPECT_EQ(sink->OnStatus(0, item), 0);
  EXPECT_EQ(BwVdaOpenHandleCount(), objects);
  for (int i = 0; i < 3; ++i) sink->Release();
  EXPECT_EQ(sink->Release(), 0u);
}

TEST_F(CatalogBrowserTest, TheOwnerGetsTheLibrarysWindowUntilTheControllerEnds) {
  MakeBrowser(false, false);
  HWND option = nullptr;
  VdaGetOption218(0, &option);
  EXPECT_EQ(option, owner_.m_hWnd);
  EXPECT_EQ(browser_->Owner(), &owner_);
  DropViews();
  VdaGetOption218(0, &option);
  EXPECT_EQ(option, optionBefore_);
}

TEST_F(CatalogBrowserTest, WithoutTheLibraryTheControllerHasNoSource) {
  guard_.AtEnd([] {
    BwVdaProbe().Reset();
    BwVdaSetVersion(kVdaVersion);
  });
  const int uses = VdaUseCount();
  const std::function<void()> breaks[] = {
      [] { BwVdaProbe().PlanFailure("VdaInitialize", -1); },
      [] { BwVdaSetVersion(2); },
      [] { BwVdaProbe().PlanFailure("VdaCreateCatalog", kVdaErrNotFound); },
  };
  for (const auto& breakLibrary : breaks) {
    breakLibrary();
    browser_ = CCatalogBrowser::Create(0x4008, nullptr, 0);
    ASSERT_NE(browser_, nullptr);
    EXPECT_EQ(browser_->Source(), nullptr);
    EXPECT_EQ(browser_->CommandState(), 0xFFFFFFFFu);
    EXPECT_FALSE(browser_->GoUp());
    browser_->AddRef();
    EXPECT_EQ(browser_->Release(), 0);
    browser_ = nullptr;
    BwVdaProbe().Reset();
    BwVdaSetVersion(kVdaVersion);
    EXPECT_EQ(VdaUseCount(), uses);  // every use of the library was ended
  }
}

TEST_F(CatalogBrowserTest, NavigationTellsTheOwnerFirstAndHandsItsObjectToTheSource) {
  MakeBrowser(false, false);
  owner_.filterText = u"*.drw";
  ASSERT_TRUE(browser_->NavigatePath("C:\\\x90\x7d"));  // "図" in the code page
  const std::vector<catalogtest::Seen> before = owner_.Of(CATN_BEFOREOPEN);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].values[1], 1);
  ASSERT_EQ(CallsOf(8).size(), 1u);
  EXPECT_EQ(CallsOf(8)[0].text, u"*.drw");
  ASSERT_EQ(CallsOf(6).size(), 1u);
  EXPECT_EQ(CallsOf(6)[0].args[0], kCatalogGoToPath);
  EXPECT_EQ(CallsOf(6)[0].text, u"C:\\図");
  EXPECT_TRUE(browser_->GoUp());
  EXPECT_EQ(CallsOf(6).back().args[0], kCatalogGoUp);
  BwVdaCatalogFail(6);
  EXPECT_FALSE(browser_->NavigateObject(nullptr));
  EXPECT_EQ(CallsOf(6).back().args[0], kCatalogGoToObject);
  Settle();
}

TEST_F(CatalogBrowserTest, ViewModesSetTheListsTypeAndTellTheOwner) {
  MakeBrowser(false, false);
  struct Case {
    LPARAM lParam;
    int type;
    LONG_PTR flags;  // as sent; -1: nothing sent
  };
  // Before the first node selection the flags 0x20 go out as 0x10.
  const Case cases[] = {{0x22, CCatalogListView::kReportType, 0x10},
                        {0x03, CCatalogListView::kSmallIconType, 0},
                        {0x44, CCatalogListView::kSmallIconType, 0x40},
                        {0x01, CCatalogListView::kListType, 0},
                        {0x07, CCatalogListView::kListType, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lParam);
    owner_.seen.clear();
    Feed([&c](ICatalogSink* sink, ICatalogEventSink*) { sink->SetViewMode(0, c.lParam); });
    EXPECT_EQ(list_->ViewType(), c.type);
    const std::vector<catalogtest::Seen> modes = owner_.Of(CATN_VIEWMODE);
    if (c.flags < 0) {
      EXPECT_TRUE(modes.empty());
      continue;
    }
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].values[2], c.lParam & 0xF);
    EXPECT_EQ(modes[0].values[4], c.flags);
    EXPECT_EQ(browser_->ViewMode(), c.lParam & 0xF);
  }
}

TEST_F(CatalogBrowserTest, TheLocationComboShowsTheSetLocationAndRefillsFromTheSource) {
  BwCatalogScript script;
  for (int level : {0, 1, 2}) {
    const std::u16string text = u"場所" + std::u16string(1, u'0' + level);
    VdaCatalogLocation fields{level, level, level + 10, 0, text.c_str()};
    VdaObject entry = nullptr;
    ASSERT_EQ(VdaCreateCatalogLocation(&fields, &entry), 0);
    script.locations.push_back(Keep(entry));
  }
  script.currentLocation = 2;
  BwVdaCatalogLoad(script);
  MakeBrowser(false, true);
  // The source's start reported the current location: one entry, selected.
  HWND combo = combo_->m_hWnd;
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  ASSERT_NE(combo_->Entry(0), nullptr);
  EXPECT_EQ(combo_->Entry(0)->level, 2);
  EXPECT_EQ(std::string(combo_->Entry(0)->text), Ansi(u"場所2"));
  EXPECT_FALSE(browser_->HoldsLocations());
  combo_->Clear();
  browser_->RefillLocations();
  EXPECT_TRUE(browser_->HoldsLocations());
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(browser_->CurrentLocation(), 2);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  // Choosing another entry navigates to it; the source's own current one
  // does not.
  browser_->SelectLocation(1);
  ASSERT_EQ(CallsOf(6).size(), 1u);
  EXPECT_EQ(CallsOf(6)[0].args[0], kCatalogGoToEntry);
  EXPECT_EQ(CallsOf(6)[0].objects, std::vector<VdaObject>{script.locations[1]});
  EXPECT_EQ(browser_->CurrentLocation(), 1);
  browser_->SelectLocation(2);
  EXPECT_EQ(CallsOf(6).size(), 1u);
  Settle();
  browser_->ReleaseLocations();
  EXPECT_FALSE(browser_->HoldsLocations());
}

TEST_F(CatalogBrowserTest, TheSourcesImageListGoesToBothViewsAndStaysTheSources) {
  MakeBrowser(true, false);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 4, 4);
  ASSERT_NE(images, nullptr);
  Feed([images](ICatalogSink* sink, ICatalogEventSink*) { sink->SetImageList(0, images, 0); });
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(ListWindow(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
            images);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(TreeWindow(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
            images);
  // A second list does not replace the one the holder has.
  HIMAGELIST other = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  Feed([other](ICatalogSink* sink, ICatalogEventSink*) { sink->SetImageList(0, other, 0); });
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(ListWindow(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
            images);
  DropViews();
  // The controller went without destroying the source's list.
  EXPECT_EQ(ImageList_GetImageCount(images), 0);
  EXPECT_TRUE(ImageList_Destroy(images));
  EXPECT_TRUE(ImageList_Destroy(other));
}

}  // namespace

// Rows and node indexes so far on that the arrays' byte sizes would pass
// 32 bits are refused: nothing is written past the arrays, what was there
// stays, and the blocks' references go back.
TEST_F(CatalogBrowserTest, IndexesTooLargeForTheArraysAreRefused) {
  MakeBrowser(true, false);
  SetRows({Item(u"a"), Item(u"b"), Item(u"c")});
  VdaObject root = Node(0);
  VdaObject far = Node(0x20000000);
  Feed([root, far](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), root);
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), far);
  });
  EXPECT_EQ(browser_->NodeCount(), 1);
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 1);
  VdaObject beyond = List({Item(u"beyond")});
  Feed([beyond](ICatalogSink* sink, ICatalogEventSink*) { sink->SetItems(0, 0x1FFFFFFF, beyond, nullptr); });
  EXPECT_EQ(browser_->ItemCount(), 3);
  EXPECT_EQ(RowCount(), 3);
  // An expected count too large for an array only hints: the first row
  // still arrives.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->ClearItems(0); });
  ASSERT_EQ(browser_->ItemCount(), 0);
  VdaObject first = Item(u"first");
  Feed([first](ICatalogSink* sink, ICatalogEventSink*) {
    sink->SetExpectedCount(0, 0x20000000);
    sink->UpdateItem(0, 0, first);
  });
  EXPECT_EQ(browser_->ItemCount(), 1);
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(browser_->ItemObject(0), first);
}

// A block whose items are not a list leaves the rows as they are.
TEST_F(CatalogBrowserTest, ItemsThatAreNotAListAreIgnored) {
  MakeBrowser(false, false);
  SetRows({Item(u"a"), Item(u"b")});
  for (uint32_t tag : {kVdaTagBinary, kVdaTagText, kVdaTagCatalogItem}) {
    SCOPED_TRACE(tag);
    VdaObject other = nullptr;
    ASSERT_EQ(VdaCreateObject(1, tag, tag == kVdaTagCatalogItem ? sizeof(VdaCatalogItem) : 0, &other), 0);
    Keep(other);
    Feed([other](ICatalogSink* sink, ICatalogEventSink*) { sink->SetItems(1, 0, other, nullptr); });
    EXPECT_EQ(browser_->ItemCount(), 2);
    EXPECT_EQ(RowCount(), 2);
  }
}

// Items given from a row past the last land at that row; the rows before
// it are there, empty.
TEST_F(CatalogBrowserTest, ItemsFromARowPastTheLastLandAtThatRow) {
  MakeBrowser(false, false);
  VdaObject a = Item(u"a");
  VdaObject b = Item(u"b");
  VdaObject given = List({a, b});
  Feed([given](ICatalogSink* sink, ICatalogEventSink*) { sink->SetItems(0, 2, given, nullptr); });
  EXPECT_EQ(browser_->ItemCount(), 4);
  EXPECT_EQ(RowCount(), 4);
  EXPECT_EQ(browser_->ItemObject(0), nullptr);
  EXPECT_EQ(browser_->ItemObject(2), a);
  EXPECT_EQ(browser_->ItemObject(3), b);
  // Once more past the last of an array that is there.
  VdaObject c = Item(u"c");
  VdaObject more = List({c});
  Feed([more](ICatalogSink* sink, ICatalogEventSink*) { sink->SetItems(0, 6, more, nullptr); });
  EXPECT_EQ(browser_->ItemCount(), 7);
  EXPECT_EQ(RowCount(), 7);
  EXPECT_EQ(browser_->ItemObject(6), c);
}

// A deleted node takes its descendants and the selection's memory with it:
// a new node at its index is selected and navigated to like any other.
TEST_F(CatalogBrowserTest, ANodeAtTheIndexOfADeletedOneIsANewNode) {
  MakeBrowser(true, false);
  VdaObject root = Node(0, 2);
  VdaObject four = Node(4);
  VdaObject five = Node(5, 1);
  VdaObject six = Node(6);
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), root);
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), four);
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), five);
    sink->TreeNode(0, 5, reinterpret_cast<LONG_PTR>(TVI_LAST), six);
    sink->SelectNode(0, 5);
  });
  ASSERT_NE(browser_->Node(6), nullptr);
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->DeleteNode(0, 5); });
  EXPECT_EQ(browser_->NodeObject(5), nullptr);
  EXPECT_EQ(browser_->NodeObject(6), nullptr);
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 2);
  VdaObject again = Node(5);
  Feed([again](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), again);
    sink->SelectNode(0, 5);
  });
  auto handle = static_cast<HTREEITEM>(browser_->Node(5)->handle);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            handle);
  // Deleted again, made again and chosen by the user: it is navigated to.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->DeleteNode(0, 5); });
  Settle();
  BwVdaCatalogReset();
  VdaObject third = Node(5);
  Feed([third](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), third);
  });
  browser_->SelectNode(5);
  ASSERT_EQ(CallsOf(6).size(), 1u);
  EXPECT_EQ(CallsOf(6)[0].objects, std::vector<VdaObject>{third});
  Settle();
}

// A location the source did not go to is not the current one.
TEST_F(CatalogBrowserTest, ALocationNotReachedStaysUnchosen) {
  BwCatalogScript script;
  for (int level : {0, 1, 2}) {
    VdaCatalogLocation fields{level, level, level + 10, 0, u"place"};
    VdaObject entry = nullptr;
    ASSERT_EQ(VdaCreateCatalogLocation(&fields, &entry), 0);
    script.locations.push_back(Keep(entry));
  }
  script.currentLocation = 0;
  BwVdaCatalogLoad(script);
  MakeBrowser(false, true);
  browser_->RefillLocations();
  ASSERT_EQ(browser_->CurrentLocation(), 0);
  BwVdaCatalogFail(12);
  browser_->SelectLocation(2);
  EXPECT_EQ(browser_->CurrentLocation(), 0);
  BwVdaCatalogReset();
  BwVdaCatalogFail(6);
  browser_->SelectLocation(2);
  EXPECT_EQ(browser_->CurrentLocation(), 0);
  BwVdaCatalogReset();
  browser_->SelectLocation(7);
  EXPECT_EQ(browser_->CurrentLocation(), 0);
  browser_->SelectLocation(2);
  ASSERT_EQ(CallsOf(6).size(), 1u);
  EXPECT_EQ(CallsOf(6)[0].objects, std::vector<VdaObject>{script.locations[2]});
  EXPECT_EQ(browser_->CurrentLocation(), 2);
  Settle();
}

// Row states come only in a binary object; anything else leaves the rows'
// states as they are.
TEST_F(CatalogBrowserTest, RowStatesOnlyComeAsBinaryWords) {
  MakeBrowser(false, false);
  VdaObject items = List({Item(u"a"), Item(u"b"), Item(u"c")});
  // A list whose count word reads as "focused and selected".
  VdaObject notStates = List({Item(u"x"), Item(u"y"), Item(u"z")});
  Feed([items, notStates](ICatalogSink* sink, ICatalogEventSink*) {
    sink->SetItems(1, 0, items, notStates);
  });
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
  VdaObject states = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagBinary, 3 * sizeof(uint32_t), &states), 0);
  Keep(states);
  const uint32_t words[3] = {0, LVIS_SELECTED, 0};
  std::memcpy(states, words, sizeof words);
  Feed([items, states](ICatalogSink* sink, ICatalogEventSink*) { sink->SetItems(1, 0, items, states); });
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED);
}

// A node inserted at an index that holds one replaces it: one tree item
// per index, showing the new node.
TEST_F(CatalogBrowserTest, ANodeInsertedAtATakenIndexReplacesTheOldOne) {
  MakeBrowser(true, false);
  VdaObject root = Node(0, 1);
  VdaObject old = Node(1, 1, 0, u"old");
  VdaObject oldChild = Node(2, 0, 0, u"old child");
  VdaObject fresh = Node(1, 0, 0, u"new");
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), root);
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), old);
    sink->TreeNode(0, 1, reinterpret_cast<LONG_PTR>(TVI_LAST), oldChild);
    sink->TreeNode(0, 0, reinterpret_cast<LONG_PTR>(TVI_LAST), fresh);
  });
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(browser_->NodeObject(1), fresh);
  EXPECT_EQ(browser_->NodeObject(2), nullptr);
  auto rootItem = static_cast<HTREEITEM>(browser_->Node(0)->handle);
  auto child = reinterpret_cast<HTREEITEM>(
      SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(rootItem)));
  EXPECT_EQ(child, static_cast<HTREEITEM>(browser_->Node(1)->handle));
  EXPECT_EQ(SendMessageW(TreeWindow(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(child)), 0);
}

// Memory running out while the sink copies the columns on the source's
// thread loses that report only: nothing is posted, nothing is kept.
TEST_F(CatalogBrowserTest, ColumnsThatFindNoMemoryAreDropped) {
  MakeBrowser(false, false);
  SetViewMode(2);
  std::vector<VdaObject> descriptors;
  for (int j = 0; j < 64; ++j) {
    VdaCatalogColumn fields{10, 0, u"列", 1, j};
    VdaObject column = nullptr;
    ASSERT_EQ(VdaCreateCatalogColumn(&fields, &column), 0);
    descriptors.push_back(Keep(column));
  }
  VdaObject columns = List(descriptors);
  VdaObject set = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagBinary, 4, &set), 0);
  Keep(set);
  const int before = BwVdaOpenHandleCount();
  // The entries' copy (64 pointers), then the descriptors (64 records).
  for (size_t fromBytes : {size_t{64 * sizeof(VdaObject)}, size_t{64 * sizeof(CatalogColumnRecord)}}) {
    SCOPED_TRACE(fromBytes);
    ASSERT_TRUE(BwVdaCatalogReport(browser_->Source(), [&](ICatalogSink* sink, ICatalogEventSink*) {
      FailingAllocations failing(fromBytes);
      sink->SetColumns(0, set, columns, nullptr);
    }));
    Pump();
    EXPECT_EQ(browser_->ColumnCount(), 0);
    EXPECT_EQ(BwVdaOpenHandleCount(), before);
  }
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) { sink->SetColumns(0, set, columns, nullptr); });
  EXPECT_EQ(browser_->ColumnCount(), 64);
}

namespace {

// The rows the list shows selected.
std::vector<int> SelectedListRows(HWND list) {
  std::vector<int> rows;
  int row = -1;
  while ((row = static_cast<int>(
              SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0) {
    rows.push_back(row);
  }
  return rows;
}

// The item a path names is selected by its name, in any letters: at once
// when the list holds it, else when a listing brings it; a navigation asked
// for in between drops the wish.
TEST_F(CatalogBrowserTest, SelectExistingSelectsTheNamedRowNowOrWhenItIsListed) {
  MakeBrowser(false, false);
  SetRows({Item(u"a"), Item(u"Plan.bdd"), Item(u"c")});
  browser_->SelectExisting(u"C:\\docs\\PLAN.BDD");
  EXPECT_EQ(SelectedListRows(ListWindow()), std::vector<int>{1});
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);

  browser_->SelectExisting(u"C:\\docs\\later.txt");
  SetRows({Item(u"x")});
  EXPECT_TRUE(SelectedListRows(ListWindow()).empty());
  SetRows({Item(u"x"), Item(u"y"), Item(u"later.txt")});
  EXPECT_EQ(SelectedListRows(ListWindow()), std::vector<int>{2});

  browser_->SelectExisting(u"C:\\docs\\gone.txt");
  ASSERT_TRUE(browser_->NavigatePath("C:\\other"));
  Settle();
  SetRows({Item(u"gone.txt")});
  EXPECT_TRUE(SelectedListRows(ListWindow()).empty());
}

}  // namespace
