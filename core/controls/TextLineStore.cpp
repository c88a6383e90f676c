/*
 * Keeps text lines as a circular doubly linked list whose vertical positions are adjusted as lines
 * come and go. Adding or removing a line shifts the lines below by its height, and that walk stops
 * on meeting the first line's fixed top. New buffers are allocated before a line is changed, so
 * running out of memory leaves the old content in place.
 */
#include "TextLineStore.h"

#include <algorithm>
#include <new>

#include "win/ScrollBar.h"

namespace {

template <typename T>
std::unique_ptr<T[]> Allocate(int count) {
  // The trailing () zero-fills the array, which supplies the text's terminator and the values of
  // omitted attributes and flags.
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(count)]());
}

int BlocksFor(int characters) {
  // Rounds up to whole blocks, one at least: 0 and 255 characters take 1 block, 256 take 2.
  return std::max(1, (characters + kTextLineBlock - 1) / kTextLineBlock);
}

}  // namespace

bool TextLineNode::SetText(const char16_t* text, const uint32_t* attributes, const uint8_t* flags,
                           int count) {
  const int capacity = BlocksFor(count) * kTextLineBlock;
  auto newText = Allocate<char16_t>(capacity + 1);
  auto newAttributes = Allocate<uint32_t>(capacity);
  auto newFlags = Allocate<uint8_t>(capacity);
  if (!newText || !newAttributes || !newFlags) return false;
  // The copies come before the old buffers are released, so the arguments may point into this
  // line's own buffers.
  std::copy_n(text, count, newText.get());
  if (attributes) std::copy_n(attributes, count, newAttributes.get());
  if (flags) std::copy_n(flags, count, newFlags.get());
  text_ = std::move(newText);
  attributes_ = std::move(newAttributes);
  flags_ = std::move(newFlags);
  capacity_ = capacity;
  length_ = count;
  return true;
}

TextLineNode* TextLineNode::InsertAfter() {
  auto* added = new (std::nothrow) TextLineNode;
  if (!added) return nullptr;
  const LONG height = bottom_ - top_;
  added->top_ = bottom_;
  added->bottom_ = bottom_ + height;
  // Up to the first line; round to this line at most, should no line of
  // the ring be the first.
  for (TextLineNode* later = next_; later != this && later->top_ != kFirstLineTop;
       later = later->next_) {
    // With height 16, a line at 19 to 35 moves to 35 to 51. The new line is not linked yet, so
    // this loop cannot move it.
    later->top_ += height;
    later->bottom_ += height;
  }
  added->previous_ = this;
  added->next_ = next_;
  next_->previous_ = added;
  next_ = added;
  return added;
}

int TextLineNode::Split() {
  int whole = 0;
  while (text_ && text_[whole] != 0) ++whole;
  const int start = std::clamp(caretOffset_, 0, whole);
  const int length = whole - start;
  const int capacity = BlocksFor(length) * kTextLineBlock;
  auto text = Allocate<char16_t>(capacity + 1);
  auto attributes = Allocate<uint32_t>(capacity);
  auto flags = Allocate<uint8_t>(capacity);
  if (!text || !attributes || !flags) return 0;
  // The line is added only once its buffers exist, so a failure up to here leaves the ring
  // unchanged.
  TextLineNode* added = InsertAfter();
  if (!added) return 0;
  if (length > 0) {
    // length + 1 takes the terminator along; a line without buffers has length 0 and does not get
    // here.
    std::copy_n(text_.get() + start, length + 1, text.get());
    std::copy_n(attributes_.get() + start, length, attributes.get());
    std::copy_n(flags_.get() + start, length, flags.get());
  }
  added->text_ = std::move(text);
  added->attributes_ = std::move(attributes);
  added->flags_ = std::move(flags);
  added->capacity_ = capacity;
  added->length_ = length;
  added->extra_ = extra_;
  return 1;
}

TextLineStore::TextLineStore() : head_(new TextLineNode) {}

TextLineStore::~TextLineStore() {
  TextLineNode* node = head_->next_;
  while (node != head_) {
    TextLineNode* next = node->next_;
    delete node;
    node = next;
  }
  delete head_;
}

void TextLineStore::Remove(TextLineNode* line) {
  if (!line || line == head_) return;
  const LONG height = line->bottom_ - line->top_;
  for (TextLineNode* later = line->next_; later != line && later->top_ != kFirstLineTop;
       later = later->next_) {
    later->top_ -= height;
    later->bottom_ -= height;
  }
  line->previous_->next_ = line->next_;
  line->next_->previous_ = line->previous_;
  delete line;
}

void TextLineStore::ClearUndo() {
  undo_.text.reset();
  undo_.available = false;
  undo_.extra = 0;
  undo_.start = -1;
  undo_.end = -1;
}

void ScrollTextLeft(TextScrollOrigin& origin, int code, int width, int averageCharWidth,
                    int clientWidth) {
  if (origin.x >= 0) return;
  switch (code) {
    case SB_LEFT:
      origin.x = 0;
      return;
    case SB_LINELEFT:
      origin.x += width == 1 ? averageCharWidth : width;
      break;
    case SB_PAGELEFT:
      origin.x += clientWidth;
      break;
    default:
      return;
  }
  // A step may overshoot: from -5 a step of 8 gives 3, which becomes 0.
  origin.x = std::min<LONG>(origin.x, 0);
}
