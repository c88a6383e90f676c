/*
 * Keeps one node of a tree of divided panes: it computes the two child rectangles and the bar
 * between them, places them, and collapses the node when one side gets no room. SetSplitPercent
 * adjusts a requested share and hands it to Layout, which either moves the bar and children,
 * recursing into child nodes, or calls Merge. Merge leaves the surviving child in first_ and runs
 * the removal callback, after which the node may be gone, so callers of either method must not
 * rely on it. Save and Load turn the links into indexes of the view's lists and back, so those
 * lists must be filled before a record is decoded.
 */
#include "view/PaneSplitter.h"

#include <utility>

#include "shell/DravView.h"
#include "view/EditPane.h"
#include "files/RecordBuffer.h"
#include "view/SplitterBar.h"
#include "shared/ByteOrder.h"
#include "win/SystemInfo.h"

namespace {

// The smallest pane: ten scroll-bar heights less 28 pixels.
constexpr int kSplitterPaneScrollBars = 10;
constexpr int kSplitterPaneLess = 28;
constexpr int16_t kSplitterNoIndex = -1;
constexpr int kSplitterFirst = 1;
constexpr int kSplitterSecond = 2;
constexpr int kSplitterOpenPercent = 50;
constexpr uint32_t kSplitterCountBytes = 4;

// The cast back to a signed type restores negative values: the bytes FF FF read as -1, the index
// that stands for no node.
int16_t RecordI16(const uint8_t* at) { return static_cast<int16_t>(shared::ReadU16BE(at)); }
int32_t RecordI32(const uint8_t* at) { return static_cast<int32_t>(shared::ReadU32BE(at)); }
void PutRecordI16(uint8_t* at, int v) { shared::PutU16BE(at, static_cast<uint16_t>(v)); }
void PutRecordI32(uint8_t* at, int32_t v) { shared::PutU32BE(at, static_cast<uint32_t>(v)); }

}  // namespace

// Two panes make the node divided side by side at 50 percent at once, but nothing is laid out and
// no bar exists until a rectangle arrives through Layout. With a pane missing, the node stays
// undivided.
CPaneSplitter::CPaneSplitter(CDravView* view, CEditPane* first, CEditPane* second, Unsplit unsplit)
    : view_(view), unsplit_(std::move(unsplit)) {
  first_.SetPane(first);
  second_.SetPane(second);
  if (first && second) {
    split_ = 1;
    orientation_ = 0;
    percent_ = kSplitterOpenPercent;
  }
}

// Defined here because destroying bar_ needs the complete CSplitterBar type, which the header only
// declares.
CPaneSplitter::~CPaneSplitter() = default;

void CPaneSplitter::ChildRects(const RECT& rect, RECT* first, RECT* second, RECT* bar) const {
  // One frame width serves as the bar's thickness in both orientations. The bar is centred on the
  // split: 400 pixels at 50 percent with a frame of 4 give 0 to 198, the bar 198 to 202, and 202
  // to 400.
  const int frame = GetSystemMetrics(SM_CXFRAME);
  *first = *second = *bar = rect;
  if (orientation_ == 1) {
    const int y = rect.top + (rect.bottom - rect.top) * percent_ / kWholePercent - frame / 2;
    first->bottom = y;
    bar->top = y;
    bar->bottom = y + frame;
    second->top = y + frame;
  } else {
    const int x = rect.left + (rect.right - rect.left) * percent_ / kWholePercent - frame / 2;
    first->right = x;
    bar->left = x;
    bar->right = x + frame;
    second->left = x + frame;
  }
}

// A child node lays out its own subtree and may merge while doing so. A pane whose window does not
// exist yet is skipped.
void CPaneSplitter::LayoutChild(const Child& child, const RECT& rect) {
  if (child.kind == kChildNode && child.node) {
    child.node->Layout(rect);
  } else if (child.kind == kChildPane && child.pane && child.pane->m_hWnd) {
    child.pane->LayoutChildren(rect);
  }
}

int CPaneSplitter::SetSplitPercent(int percent) {
  // Shares of 10 or less and 90 or more skip the size rule and are stored as they come; Layout
  // then decides whether they still leave two children.
  if (percent > kMinPercent && percent < kMaxPercent) {
    const int smallest =
        GetSystemMetrics(SM_CYHSCROLL) * kSplitterPaneScrollBars - kSplitterPaneLess;
    const int size = orientation_ == 1 ? rect_.bottom - rect_.top : rect_.right - rect_.left;
    // With a scroll bar height of 17 the smallest pane is 142 pixels, so a node of 283 cannot hold
    // two, and 100 makes Layout keep the first child alone.
    if (size < 2 * smallest) {
      percent = kWholePercent;
    } else if (percent * size / kWholePercent < smallest) {
      // For 400 pixels and a smallest pane of 142, a request of 20 percent gives 80 pixels and
      // becomes 14200 / 400 = 35; a request of 80 becomes 65 by the mirrored rule below.
      percent = smallest * kWholePercent / size;
    } else if ((kWholePercent - percent) * size / kWholePercent < smallest) {
      percent = kWholePercent - smallest * kWholePercent / size;
    } else {
      // Only an unadjusted share takes this shortcut; the adjusted ones above are laid out again
      // even when they equal the current share.
      if (percent == percent_) return 1;
      if (!view_) return 0;
      if (!bar_) CreateBar();
    }
  }
  percent_ = static_cast<int16_t>(percent);
  // This may run the removal and destroy the node, so no member is touched after it.
  Layout(rect_);
  return 1;
}

void CPaneSplitter::Layout(const RECT& rect) {
  rect_ = rect;
  // This test must come before the next one: an undivided root also has percent 0, and the next
  // test would keep its second child, which may be empty.
  if (!parent_ && !split_ && percent_ <= 0) {
    Merge(kSplitterFirst);
    return;
  }
  if (percent_ < 1) {
    Merge(kSplitterSecond);
    return;
  }
  if (percent_ >= kWholePercent) {
    Merge(kSplitterFirst);
    return;
  }
  RECT first{}, second{}, bar{};
  ChildRects(rect, &first, &second, &bar);
  // A share below 100 can still leave no room once the bar is placed: 100 pixels at 98 percent
  // with a frame of 8 start the second child at 102, past the edge.
  const bool empty = orientation_ == 1 ? second.top >= rect.bottom : second.left >= rect.right;
  if (empty) {
    Merge(kSplitterFirst);
    return;
  }
  split_ = 1;
  // Only a view with a window has room to lay out.
  if (!view_ || !view_->m_hWnd) return;
  // The bar is made on the first layout that finds a view window, and reused from then on; a merge
  // merely hides it.
  if (!bar_) CreateBar();
  if (bar_ && bar_->m_hWnd) {
    ::MoveWindow(bar_->m_hWnd, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
    ::ShowWindow(bar_->m_hWnd, SW_SHOW);
  }
  LayoutChild(first_, first);
  LayoutChild(second_, second);
}

void CPaneSplitter::Merge(int kept) {
  Child& gone = kept == kSplitterFirst ? second_ : first_;
  Child& stays = kept == kSplitterFirst ? first_ : second_;
  orientation_ = kOrientationUnset;
  split_ = 0;
  percent_ = 0;
  if (bar_ && bar_->m_hWnd) ::ShowWindow(bar_->m_hWnd, SW_HIDE);
  CEditPane* removedPane = gone.kind == kChildPane ? gone.pane : nullptr;
  CPaneSplitter* removedNode = gone.kind == kChildNode ? gone.node : nullptr;
  // The kept child moves to first_, because TakeChildOf reads it from there. The dropped child was
  // noted above, before this assignment overwrites it.
  if (&stays != &first_) first_ = stays;
  second_ = Child{};
  // The removal takes what was dropped out of the view and may let this
  // node go: nothing of it is touched afterwards.
  if (unsplit_) {
    // The callback runs from a local copy, since it may destroy this node and unsplit_ with it
    // while still executing.
    Unsplit unsplit = unsplit_;
    unsplit(*this, removedPane, removedNode);
  }
}

int CPaneSplitter::CreateBar() {
  if (!view_ || !view_->m_hWnd) return 0;
  // bar_ is replaced only once the new window exists, so a failed creation leaves it as it was and
  // a later layout tries again.
  auto bar = std::make_unique<CSplitterBar>(view_, this);
  if (!bar->CreateBar(view_->m_hWnd)) return 0;
  bar_ = std::move(bar);
  return 1;
}

bool CPaneSplitter::ReplacePaneWithNode(CEditPane* pane, CPaneSplitter* node) {
  Child* child = first_.kind == kChildPane && first_.pane == pane     ? &first_
                 : second_.kind == kChildPane && second_.pane == pane ? &second_
                                                                      : nullptr;
  if (!child || !node) return false;
  child->kind = kChildNode;
  child->pane = nullptr;
  child->node = node;
  node->parent_ = this;
  return true;
}

void CPaneSplitter::SwapSides() {
  // The percentage belongs to the position and not to the child: at 30 percent, the former second
  // child now gets the 30.
  std::swap(first_, second_);
  Layout(rect_);
}

void CPaneSplitter::Forget(const CPaneSplitter* node) {
  if (parent_ == node) parent_ = nullptr;
  for (Child* child : {&first_, &second_}) {
    if (child->kind == kChildNode && child->node == node) *child = Child{};
  }
}

// Must run while merged still exists and after its Merge, when its first child is the one that was
// kept.
void CPaneSplitter::TakeChildOf(const CPaneSplitter* merged) {
  for (Child* child : {&first_, &second_}) {
    if (child->kind != kChildNode || child->node != merged) continue;
    *child = merged->first_;
    if (child->kind == kChildNode && child->node) child->node->parent_ = this;
  }
}

// Records.

int16_t CPaneSplitter::ChildIndex(const Child& child) const {
  if (child.kind == kChildPane) {
    return static_cast<int16_t>(view_->GetPaneListIndex(child.pane));
  }
  if (child.kind == kChildNode) return static_cast<int16_t>(view_->GetSplitterIndex(child.node));
  return kSplitterNoIndex;
}

bool CPaneSplitter::ChildFromIndex(int16_t kind, int16_t index, Child* child) const {
  *child = Child{};
  child->kind = kind;
  // An empty child is valid whatever its index. An unknown kind sets neither pointer and so fails
  // at the end, like an index the view cannot resolve.
  if (kind == kChildNone) return true;
  if (kind == kChildPane) child->pane = view_->GetPaneAtIndex(index);
  if (kind == kChildNode) child->node = view_->GetSplitterAtIndex(index);
  return child->pane || child->node;
}

int CPaneSplitter::ToRecord(uint8_t (&record)[kRecordBytes]) const {
  if (!view_) return 0;
  // The zero fill also supplies the two unused fields at offsets 6 and 34. <std::fill covers all
  // 36 bytes.
  std::fill(std::begin(record), std::end(record), 0);
  PutRecordI16(record + 0, split_);
  PutRecordI16(record + 2, orientation_);
  PutRecordI16(record + 4, percent_);
  PutRecordI32(record + 8, rect_.left);
  PutRecordI32(record + 12, rect_.top);
  PutRecordI32(record + 16, rect_.right);
  PutRecordI32(record + 20, rect_.bottom);
  const int16_t parent =
      parent_ ? static_cast<int16_t>(view_->GetSplitterIndex(parent_)) : kSplitterNoIndex;
  const int16_t first = ChildIndex(first_);
  const int16_t second = ChildIndex(second_);
  // A negative index is legitimate only for an absent parent or child. For one that exists it
  // means the view's list lacks it, and Save then writes nothing.
  if ((parent_ && parent < 0) || (first_.kind != kChildNone && first < 0) ||
      (second_.kind != kChildNone && second < 0)) {
    return 0;
  }
  PutRecordI16(record + 24, parent);
  PutRecordI16(record + 26, first_.kind);
  PutRecordI16(record + 28, second_.kind);
  PutRecordI16(record + 30, first);
  PutRecordI16(record + 32, second);
  return 1;
}

int CPaneSplitter::FromRecord(const uint8_t (&record)[kRecordBytes]) {
  if (!view_) return 0;
  const int16_t parentIndex = RecordI16(record + 24);
  CPaneSplitter* parent = nullptr;
  if (parentIndex != kSplitterNoIndex) {
    parent = view_->GetSplitterAtIndex(parentIndex);
    if (!parent) return 0;
  }
  // Both children are resolved into locals before any member changes, which keeps the node intact
  // when an index fails.
  Child first, second;
  if (!ChildFromIndex(RecordI16(record + 26), RecordI16(record + 30), &first) ||
      !ChildFromIndex(RecordI16(record + 28), RecordI16(record + 32), &second)) {
    return 0;
  }
  split_ = RecordI16(record + 0);
  orientation_ = RecordI16(record + 2);
  percent_ = RecordI16(record + 4);
  rect_ = RECT{RecordI32(record + 8), RecordI32(record + 12), RecordI32(record + 16),
               RecordI32(record + 20)};
  parent_ = parent;
  first_ = first;
  second_ = second;
  for (Child* child : {&first_, &second_}) {
    // The parent link is set from this side too, so that the two directions agree whatever order
    // the nodes are loaded in.
    if (child->kind == kChildNode) child->node->parent_ = this;
  }
  return 1;
}

uint32_t CPaneSplitter::Save(VdaHandle element) const {
  uint8_t record[kRecordBytes];
  if (!ToRecord(record)) return 0;
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  buffer.PutBytes(record, kRecordBytes);
  return buffer.WriteTo(element);
}

uint32_t CPaneSplitter::SaveSingle(VdaHandle element) {
  uint8_t record[kRecordBytes] = {};
  PutRecordI16(record + 24, kSplitterNoIndex);
  PutRecordI16(record + 26, kChildPane);
  PutRecordI16(record + 28, kChildNone);
  PutRecordI16(record + 30, 0);
  PutRecordI16(record + 32, kSplitterNoIndex);
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  buffer.PutBytes(record, kRecordBytes);
  return buffer.WriteTo(element);
}

bool CPaneSplitter::ReadRecord(VdaHandle element, uint8_t (&record)[kRecordBytes]) {
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  if (buffer.ReadFrom(element, kRecordBytes) != kRecordBytes) return false;
  for (uint32_t i = 0; i < kRecordBytes; i += 2) {
    // Each value is put back most significant byte first, the layout the RecordI16 and RecordI32
    // offsets expect.
    shared::PutU16BE(record + i, buffer.GetU16());
  }
  return true;
}

uint32_t CPaneSplitter::Load(VdaHandle element) {
  uint8_t record[kRecordBytes];
  if (!ReadRecord(element, record) || !FromRecord(record)) return 0;
  // An undivided node is not laid out, because Layout would treat its percent 0 as a merge and
  // call the removal.
  if (split_) Layout(rect_);
  return kRecordBytes;
}

int CPaneSplitter::FromOldSplit(int orientation, int horizontal, int vertical) {
  if (!view_) return 0;
  // Orientation 1 uses the vertical position, the others the horizontal one. A position of 4000
  // becomes 4000 / 80 = 50 percent.
  const int position = orientation == 1 ? vertical : horizontal;
  if ((orientation == 0 && horizontal == kOldSplitWhole) ||
      (orientation == 1 && vertical == kOldSplitWhole)) {
    split_ = 0;
    orientation_ = kOrientationUnset;
    percent_ = 0;
    first_.SetPane(view_->GetPaneAtIndex(0));
    second_ = Child{};
    return 1;
  }
  CEditPane* first = view_->GetPaneAtIndex(0);
  CEditPane* second = view_->GetPaneAtIndex(1);
  if (first && !second) {
    // The missing pane gets its window before it takes over the first pane's state. If it cannot
    // be made, the node is left unchanged and 0 is returned.
    second = view_->CreatePane(CEditPane::kKindEdit);
    if (second) {
      view_->CreatePaneWindows();
      view_->CopyPaneState(second, first);
    }
  }
  if (!first || !second) return 0;
  split_ = 1;
  orientation_ = static_cast<int16_t>(orientation);
  percent_ = static_cast<int16_t>(position / kOldSplitUnitsPerPercent);
  first_.SetPane(first);
  second_.SetPane(second);
  return 1;
}
