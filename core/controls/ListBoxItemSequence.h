// The list box's items in display order, kept in blocks of at most
// kMaxBlock items so that an insert or a removal anywhere moves the items
// of one block only and an item's index is found from its block's start:
// a sorted list of 100,000 items fills in about the time of sorting them.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "ItemViewEngine.h"

class CBxListBoxItem;

class CBxListBoxItemSequence : public CBxItemList {
 public:
  static constexpr size_t kMaxBlock = 256;

  // One block: its items and its place among the blocks.
  struct Block {
    std::vector<std::unique_ptr<CBxListBoxItem>> items;
    size_t pos = 0;
  };

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::unique_ptr<CBxListBoxItem>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    const_iterator(const CBxListBoxItemSequence* owner, size_t block, size_t slot)
        : owner_(owner), block_(block), slot_(slot) {}
    reference operator*() const { return owner_->blocks_[block_]->items[slot_]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const {
      return block_ == other.block_ && slot_ == other.slot_;
    }

   private:
    const CBxListBoxItemSequence* owner_ = nullptr;
    size_t block_ = 0;
    size_t slot_ = 0;
  };

  CBxListBoxItemSequence();
  ~CBxListBoxItemSequence() override;
  CBxListBoxItemSequence(const CBxListBoxItemSequence&) = delete;
  CBxListBoxItemSequence& operator=(const CBxListBoxItemSequence&) = delete;

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, blocks_.size(), 0); }

  // The item at a display index; null out of range.
  CBxListBoxItem* At(int index) const;
  int Count() const override { return count_; }
  CbxListItem* ItemAt(int index) const override;
  // The item's display index; -1 for null.
  int IndexOf(const CbxListItem* item) const override;
  // Inserts before the index (size() appends).
  void Insert(int index, std::unique_ptr<CBxListBoxItem> item);
  // Takes the item at the index out and deletes it.
  void Erase(int index);
  void Clear();
  // All the items, in order; the sequence is left empty.
  std::vector<std::unique_ptr<CBxListBoxItem>> Take();
  // Replaces the content with the items in the order given.
  void Assign(std::vector<std::unique_ptr<CBxListBoxItem>> items);

 private:
  // The block holding the index (the last block for size()).
  size_t BlockOf(int index) const;
  // Numbers the block's items from a slot on.
  static void Renumber(Block& block, size_t from);
  // Splits a full block in two halves.
  void Split(size_t k);
  void RenumberBlocks(size_t from);

  std::vector<std::unique_ptr<Block>> blocks_;
  // The display index of each block's first item.
  std::vector<int> starts_;
  int count_ = 0;
};
