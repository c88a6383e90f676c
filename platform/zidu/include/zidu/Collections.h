// The class library's collections: lists walked by POSITION (CPtrList,
// CObList), arrays (CArray, CDWordArray, CPtrArray) and a map from 16-bit
// words to pointers (CMapWordToPtr).
//
// - A POSITION names one element of one collection; GetNext/GetPrev return
//   the element at the position and move it on, to null past the end.
//   Walking from GetHeadPosition visits a list in its order (AddTail order,
//   AddHead elements first). A position stays valid until its element is
//   removed.
// - CMapWordToPtr walks (GetStartPosition, GetNextAssoc) in the order the
//   keys were first set; setting a key again keeps its place.
// - A failed allocation throws the class library's memory exception
//   (AfxThrowMemoryException), as every allocation of the class library does.
#pragma once

#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "win/WinTypes.h"
#include "zidu/Exceptions.h"
#include "zidu/Object.h"

struct __POSITION {};
using POSITION = __POSITION*;

namespace zidu {

// The list behind CPtrList and CObList.
template <typename T>
class PositionList {
 public:
  PositionList() = default;
  PositionList(const PositionList&) = delete;
  PositionList& operator=(const PositionList&) = delete;
  ~PositionList() { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  T& GetHead() { return head_->data; }
  T GetHead() const { return head_->data; }
  T& GetTail() { return tail_->data; }
  T GetTail() const { return tail_->data; }
  POSITION GetHeadPosition() const { return ToPos(head_); }
  POSITION GetTailPosition() const { return ToPos(tail_); }

  T& GetNext(POSITION& pos) {
    Node* n = FromPos(pos);
    pos = ToPos(n->next);
    return n->data;
  }
  T GetNext(POSITION& pos) const { return const_cast<PositionList*>(this)->GetNext(pos); }
  T& GetPrev(POSITION& pos) {
    Node* n = FromPos(pos);
    pos = ToPos(n->prev);
    return n->data;
  }
  T& GetAt(POSITION pos) { return FromPos(pos)->data; }
  T GetAt(POSITION pos) const { return FromPos(pos)->data; }
  void SetAt(POSITION pos, T value) { FromPos(pos)->data = value; }

  POSITION AddHead(T value) { return InsertBefore(GetHeadPosition(), value); }
  POSITION AddTail(T value) { return InsertAfter(GetTailPosition(), value); }
  // With a null position, InsertBefore adds at the head and InsertAfter at
  // the tail.
  POSITION InsertBefore(POSITION pos, T value) {
    Node* at = FromPos(pos);
    Node* n = NewNode(value);
    n->next = at ? at : head_;
    n->prev = n->next ? n->next->prev : nullptr;
    Link(n);
    return ToPos(n);
  }
  POSITION InsertAfter(POSITION pos, T value) {
    Node* at = FromPos(pos);
    Node* n = NewNode(value);
    n->prev = at ? at : tail_;
    n->next = n->prev ? n->prev->next : nullptr;
    Link(n);
    return ToPos(n);
  }

  T RemoveHead() {
    T value = head_->data;
    RemoveAt(ToPos(head_));
    return value;
  }
  T RemoveTail() {
    T value = tail_->data;
    RemoveAt(ToPos(tail_));
    return value;
  }
  void RemoveAt(POSITION pos) {
    Node* n = FromPos(pos);
    (n->prev ? n->prev->next : head_) = n->next;
    (n->next ? n->next->prev : tail_) = n->prev;
    delete n;
    --count_;
  }
  void RemoveAll() {
    while (head_) {
      Node* next = head_->next;
      delete head_;
      head_ = next;
    }
    tail_ = nullptr;
    count_ = 0;
  }

  // The first position holding value after startAfter (from the head when
  // null); null when none.
  POSITION Find(T value, POSITION startAfter = nullptr) const {
    Node* n = startAfter ? FromPos(startAfter)->next : head_;
    for (; n; n = n->next) {
      if (n->data == value) return ToPos(n);
    }
    return nullptr;
  }
  // The position of the index-th element (from 0); null out of range.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* n = head_;
    while (index-- > 0) n = n->next;
    return ToPos(n);
  }

 private:
  struct Node : __POSITION {
    Node* next = nullptr;
    Node* prev = nullptr;
    T data;
  };
  static POSITION ToPos(Node* n) { return n; }
  static Node* FromPos(POSITION p) { return static_cast<Node*>(p); }
  static Node* NewNode(T value) {
    Node* n = new (std::nothrow) Node;
    if (!n) AfxThrowMemoryException();
    n->data = value;
    return n;
  }
  void Link(Node* n) {
    (n->prev ? n->prev->next : head_) = n;
    (n->next ? n->next->prev : tail_) = n;
    ++count_;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  INT_PTR count_ = 0;
};

// Runs an allocation of a standard container; its failure, or a size
// beyond what the container can hold, becomes the class library's memory
// exception.
template <typename F>
void Allocating(F&& f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  } catch (const std::length_error&) {
    AfxThrowMemoryException();
  }
}

}  // namespace zidu

class CPtrList : public zidu::PositionList<void*> {};
class CObList : public zidu::PositionList<CObject*> {};

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }
  // New elements are value-initialised (zero for numbers and pointers).
  void SetSize(INT_PTR size) {
    zidu::Allocating([&] { items_.resize(static_cast<size_t>(size)); });
  }

  TYPE GetAt(INT_PTR i) const { return items_[static_cast<size_t>(i)]; }
  TYPE& ElementAt(INT_PTR i) { return items_[static_cast<size_t>(i)]; }
  void SetAt(INT_PTR i, ARG_TYPE value) { items_[static_cast<size_t>(i)] = value; }
  TYPE& operator[](INT_PTR i) { return ElementAt(i); }
  TYPE operator[](INT_PTR i) const { return GetAt(i); }
  TYPE* GetData() { return items_.data(); }
  const TYPE* GetData() const { return items_.data(); }

  // The new element's index.
  INT_PTR Add(ARG_TYPE value) {
    zidu::Allocating([&] { items_.push_back(value); });
    return GetUpperBound();
  }
  // Grows the array when i lies beyond its end. The value is copied first:
  // it may be one of the array's own elements, which growing moves.
  void SetAtGrow(INT_PTR i, ARG_TYPE value) {
    TYPE copy(value);
    if (i >= GetSize()) SetSize(i + 1);
    SetAt(i, copy);
  }
  void InsertAt(INT_PTR i, ARG_TYPE value, INT_PTR count = 1) {
    TYPE copy(value);
    if (i > GetSize()) SetSize(i);
    zidu::Allocating([&] { items_.insert(items_.begin() + i, static_cast<size_t>(count), copy); });
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    items_.erase(items_.begin() + i, items_.begin() + i + count);
  }
  void RemoveAll() { items_.clear(); }

 private:
  std::vector<TYPE> items_;
};

class CDWordArray : public CArray<DWORD, DWORD> {};
class CPtrArray : public CArray<void*, void*> {};

class CMapWordToPtr {
 public:
  CMapWordToPtr() = default;
  CMapWordToPtr(const CMapWordToPtr&) = delete;
  CMapWordToPtr& operator=(const CMapWordToPtr&) = delete;

  INT_PTR GetCount() const { return list_.GetCount(); }
  BOOL IsEmpty() const { return list_.IsEmpty(); }
  BOOL Lookup(WORD key, void*& value) const {
    auto it = index_.find(key);
    if (it == index_.end()) return FALSE;
    value = list_.GetAt(it->second).value;
    return TRUE;
  }
  void SetAt(WORD key, void* value);
  void*& operator[](WORD key);
  BOOL RemoveKey(WORD key) {
    auto it = index_.find(key);
    if (it == index_.end()) return FALSE;
    list_.RemoveAt(it->second);
    index_.erase(it);
    return TRUE;
  }
  void RemoveAll() {
    list_.RemoveAll();
    index_.clear();
  }
  POSITION GetStartPosition() const { return list_.GetHeadPosition(); }
  void GetNextAssoc(POSITION& pos, WORD& key, void*& value) const {
    Assoc a = list_.GetNext(pos);
    key = a.key;
    value = a.value;
  }

 private:
  struct Assoc {
    WORD key = 0;
    void* value = nullptr;
  };
  zidu::PositionList<Assoc> list_;
  std::unordered_map<WORD, POSITION> index_;
};

inline void*& CMapWordToPtr::operator[](WORD key) {
  auto it = index_.find(key);
  if (it == index_.end()) {
    POSITION pos = list_.AddTail(Assoc{key, nullptr});
    zidu::Allocating([&] { it = index_.emplace(key, pos).first; });
  }
  return list_.GetAt(it->second).value;
}

inline void CMapWordToPtr::SetAt(WORD key, void* value) { (*this)[key] = value; }
