/*
 * Stores a gradation's end colours and a list of owned intermediate colours, and reports changes
 * to one window. State is altered before the message goes out, so a handler reading the table sees
 * the new values. A colour reports through its owning table, which drops the message when the
 * window is gone.
 */
#include "TransitionColorTable.h"

#include <new>

#include "win/Window.h"

const BxTransitionMessages& TransitionMessages() {
  // Registered once, on the first call; Windows gives the same number for the same string
  // throughout a session, so other modules can register the names themselves.
  static const BxTransitionMessages messages{
      RegisterWindowMessageW(u"WM_TCT_COLORINFOCHANGED"),
      RegisterWindowMessageW(u"WM_TCT_ADDCOLOR"),
      RegisterWindowMessageW(u"WM_TCT_REMOVECOLOR"),
      RegisterWindowMessageW(u"WM_TCT_COPY"),
      RegisterWindowMessageW(u"WM_TCT_REMOVEALL"),
  };
  return messages;
}

#include <new>

IMPLEMENT_DYNCREATE(CBxTransitionColor, CObject)
IMPLEMENT_DYNCREATE(CBxTransitionColorTable, CObject)

namespace {
// Initialising this constant makes that first call at load rather than at the first change.
[[maybe_unused]] const bool kMessagesAtLoad = (TransitionMessages(), true);
}

void CBxTransitionColor::SetColor(COLORREF color) {
  if (color == color_) return;
  color_ = color;
  Notify(kTctColorOfColor);
}

void CBxTransitionColor::SetPosition(LONG position) {
  if (position == position_) return;
  position_ = position;
  Notify(kTctPositionOfColor);
}

void CBxTransitionColor::Notify(WPARAM what) {
  if (owner_) {
    owner_->Notify(TransitionMessages().colorInfoChanged, what, reinterpret_cast<LPARAM>(this));
  }
}

CBxTransitionColorTable::~CBxTransitionColorTable() {
  notifyWindow_ = nullptr;
  RemoveAll();
}

HWND CBxTransitionColorTable::GetNotifyWindow() const {
  return notifyWindow_ && IsWindow(notifyWindow_) ? notifyWindow_ : nullptr;
}

void CBxTransitionColorTable::Notify(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (HWND window = GetNotifyWindow()) SendMessageW(window, message, wParam, lParam);
}

int CBxTransitionColorTable::SetSecondColor(COLORREF color) {
  if (color == secondColor_) return 0;
  secondColor_ = color;
  Notify(TransitionMessages().colorInfoChanged, kTctSecondColor, 0);
  return 1;
}

int CBxTransitionColorTable::SetFirstColor(COLORREF color) {
  if (color == firstColor_) return 0;
  firstColor_ = color;
  Notify(TransitionMessages().colorInfoChanged, kTctFirstColor, 0);
  return 1;
}

CBxTransitionColor* CBxTransitionColorTable::GetAt(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  // The table keeps ownership. The pointer survives AddColor, since a growing vector moves only
  // its unique_ptrs, but not the colour's removal.
  return colors_[static_cast<size_t>(index - 1)].get();
}

int CBxTransitionColorTable::AddColor(COLORREF color, LONG position) {
  auto made = std::unique_ptr<CBxTransitionColor>(new (std::nothrow)
                                                      CBxTransitionColor(this, color, position));
  if (!made) return 0;
  colors_.push_back(std::move(made));
  Notify(TransitionMessages().addColor, static_cast<WPARAM>(Count()), 0);
  return Count();
}

int CBxTransitionColorTable::RemoveColor(int index) {
  if (index < 1 || index > Count()) return 0;
  colors_.erase(colors_.begin() + (index - 1));
  // The index is the place the colour had; later colours have already moved down, so removing 2 of
  // 3 leaves the former third at 2.
  Notify(TransitionMessages().removeColor, static_cast<WPARAM>(index), 0);
  return 1;
}

void CBxTransitionColorTable::RemoveAll() {
  colors_.clear();
  Notify(TransitionMessages().removeAll, 0, 0);
}

void CBxTransitionColorTable::CopyFrom(const CBxTransitionColorTable& other) {
  // Going on with the table itself would empty the source before it was read.
  if (&other == this) {
    Notify(TransitionMessages().copy, static_cast<WPARAM>(Count()), 0);
    return;
  }
  // The window is set aside so that the steps of the copy tell nothing.
  const HWND window = notifyWindow_;
  notifyWindow_ = nullptr;
  RemoveAll();
  secondColor_ = other.secondColor_;
  firstColor_ = other.firstColor_;
  // AddColor makes new objects owned by this table, so they report to this table's window and not
  // the other's.
  for (const auto& color : other.colors_) AddColor(color->Color(), color->Position());
  notifyWindow_ = window;
  Notify(TransitionMessages().copy, static_cast<WPARAM>(Count()), 0);
}
