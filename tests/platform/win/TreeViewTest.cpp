#include <gtest/gtest.h>

#include <string>

#include "WindowTestSupport.h"
#include "win/TreeView.h"
#include "win/Windows.h"

namespace {

class TreeViewTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    wintest::WindowTest::SetUp();
    parent_ = wintest::MakeTopLevel(0, 0, 200, 200);
    tree_ = CreateWindowExW(0, u"systreeview32", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, parent_,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(tree_, nullptr);
  }
  HTREEITEM Insert(HTREEITEM parent, const char16_t* text, LPARAM data) {
    std::u16string copy(text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = copy.data();
    insert.item.lParam = data;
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

  HWND parent_ = nullptr;
  HWND tree_ = nullptr;
};

TEST_F(TreeViewTest, ItemsFormATreeWithTextAndData) {
  HTREEITEM root = Insert(TVI_ROOT, u"C:", 10);
  HTREEITEM first = Insert(root, u"Documents", 11);
  HTREEITEM second = Insert(root, u"Pictures", 12);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Next(TVGN_ROOT), root);
  EXPECT_EQ(Next(TVGN_CHILD, root), first);
  EXPECT_EQ(Next(TVGN_NEXT, first), second);
  EXPECT_EQ(Next(TVGN_NEXT, second), nullptr);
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
}

// The caret and the drop highlight are two separate marks; deleting an
// item clears the marks it held and makes its handle unknown.
TEST_F(TreeViewTest, CaretAndDropHighlightAreKeptApart) {
  HTREEITEM root = Insert(TVI_ROOT, u"C:", 1);
  HTREEITEM child = Insert(root, u"Data", 2);
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
  EXPECT_TRUE(Select(TVGN_CARET, root));
  EXPECT_TRUE(Select(TVGN_DROPHILITE, child));
  EXPECT_EQ(Next(TVGN_CARET), root);
  EXPECT_EQ(Next(TVGN_DROPHILITE), child);

  TVITEMW item{};
  item.mask = TVIF_STATE;
  item.hItem = child;
  item.stateMask = TVIS_SELECTED | TVIS_DROPHILITED;
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.state, TVIS_DROPHILITED);

  EXPECT_TRUE(Select(TVGN_DROPHILITE, nullptr));
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
  EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 0);
  item.hItem = child;
  EXPECT_FALSE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(Select(TVGN_CARET, child));
}

}  // namespace
