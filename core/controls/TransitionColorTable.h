// The colours of a multi-colour gradation: a first colour (where it ends), a second colour (where
// it starts) and the intermediate colours between them, each at a position in the owning control's
// units. The gradation controls that own a table name their window as its notification window;
// every change is sent to that window at once (SendMessage) with one of the five registered
// messages "WM_TCT_COLORINFOCHANGED", "WM_TCT_ADDCOLOR", "WM_TCT_REMOVECOLOR", "WM_TCT_COPY" and
// "WM_TCT_REMOVEALL". Setters that change nothing send nothing. Intermediate colours are counted
// from 1.
#pragma once

#include "HandedOverObject.h"
#include <memory>
#include <vector>

#include "win/Handles.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"
#include "zidu/Object.h"

// The numbers of the five registered messages, registered at load.
struct BxTransitionMessages {
  UINT colorInfoChanged;
  UINT addColor;
  UINT removeColor;
  UINT copy;
  UINT removeAll;
};
const BxTransitionMessages& TransitionMessages();

// wParam of "WM_TCT_COLORINFOCHANGED": what changed.
inline constexpr WPARAM kTctSecondColor = 0;
inline constexpr WPARAM kTctFirstColor = 1;
inline constexpr WPARAM kTctColorOfColor = 2;  // lParam: the colour object
inline constexpr WPARAM kTctPositionOfColor = 3;

class CBxTransitionColorTable;

class CBxTransitionColor : public CObject {
  DECLARE_DYNCREATE(CBxTransitionColor)

 public:
  CBxTransitionColor() = default;
  CBxTransitionColor(CBxTransitionColorTable* owner, COLORREF color, LONG position)
      : color_(color), position_(position), owner_(owner) {}

  COLORREF Color() const { return color_; }
  LONG Position() const { return position_; }
  // Each stores a changed value and tells the owner's window.
  void SetColor(COLORREF color);
  void SetPosition(LONG position);

 private:
  void Notify(WPARAM what);

  COLORREF color_ = 0;
  LONG position_ = 0;
  CBxTransitionColorTable* owner_ = nullptr;
};

class CBxTransitionColorTable : public CObject {
  DECLARE_DYNCREATE(CBxTransitionColorTable)

 public:
  // Handed to controls by address (HandedOverObject.h).
  static constexpr bool kHandedOver = true;

 private:
  CBxHandedOverMark<CBxTransitionColorTable> handedOver_{this};

 public:
  static constexpr COLORREF kDefaultFirstColor = 0xFFFFFF;
  static constexpr COLORREF kDefaultSecondColor = 0;

  CBxTransitionColorTable() = default;
  // Forgets the notification window first: a table going away tells
  // nothing.
  ~CBxTransitionColorTable();
  CBxTransitionColorTable(const CBxTransitionColorTable&) = delete;
  CBxTransitionColorTable& operator=(const CBxTransitionColorTable&) = delete;

  COLORREF SecondColor() const { return secondColor_; }
  COLORREF FirstColor() const { return firstColor_; }
  // 1 when the colour changed, 0 when it was the same.
  int SetSecondColor(COLORREF color);
  int SetFirstColor(COLORREF color);

  int Count() const { return static_cast<int>(colors_.size()); }
  // The colour at the 1-based index; null when there is none.
  CBxTransitionColor* GetAt(int index) const;
  // Appends a colour; its 1-based position.
  int AddColor(COLORREF color, LONG position);
  // 1, or 0 for an index that names no colour.
  int RemoveColor(int index);
  // Deletes every colour and then tells the window.
  void RemoveAll();
  // Becomes a copy of the other table (first and second colours and every
  // colour in order) and tells the window once, with "WM_TCT_COPY" and the
  // count now held.
  void CopyFrom(const CBxTransitionColorTable& other);

  void SetNotifyWindow(HWND window) { notifyWindow_ = window; }
  // The notification window while it is still a window, else null.
  HWND GetNotifyWindow() const;
  // Sends the message to the notification window, if there is one.
  void Notify(UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  COLORREF firstColor_ = kDefaultFirstColor;
  COLORREF secondColor_ = kDefaultSecondColor;
  std::vector<std::unique_ptr<CBxTransitionColor>> colors_;
  HWND notifyWindow_ = nullptr;
};
