// The class library's collections: POSITION walks in insertion order, list
// editing through positions, arrays and the word-to-pointer map.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "zidu/Collections.h"
#include "zidu/Geometry.h"

namespace {

// GetNext returns the element at pos and moves pos to the following one, or to null after the
// last, which ends the loop.
std::vector<void*> Walk(const CPtrList& list) {
  std::vector<void*> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

// Turns a number into a recognisable pointer that is only compared, never followed. P(0) is null,
// so a list has to hold null elements too.
void* P(intptr_t n) { return reinterpret_cast<void*>(n); }

TEST(CollectionsTest, ListWalksInInsertionOrderBothWays) {
  CPtrList list;
  for (intptr_t n = 1; n <= 4; ++n) list.AddTail(P(n));
  list.AddHead(P(0));
  EXPECT_EQ(Walk(list), (std::vector<void*>{P(0), P(1), P(2), P(3), P(4)}));
  std::vector<void*> back;
  for (POSITION pos = list.GetTailPosition(); pos;) back.push_back(list.GetPrev(pos));
  EXPECT_EQ(back, (std::vector<void*>{P(4), P(3), P(2), P(1), P(0)}));
  EXPECT_EQ(list.GetCount(), 5);
}

TEST(CollectionsTest, ListEditsThroughPositions) {
  CPtrList list;
  // This position must stay valid while neighbours are inserted on both sides of it.
  POSITION two = list.AddTail(P(2));
  list.InsertBefore(two, P(1));
  list.InsertAfter(two, P(3));
  EXPECT_EQ(Walk(list), (std::vector<void*>{P(1), P(2), P(3)}));
  EXPECT_EQ(list.Find(P(3)), list.GetTailPosition());
  // The search begins after the given position, so the element at the head itself is not found.
  EXPECT_EQ(list.Find(P(1), list.GetHeadPosition()), nullptr);
  EXPECT_EQ(list.FindIndex(1), two);
  // Three elements have the indexes 0 to 2; an index past them gives null.
  EXPECT_EQ(list.FindIndex(3), nullptr);
  list.RemoveAt(two);
  EXPECT_EQ(Walk(list), (std::vector<void*>{P(1), P(3)}));
  EXPECT_EQ(list.RemoveHead(), P(1));
  EXPECT_EQ(list.RemoveTail(), P(3));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  // A list that has been emptied must still accept new elements.
  list.AddTail(P(9));
  EXPECT_EQ(Walk(list), (std::vector<void*>{P(9)}));
}

TEST(CollectionsTest, ObListHoldsObjects) {
  CException a, b;
  CObList list;
  list.AddTail(&a);
  list.AddTail(&b);
  POSITION pos = list.GetHeadPosition();
  EXPECT_EQ(list.GetNext(pos), &a);
  EXPECT_EQ(list.GetNext(pos), &b);
  EXPECT_EQ(pos, nullptr);
}

TEST(CollectionsTest, ArraysGrowAndShift) {
  CDWordArray words;
  EXPECT_EQ(words.Add(10), 0);
  EXPECT_EQ(words.Add(30), 1);
  // Moves 30 from index 1 to 2. SetAtGrow then stretches the array from 3 to 6 elements, with
  // zeros at the skipped indexes 3 and 4.
  words.InsertAt(1, 20);
  words.SetAtGrow(5, 60);
  ASSERT_EQ(words.GetSize(), 6);
  const DWORD expected[] = {10, 20, 30, 0, 0, 60};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(words[i], expected[i]) << i;
  // Takes out 10, 20 and 30, so 0, 0, 60 remain and 60 moves from index 5 to 2.
  words.RemoveAt(0, 3);
  EXPECT_EQ(words.GetSize(), 3);
  EXPECT_EQ(words.GetAt(2), 60u);

  CArray<CPoint, CPoint> points;
  points.Add(CPoint(1, 2));
  // ElementAt gives a reference, so the stored point itself moves from (1, 2) to (2, 3).
  points.ElementAt(0).Offset(1, 1);
  EXPECT_EQ(points[0], CPoint(2, 3));
}

TEST(CollectionsTest, GrowingWithOneOfTheArraysOwnElementsCopiesItFirst) {
  CArray<CPoint> points;
  points.Add(CPoint(7, 8));
  points.SetAtGrow(1000, points[0]);  // the growth moves the element given
  EXPECT_EQ(points[1000], CPoint(7, 8));
  // The index lies past the current 1001 elements: the array grows up to 3000 and then takes two
  // copies, 3002 in all.
  points.InsertAt(3000, points[0], 2);
  EXPECT_EQ(points[3000], CPoint(7, 8));
  EXPECT_EQ(points[3001], CPoint(7, 8));
  EXPECT_EQ(points.GetSize(), 3002);
}

TEST(CollectionsTest, ArraySizesBeyondWhatCanBeAllocatedThrowTheMemoryException) {
  // As a count of four-byte elements this needs about 2^64 bytes on a 64-bit platform, more than
  // INT_PTR can express.
  constexpr INT_PTR kHuge = std::numeric_limits<INT_PTR>::max() / 2;
  const std::function<void(CDWordArray&)> growths[] = {
      [](CDWordArray& a) { a.SetSize(kHuge); },
      [](CDWordArray& a) { a.SetAtGrow(kHuge, 1); },
      [](CDWordArray& a) { a.InsertAt(0, 1, kHuge); },
  };
  for (size_t i = 0; i < std::size(growths); ++i) {
    CDWordArray words;
    words.Add(5);
    // Stays false if nothing is thrown or if the exception is of another kind, such as a standard
    // one that ends in the last handler.
    bool caught = false;
    try {
      growths[i](words);
    } catch (CException* e) {
      caught = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
      e->Delete();
    } catch (...) {
    }
    EXPECT_TRUE(caught) << i;
    // The failed growth must leave the array with its one element.
    EXPECT_EQ(words.GetSize(), 1) << i;
  }
}

TEST(CollectionsTest, WordMapWalksInFirstSetOrder) {
  CMapWordToPtr map;
  map.SetAt(300, P(1));
  map.SetAt(7, P(2));
  map.SetAt(65535, P(3));
  map.SetAt(7, P(4));  // keeps its place
  std::vector<std::pair<WORD, void*>> seen;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    WORD key = 0;
    void* value = nullptr;
    // Fills key and value from the entry at pos and moves pos on, null after the last entry.
    map.GetNextAssoc(pos, key, value);
    seen.emplace_back(key, value);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<WORD, void*>>{{300, P(1)}, {7, P(4)}, {65535, P(3)}}));
  void* value = nullptr;
  // 65535 is the largest WORD, so the top of the key range must work as an ordinary key.
  EXPECT_TRUE(map.Lookup(65535, value));
  EXPECT_EQ(value, P(3));
  EXPECT_TRUE(map.RemoveKey(300));
  EXPECT_FALSE(map.RemoveKey(300));
  EXPECT_FALSE(map.Lookup(300, value));
  EXPECT_EQ(map.GetCount(), 2);
}

}  // namespace
