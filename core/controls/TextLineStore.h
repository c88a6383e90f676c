// The multi-line text store of the text controls: one node per line in a
// ring (previous and next links, the first line's top is 3), each holding
// its text (UTF-16, zero-terminated), an attribute word and a flag byte per
// character in buffers of whole 255-character blocks; the store's undo
// record; and the horizontal scrolling of the text controls.
#pragma once

#include <cstdint>
#include <memory>

#include "win/WinTypes.h"

// Buffers of a line grow in blocks of this many characters.
inline constexpr int kTextLineBlock = 255;
// The top of the store's first line: following the ring, the node with this
// top is where the lines begin again.
inline constexpr LONG kFirstLineTop = 3;

class TextLineNode {
 public:
  static constexpr int kKind = 3;

  // A lone line: top and bottom 3, linked to itself, no buffers.
  TextLineNode() = default;
  // Frees the three buffers; the ring's links are the store's to mend.
  ~TextLineNode() = default;
  TextLineNode(const TextLineNode&) = delete;
  TextLineNode& operator=(const TextLineNode&) = delete;

  int Kind() const { return kKind; }
  LONG Top() const { return top_; }
  LONG Bottom() const { return bottom_; }
  TextLineNode* Previous() const { return previous_; }
  TextLineNode* Next() const { return next_; }
  const char16_t* Text() const { return text_.get(); }
  const uint32_t* Attributes() const { return attributes_.get(); }
  const uint8_t* Flags() const { return flags_.get(); }
  int CaretOffset() const { return caretOffset_; }
  int Capacity() const { return capacity_; }
  // Characters of the text, without the terminator.
  int Length() const { return length_; }
  LONG Extra() const { return extra_; }

  void SetBounds(LONG top, LONG bottom) {
    top_ = top;
    bottom_ = bottom;
  }
  void SetCaretOffset(int offset) { caretOffset_ = offset; }
  // Sets the flag byte of a character of the text (ignored outside it).
  void SetFlag(int column, uint8_t flag) {
    if (column >= 0 && column < length_) flags_[column] = flag;
  }
  void SetExtra(LONG extra) { extra_ = extra; }
  // Gives the line buffers of capacity whole blocks holding the text, its
  // attribute words and flag bytes (count characters each); false when
  // memory runs short (the line keeps what it had).
  bool SetText(const char16_t* text, const uint32_t* attributes, const uint8_t* flags, int count);

  // A new line after this one, as high as this one, below it; every later
  // line up to the first line moves down by that height. Null when no
  // memory was available (nothing changes).
  TextLineNode* InsertAfter();
  // Puts the text from the caret (taken as the end when it lies past it)
  // to the end, with its attribute words and
  // flag bytes, into a new line after this one (buffers of the fewest
  // blocks that hold it, at least one) and the new line takes this line's
  // further word. 1, or 0 when memory runs short (no line is added). This
  // line itself is left as it was.
  int Split();

 private:
  friend class TextLineStore;

  LONG top_ = kFirstLineTop;
  LONG bottom_ = kFirstLineTop;
  TextLineNode* previous_ = this;
  TextLineNode* next_ = this;
  std::unique_ptr<char16_t[]> text_;
  std::unique_ptr<uint32_t[]> attributes_;
  std::unique_ptr<uint8_t[]> flags_;
  int caretOffset_ = 0;
  int capacity_ = 0;
  int length_ = 0;
  LONG extra_ = 0;
};

// The undo record of a text store.
struct TextUndoRecord {
  std::unique_ptr<char16_t[]> text;
  bool available = false;
  LONG extra = 0;
  LONG start = -1;
  LONG end = -1;
};

// A ring of lines (the head is the first line) and its undo record.
class TextLineStore {
 public:
  TextLineStore();
  // Deletes every line, starting after the head and ending with it.
  ~TextLineStore();
  TextLineStore(const TextLineStore&) = delete;
  TextLineStore& operator=(const TextLineStore&) = delete;

  TextLineNode* Head() const { return head_; }
  TextUndoRecord& Undo() { return undo_; }
  // Takes a line other than the head out of the ring and deletes it; every
  // later line up to the first line moves up by its height.
  void Remove(TextLineNode* line);
  // Frees the undo text, clears the flag and the further word and sets the
  // undo range to -1, -1.
  void ClearUndo();

 private:
  TextLineNode* head_;
  TextUndoRecord undo_;
};

// The horizontal origin of a text control's view (0: the text's left edge
// is visible; below 0: scrolled to the right) and the vertical one.
struct TextScrollOrigin {
  LONG x = 0;
  LONG y = 0;
};

// Scrolls toward the text's left edge, never past it: SB_LEFT to the edge,
// SB_LINELEFT by width (1: the font's average character width),
// SB_PAGELEFT by the client width. Nothing happens at the edge (origin 0)
// or for another code; the vertical origin stays.
void ScrollTextLeft(TextScrollOrigin& origin, int code, int width, int averageCharWidth,
                    int clientWidth);
