#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "win/TreeView.h"
#include "win/Windows.h"

namespace {

// What the parent heard of one notice (the record lives only during it).
struct TreeNotice {
  UINT code;
  UINT action;
  HTREEITEM item;
  LPARAM data;
  bool hasText;
  std::u16string text;
  HWND edit;  // TVM_GETEDITCONTROL while the notice is told
};

class TreeViewTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    wintest::WindowTest::SetUp();
    parent_ = wintest::MakeTopLevel(0, 0, 200, 200);
    wintest::SetHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      if (hwnd != parent_ || message != WM_NOTIFY) return false;
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      *result = 0;
      if (header->code == TVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
        const std::u16string text = u"Asked";
        const size_t n = std::min<size_t>(text.size(), info->item.cchTextMax - 1);
        text.copy(info->item.pszText, n);
        info->item.pszText[n] = 0;
        return true;
      }
      TreeNotice heard{header->code, 0, nullptr, 0, false, {}, nullptr};
      if (header->code == TVN_BEGINLABELEDITW || header->code == TVN_ENDLABELEDITW) {
        const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
        heard.item = info->item.hItem;
        heard.data = info->item.lParam;
        heard.hasText = info->item.pszText != nullptr;
        if (heard.hasText) heard.text = info->item.pszText;
        heard.edit = reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0));
      } else {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        heard.action = change->action;
        heard.item = change->itemNew.hItem;
        heard.data = change->itemNew.lParam;
      }
      heard_.push_back(heard);
      if (header->code == refuse_) *result = TRUE;
      if (header->code == TVN_ENDLABELEDITW) *result = keepLabel_;
      return true;
    });
  }
  HWND MakeTree(DWORD style, int width = 120, int height = 80) {
    tree_ = CreateWindowExW(0, u"systreeview32", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, width,
                            height, parent_, nullptr, nullptr, nullptr);
    EXPECT_NE(tree_, nullptr);
    return tree_;
  }
  HTREEITEM Insert(HTREEITEM parent, const char16_t* text, LPARAM data, int children = -2) {
    std::u16string copy(text ? text : u"");
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | (children != -2 ? TVIF_CHILDREN : 0);
    insert.item.pszText = text ? copy.data() : LPSTR_TEXTCALLBACKW;
    insert.item.lParam = data;
    insert.item.cChildren = children;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  HTREEITEM Next(UINT code, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  }
  BOOL Select(UINT code, HTREEITEM item) {
    return static_cast<BOOL>(
        SendMessageW(tree_, TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  UINT State(HTREEITEM item) {
    TVITEMW query{};
    query.mask = TVIF_STATE;
    query.hItem = item;
    query.stateMask = 0xFFFF;
    SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return query.state;
  }
  bool Expanded(HTREEITEM item) { return (State(item) & TVIS_EXPANDED) != 0; }
  // The item's own text as TVM_GETITEMW gives it into a 16-unit buffer
  // (or the callback mark it answers instead).
  std::u16string StoredText(HTREEITEM item) {
    char16_t buffer[16] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = buffer;
    query.cchTextMax = 16;
    SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return query.pszText == LPSTR_TEXTCALLBACKW ? u"(callback)" : std::u16string(buffer);
  }
  RECT ItemRect(HTREEITEM item, BOOL textOnly, bool* shown = nullptr) {
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    const bool ok = SendMessageW(tree_, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r));
    if (shown) *shown = ok;
    return r;
  }
  HTREEITEM Hit(int x, int y, UINT* flags) {
    TVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(item, hit.hItem);
    *flags = hit.flags;
    return item;
  }
  int RowHeight() { return static_cast<int>(SendMessageW(tree_, TVM_GETITEMHEIGHT, 0, 0)); }
  // A press at the middle of an item's label.
  void Click(HTREEITEM item, UINT message = WM_LBUTTONDOWN) {
    const RECT r = ItemRect(item, TRUE);
    SendMessageW(tree_, message, MK_LBUTTON,
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    SendMessageW(tree_, WM_LBUTTONUP, 0,
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const TreeNotice& h : heard_) codes.push_back(h.code);
    return codes;
  }

  HWND parent_ = nullptr;
  HWND tree_ = nullptr;
  std::vector<TreeNotice> heard_;
  UINT refuse_ = 0;
  LRESULT keepLabel_ = TRUE;
};

TEST_F(TreeViewTest, ItemsFormATreeWithTextAndData) {
  MakeTree(0, 100, 80);
  HTREEITEM root = Insert(TVI_ROOT, u"C:", 10);
  HTREEITEM first = Insert(root, u"Documents", 11);
  HTREEITEM second = Insert(root, u"Pictures", 12);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Next(TVGN_ROOT), root);
  EXPECT_EQ(Next(TVGN_CHILD, root), first);
  EXPECT_EQ(Next(TVGN_NEXT, first), second);
  EXPECT_EQ(Next(TVGN_NEXT, second), nullptr);
  EXPECT_EQ(Next(TVGN_PREVIOUS, second), first);
  EXPECT_EQ(Next(TVGN_PREVIOUS, first), nullptr);
  EXPECT_EQ(Next(TVGN_PARENT, second), root);

  char16_t buffer[6] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_PARAM;
  item.hItem = second;
  item.pszText = buffer;
  item.cchTextMax = 6;
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 12);
  EXPECT_EQ(std::u16string(buffer), u"Pictu");

  // TVM_SETITEMW changes what its mask names only.
  std::u16string renamed = u"Photos";
  TVITEMW change{};
  change.mask = TVIF_TEXT | TVIF_STATE;
  change.hItem = second;
  change.pszText = renamed.data();
  change.state = TVIS_CUT | TVIS_BOLD;
  change.stateMask = TVIS_CUT;
  ASSERT_TRUE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(buffer), u"Photo");
  EXPECT_EQ(item.lParam, 12);
  EXPECT_EQ(State(second), TVIS_CUT);
}

// The caret and the drop highlight are two separate marks; deleting an
// item clears the marks it held and makes its handle unknown.
TEST_F(TreeViewTest, CaretAndDropHighlightAreKeptApart) {
  MakeTree(0, 100, 80);
  HTREEITEM root = Insert(TVI_ROOT, u"C:", 1);
  HTREEITEM child = Insert(root, u"Data", 2);
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
  EXPECT_TRUE(Select(TVGN_CARET, root));
  EXPECT_TRUE(Select(TVGN_DROPHILITE, child));
  EXPECT_EQ(Next(TVGN_CARET), root);
  EXPECT_EQ(Next(TVGN_DROPHILITE), child);
  EXPECT_EQ(State(child) & (TVIS_SELECTED | TVIS_DROPHILITED), TVIS_DROPHILITED);

  EXPECT_TRUE(Select(TVGN_DROPHILITE, nullptr));
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
  EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 0);
  TVITEMW item{};
  item.mask = TVIF_STATE;
  item.hItem = child;
  EXPECT_FALSE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(Select(TVGN_CARET, child));
}

// TVM_EXPAND changes the state without asking; an item whose child count
// says it has children expands before it has any, one without children
// or count does not.
TEST_F(TreeViewTest, ExpandingByMessageAsksNobody) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM unknown = Insert(TVI_ROOT, u"Net", 1, 1);
  HTREEITEM leaf = Insert(TVI_ROOT, u"Leaf", 2);
  HTREEITEM none = Insert(TVI_ROOT, u"None", 3, 0);
  Insert(none, u"Hidden", 4);
  EXPECT_TRUE(SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(unknown)));
  EXPECT_TRUE(Expanded(unknown));
  EXPECT_FALSE(SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(leaf)));
  EXPECT_FALSE(Expanded(leaf));
  // A count of 0 hides the children it has.
  EXPECT_FALSE(SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(none)));
  EXPECT_TRUE(SendMessageW(tree_, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(unknown)));
  EXPECT_FALSE(Expanded(unknown));
  EXPECT_TRUE(heard_.empty());
}

// The user's expansion: a click on the button, + and -, Left and Right and
// a double click ask the parent (TVN_ITEMEXPANDINGW), whose refusal keeps
// the item as it was, and tell it after (TVN_ITEMEXPANDEDW).
TEST_F(TreeViewTest, TheUsersExpansionAsksTheParentFirst) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM folder = Insert(TVI_ROOT, u"Folder", 7, 1);
  const int middle = RowHeight() / 2;
  UINT flags = 0;
  EXPECT_EQ(Hit(9, middle, &flags), folder);
  EXPECT_EQ(flags, TVHT_ONITEMBUTTON);

  refuse_ = TVN_ITEMEXPANDINGW;
  SendMessageW(tree_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, middle));
  EXPECT_FALSE(Expanded(folder));
  ASSERT_EQ(Codes(), std::vector<UINT>{TVN_ITEMEXPANDINGW});
  EXPECT_EQ(heard_[0].action, TVE_EXPAND);
  EXPECT_EQ(heard_[0].item, folder);
  EXPECT_EQ(heard_[0].data, 7);

  refuse_ = 0;
  heard_.clear();
  SendMessageW(tree_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, middle));
  EXPECT_TRUE(Expanded(folder));
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));

  // The keys act on the caret.
  Select(TVGN_CARET, folder);
  struct Case {
    WPARAM key;
    bool expandedAfter;
    UINT action;
  };
  for (const Case& c : {Case{VK_SUBTRACT, false, TVE_COLLAPSE}, Case{VK_ADD, true, TVE_EXPAND},
                        Case{VK_LEFT, false, TVE_COLLAPSE}, Case{VK_RIGHT, true, TVE_EXPAND}}) {
    heard_.clear();
    SendMessageW(tree_, WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(Expanded(folder), c.expandedAfter) << c.key;
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW})) << c.key;
    EXPECT_EQ(heard_[0].action, c.action);
  }
  heard_.clear();
  Click(folder, WM_LBUTTONDBLCLK);
  EXPECT_FALSE(Expanded(folder));
}

// Each way of moving the caret tells its cause; the parent may refuse.
// Left from a collapsed child goes to its parent, Right into the first
// child; collapsing over the caret moves it to the collapsed item.
TEST_F(TreeViewTest, SelectionChangesTellTheirCause) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM top = Insert(TVI_ROOT, u"Top", 1);
  HTREEITEM inner = Insert(top, u"Inner", 2);
  HTREEITEM after = Insert(TVI_ROOT, u"After", 3);
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));

  Select(TVGN_CARET, top);
  ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
  EXPECT_EQ(heard_[1].action, TVC_UNKNOWN);
  EXPECT_EQ(heard_[1].item, top);

  heard_.clear();
  Click(after);
  EXPECT_EQ(Next(TVGN_CARET), after);
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[1].action, TVC_BYMOUSE);

  heard_.clear();
  SendMessageW(tree_, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Next(TVGN_CARET), inner);
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[1].action, TVC_BYKEYBOARD);
  EXPECT_EQ(heard_[1].data, 2);
  SendMessageW(tree_, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Next(TVGN_CARET), top);
  SendMessageW(tree_, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Next(TVGN_CARET), inner);
  SendMessageW(tree_, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(Next(TVGN_CARET), after);
  SendMessageW(tree_, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(Next(TVGN_CARET), top);

  refuse_ = TVN_SELCHANGINGW;
  heard_.clear();
  SendMessageW(tree_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Next(TVGN_CARET), top);
  EXPECT_EQ(Codes(), std::vector<UINT>{TVN_SELCHANGINGW});

  refuse_ = 0;
  Select(TVGN_CARET, inner);
  heard_.clear();
  SendMessageW(tree_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(top));
  EXPECT_EQ(Next(TVGN_CARET), top);
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[1].action, TVC_UNKNOWN);
}

// Where a point lies on a row: indent, button, label, right of it; above,
// below, left and right of the client area; under the last row nowhere.
TEST_F(TreeViewTest, HitTestingNamesThePartOfTheRow) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT, 120, 80);
  HTREEITEM top = Insert(TVI_ROOT, u"Top", 1, 1);
  HTREEITEM inner = Insert(top, u"In", 2);
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
  const int h = RowHeight();
  const RECT label = ItemRect(inner, TRUE);
  const RECT row = ItemRect(inner, FALSE);
  // One level in, after the root's button step: 2 x 19.
  EXPECT_EQ(label.left, 38);
  EXPECT_EQ(label.top, h);
  EXPECT_EQ(row.left, 0);
  EXPECT_EQ(row.right, 120);
  struct Case {
    int x, y;
    HTREEITEM item;
    UINT flags;
  };
  for (const Case& c :
       {Case{5, h + 2, inner, TVHT_ONITEMINDENT},
        Case{25, h + 2, inner, TVHT_ONITEMINDENT},  // no children: no button
        Case{9, 2, top, TVHT_ONITEMBUTTON}, Case{label.left + 2, h + 2, inner, TVHT_ONITEMLABEL},
        Case{label.right + 2, h + 2, inner, TVHT_ONITEMRIGHT},
        Case{5, 2 * h + 2, nullptr, TVHT_NOWHERE}, Case{5, -1, nullptr, TVHT_ABOVE},
        Case{5, 80, nullptr, TVHT_BELOW}, Case{-1, 5, nullptr, TVHT_TOLEFT},
        Case{120, 5, nullptr, TVHT_TORIGHT}}) {
    UINT flags = 0;
    EXPECT_EQ(Hit(c.x, c.y, &flags), c.item) << c.x << "," << c.y;
    EXPECT_EQ(flags, c.flags) << c.x << "," << c.y;
  }
  // A collapsed parent hides the row.
  SendMessageW(tree_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(top));
  bool shown = true;
  ItemRect(inner, TRUE, &shown);
  EXPECT_FALSE(shown);
}

// The first visible row moves by TVGN_FIRSTVISIBLE, the scroll messages
// and TVM_ENSUREVISIBLE, never past showing the last row on the last line.
TEST_F(TreeViewTest, ScrollingKeepsTheLastPageFull) {
  MakeTree(0, 120, 0);
  const int h = RowHeight();
  SetWindowPos(tree_, nullptr, 0, 0, 120, 4 * h, SWP_NOMOVE | SWP_NOZORDER);
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 10; ++i) items.push_back(Insert(TVI_ROOT, u"Row", i));
  HTREEITEM hidden = Insert(items[9], u"Deep", 99);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETVISIBLECOUNT, 0, 0), 4);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[0]);
  EXPECT_TRUE(Select(TVGN_FIRSTVISIBLE, items[3]));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[3]);
  EXPECT_EQ(ItemRect(items[3], FALSE).top, 0);
  EXPECT_EQ(ItemRect(items[2], FALSE).top, -h);
  Select(TVGN_FIRSTVISIBLE, items[9]);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[6]);
  SendMessageW(tree_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[5]);
  SendMessageW(tree_, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[1]);
  SendMessageW(tree_, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[0]);
  // Making a hidden child visible expands its parent and scrolls to it.
  EXPECT_TRUE(SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hidden)));
  EXPECT_TRUE(Expanded(items[9]));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[7]);
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, items[9]), hidden);
  EXPECT_EQ(Next(TVGN_PREVIOUSVISIBLE, hidden), items[9]);
  EXPECT_TRUE(heard_.empty());
}

// A callback text is asked of the parent each time it is shown or read
// for an edit; TVM_GETITEMW answers the callback mark.
TEST_F(TreeViewTest, CallbackTextsComeFromTheParent) {
  MakeTree(0);
  HTREEITEM asked = Insert(TVI_ROOT, nullptr, 5);
  EXPECT_EQ(StoredText(asked), u"(callback)");
  HWND edit = reinterpret_cast<HWND>(
      SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(asked)));
  ASSERT_NE(edit, nullptr);
  char16_t shown[16] = {};
  GetWindowTextW(edit, shown, 16);
  EXPECT_EQ(std::u16string(shown), u"Asked");
}

// Label editing: the parent may refuse before the edit shows; Enter keeps
// the text (the parent's TRUE makes it the label), Escape cancels (a null
// text), TVM_ENDEDITLABELNOW does either.
TEST_F(TreeViewTest, LabelEditingAsksAndTellsTheParent) {
  MakeTree(TVS_EDITLABELS);
  HTREEITEM item = Insert(TVI_ROOT, u"Old", 3);
  auto edit = [&] {
    return reinterpret_cast<HWND>(
        SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
  };
  auto label = [&] { return StoredText(item); };
  refuse_ = TVN_BEGINLABELEDITW;
  EXPECT_EQ(edit(), nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
  ASSERT_EQ(Codes(), std::vector<UINT>{TVN_BEGINLABELEDITW});
  EXPECT_EQ(heard_[0].text, u"Old");

  refuse_ = 0;
  HWND first = edit();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0)), first);
  EXPECT_EQ(GetFocus(), first);
  SetWindowTextW(first, u"New");
  heard_.clear();
  SendMessageW(first, WM_CHAR, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindow(first));
  ASSERT_EQ(Codes(), std::vector<UINT>{TVN_ENDLABELEDITW});
  EXPECT_FALSE(heard_[0].hasText);
  EXPECT_EQ(heard_[0].edit, first);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
  EXPECT_EQ(label(), u"Old");

  HWND second = edit();
  SetWindowTextW(second, u"New");
  heard_.clear();
  SendMessageW(second, WM_CHAR, VK_RETURN, 0);
  EXPECT_FALSE(IsWindow(second));
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].text, u"New");
  EXPECT_EQ(heard_[0].data, 3);
  EXPECT_EQ(label(), u"New");

  // The parent's FALSE keeps the old label.
  keepLabel_ = FALSE;
  HWND third = edit();
  SetWindowTextW(third, u"Newer");
  EXPECT_TRUE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
  EXPECT_FALSE(IsWindow(third));
  EXPECT_EQ(label(), u"New");
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
}

// Moving the pointer with the left button held from a row further than the
// drag distance starts a drag, once; TVS_DISABLEDRAGDROP starts none.
TEST_F(TreeViewTest, PullingARowTellsTheStartOfADrag) {
  for (const DWORD style : {DWORD{0}, TVS_DISABLEDRAGDROP}) {
    SCOPED_TRACE(style);
    heard_.clear();
    MakeTree(style);
    HTREEITEM item = Insert(TVI_ROOT, u"Drag me", 8);
    const RECT r = ItemRect(item, TRUE);
    const int y = (r.top + r.bottom) / 2;
    SendMessageW(tree_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, y));
    SendMessageW(tree_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left + 3, y));
    const std::vector<UINT> early = Codes();
    EXPECT_EQ(std::count(early.begin(), early.end(), TVN_BEGINDRAGW), 0);
    SendMessageW(tree_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left + 30, y));
    SendMessageW(tree_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left + 40, y));
    const std::vector<UINT> codes = Codes();
    const auto drags = std::count(codes.begin(), codes.end(), TVN_BEGINDRAGW);
    EXPECT_EQ(drags, style ? 0 : 1);
    if (drags) EXPECT_EQ(heard_.back().item, item);
    DestroyWindow(tree_);
  }
}

// Painting: the focused caret's label in the highlight colour, the drop
// highlight taking it over, a collapsed item's button with a plus and an
// expanded one's with a minus.
TEST_F(TreeViewTest, PaintingShowsHighlightAndButtons) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM top = Insert(TVI_ROOT, u"Top", 1, 1);
  HTREEITEM other = Insert(TVI_ROOT, u"Other", 2);
  Select(TVGN_CARET, top);
  SetFocus(tree_);
  auto pixel = [&](int x, int y) {
    InvalidateRect(tree_, nullptr, TRUE);
    UpdateWindow(tree_);
    HDC dc = GetDC(tree_);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(tree_, dc);
    return c;
  };
  const RECT topLabel = ItemRect(top, TRUE);
  const RECT otherLabel = ItemRect(other, TRUE);
  EXPECT_EQ(pixel(topLabel.left + 1, topLabel.top + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(otherLabel.left + 1, otherLabel.top + 1), GetSysColor(COLOR_WINDOW));
  Select(TVGN_DROPHILITE, other);
  EXPECT_EQ(pixel(topLabel.left + 1, topLabel.top + 1), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(otherLabel.left + 1, otherLabel.top + 1), GetSysColor(COLOR_HIGHLIGHT));
  // The button's box is centred in the first step: its plus's upright
  // stroke shows above the middle while collapsed only.
  const int cy = (topLabel.top + topLabel.bottom) / 2;
  EXPECT_EQ(pixel(9, cy), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(pixel(9, cy - 2), GetSysColor(COLOR_WINDOWTEXT));
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
  EXPECT_EQ(pixel(9, cy), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(pixel(9, cy - 2), GetSysColor(COLOR_WINDOW));
}

// Images: an item's image beside its label (the caret's selected image),
// a cut item's blended half with the window colour.
TEST_F(TreeViewTest, ImagesShowAndCutItemsFade) {
  MakeTree(TVS_LINESATROOT);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
  HDC screen = GetDC(nullptr);
  const COLORREF colours[] = {RGB(0xC0, 0x20, 0x20), RGB(0x20, 0x20, 0xC0)};
  for (COLORREF colour : colours) {
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_Add(images, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images)),
            0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(tree_, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
            images);
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  std::u16string text = u"Item";
  insert.item.pszText = text.data();
  insert.item.iImage = 0;
  insert.item.iSelectedImage = 1;
  std::vector<HTREEITEM> items;
  for (UINT state : {0u, TVIS_CUT, 0u}) {
    insert.item.state = state;
    insert.item.stateMask = TVIS_CUT;
    items.push_back(reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert))));
  }
  Select(TVGN_CARET, items[2]);
  InvalidateRect(tree_, nullptr, TRUE);
  UpdateWindow(tree_);
  HDC dc = GetDC(tree_);
  const auto imagePixel = [&](HTREEITEM item) {
    const RECT row = ItemRect(item, FALSE);
    // The image's cell starts one indent in (the root's button step).
    return GetPixel(dc, 19 + 8, (row.top + row.bottom) / 2);
  };
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const auto half = [](BYTE a, BYTE b) { return static_cast<BYTE>((a + b) / 2); };
  const COLORREF faded = RGB(half(0xC0, GetRValue(window)), half(0x20, GetGValue(window)),
                             half(0x20, GetBValue(window)));
  EXPECT_EQ(imagePixel(items[0]), colours[0]);
  const COLORREF cut = imagePixel(items[1]);
  EXPECT_NEAR(GetRValue(cut), GetRValue(faded), 1);
  EXPECT_NEAR(GetGValue(cut), GetGValue(faded), 1);
  EXPECT_NEAR(GetBValue(cut), GetBValue(faded), 1);
  EXPECT_EQ(imagePixel(items[2]), colours[1]);
  ReleaseDC(tree_, dc);
  DestroyWindow(tree_);
  ImageList_Destroy(images);
}

}  // namespace
