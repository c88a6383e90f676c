/*
 * Stores owned items in blocks, with starts_ holding the display index of the first item in the
 * block at the same position. Finding an item by index is a binary search over starts_; finding an
 * index from an item reads the block and slot stored in the item itself. An insert or removal
 * therefore has to renumber the items that moved inside the block and shift the starts of the
 * later blocks, or both lookups go wrong.
 */
#include "ListBoxItemSequence.h"

#include <algorithm>
#include <new>

#include "ListBoxItemView.h"

CBxListBoxItemSequence::const_iterator& CBxListBoxItemSequence::const_iterator::operator++() {
  // Leaving the last block gives block blocks_.size(), slot 0, which is what end() returns. This
  // relies on no block being empty, which Erase ensures.
  if (++slot_ >= owner_->blocks_[block_]->items.size()) {
    ++block_;
    slot_ = 0;
  }
  return *this;
}

CBxListBoxItemSequence::CBxListBoxItemSequence() = default;
CBxListBoxItemSequence::~CBxListBoxItemSequence() = default;

size_t CBxListBoxItemSequence::BlockOf(int index) const {
  // Finds the first start greater than the index and steps back one block. With starts 0, 128 and
  // 300, index 128 stops at 300 and gives block 1. An index equal to count_ gives the last block,
  // so an append lands there.
  auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
  return static_cast<size_t>(after - starts_.begin()) - 1;
}

CBxListBoxItem* CBxListBoxItemSequence::At(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  const size_t k = BlockOf(index);
  return blocks_[k]->items[static_cast<size_t>(index - starts_[k])].get();
}

CbxListItem* CBxListBoxItemSequence::ItemAt(int index) const { return At(index); }

int CBxListBoxItemSequence::IndexOf(const CbxListItem* listed) const {
  const auto* item = static_cast<const CBxListBoxItem*>(listed);
  // An item whose block_ is null, as Take leaves it, belongs to no block and has no index.
  if (!item || !item->block_) return -1;
  return starts_[item->block_->pos] + item->slot_;
}

void CBxListBoxItemSequence::Renumber(Block& block, size_t from) {
  for (size_t i = from; i < block.items.size(); ++i) {
    block.items[i]->block_ = &block;
    block.items[i]->slot_ = static_cast<int>(i);
  }
}

void CBxListBoxItemSequence::RenumberBlocks(size_t from) {
  for (size_t k = from; k < blocks_.size(); ++k) blocks_[k]->pos = k;
}

void CBxListBoxItemSequence::Insert(int index, std::unique_ptr<CBxListBoxItem> item) {
  index = std::clamp(index, 0, count_);
  if (blocks_.empty()) {
    // The start's room first, so that the two lists never differ in length.
    starts_.reserve(1);
    blocks_.push_back(std::make_unique<Block>());
    starts_.push_back(0);
  }
  const size_t k = BlockOf(index);
  Block& block = *blocks_[k];
  const auto slot = static_cast<size_t>(index - starts_[k]);
  block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(slot), std::move(item));
  // Items from the insert position on have moved up one slot. With starts 0 and 128, an insert at
  // index 130 goes to slot 2 of block 1, and numbering resumes there.
  Renumber(block, slot);
  for (size_t later = k + 1; later < starts_.size(); ++later) ++starts_[later];
  ++count_;
  if (block.items.size() > kMaxBlock) Split(k);
}

void CBxListBoxItemSequence::Split(size_t k) {
  Block& full = *blocks_[k];
  // A block of 257 items keeps 128 and hands 129 to the new block.
  const size_t keep = full.items.size() / 2;
  // Everything the split allocates is taken before an item moves: without
  // memory the block stays whole, one item past its limit, and the next
  // insert into it tries again (the item just inserted stays where it is).
  std::unique_ptr<Block> half;
  try {
    blocks_.reserve(blocks_.size() + 1);
    starts_.reserve(starts_.size() + 1);
    half = std::make_unique<Block>();
    half->items.reserve(full.items.size() - keep);
  } catch (const std::bad_alloc&) {
    return;
  }
  half->items.assign(
      std::make_move_iterator(full.items.begin() + static_cast<std::ptrdiff_t>(keep)),
      std::make_move_iterator(full.items.end()));
  full.items.resize(keep);
  // The moved items must point at their new block. That pointer stays good when blocks_ grows,
  // because the vector holds pointers to blocks and not the blocks themselves.
  Renumber(*half, 0);
  const int start = starts_[k] + static_cast<int>(keep);
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(k + 1), std::move(half));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(k + 1), start);
  // Splitting changes no display index, so the later starts stay as they are; the blocks' own
  // positions have shifted by one.
  RenumberBlocks(k + 1);
}

void CBxListBoxItemSequence::Erase(int index) {
  if (index < 0 || index >= count_) return;
  const size_t k = BlockOf(index);
  Block& block = *blocks_[k];
  const auto slot = static_cast<size_t>(index - starts_[k]);
  block.items.erase(block.items.begin() + static_cast<std::ptrdiff_t>(slot));
  Renumber(block, slot);
  for (size_t later = k + 1; later < starts_.size(); ++later) --starts_[later];
  --count_;
  // An empty block would share its start with the next one and break the iterator's step, so it
  // goes at once.
  if (block.items.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(k));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(k));
    RenumberBlocks(k);
  }
}

void CBxListBoxItemSequence::Clear() {
  blocks_.clear();
  starts_.clear();
  count_ = 0;
}

std::vector<std::unique_ptr<CBxListBoxItem>> CBxListBoxItemSequence::Take() {
  std::vector<std::unique_ptr<CBxListBoxItem>> all;
  all.reserve(static_cast<size_t>(count_));
  for (auto& block : blocks_) {
    for (auto& item : block->items) {
      // The block is about to be deleted, so the item must not keep pointing at it.
      item->block_ = nullptr;
      item->slot_ = -1;
      all.push_back(std::move(item));
    }
  }
  Clear();
  return all;
}

void CBxListBoxItemSequence::Assign(std::vector<std::unique_ptr<CBxListBoxItem>> items) {
  Clear();
  // Blocks start half full, leaving room for inserts before a split.
  const size_t fill = kMaxBlock / 2;
  for (size_t at = 0; at < items.size(); at += fill) {
    auto block = std::make_unique<Block>();
    const size_t end = std::min(items.size(), at + fill);
    block->items.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(at)),
                        std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(end)));
    block->pos = blocks_.size();
    Renumber(*block, 0);
    // The count so far is the new block's start: 300 items give blocks of 128, 128 and 44 with
    // starts 0, 128 and 256.
    starts_.push_back(count_);
    count_ += static_cast<int>(block->items.size());
    blocks_.push_back(std::move(block));
  }
}
