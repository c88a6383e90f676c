// The image-holding controls: the picture push buttons (one image per
// button state 0 to 3) and the bitmap list; the image entry the buttons
// and the bitmap labels keep.
//
// An image entry holds a GDI object, whether the entry owns it (and so
// deletes it), and its source: a resource identifier when the value fits
// in 16 bits, else a fixed global memory block (GlobalAlloc with
// GMEM_FIXED) that the entry owns and frees.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ButtonAccessible.h"
#include "ControlNumbers.h"
#include "ListItem.h"
#include "PictureLists.h"
#include "PushButtonBase.h"
#include "win/Gdi.h"

struct BxImageEntry {
  HGDIOBJ object = nullptr;
  DWORD owned = 0;
  uintptr_t source = 0;
  // Deletes an owned object, frees a block source and clears the entry;
  // a resource identifier is only forgotten.
  void Release();
};

// The picture push buttons (bitmap and DIB button). A press shows the
// button pressed while the left button or the space bar is held on it; a
// release inside clicks it and tells the parent (BN_CLICKED). With the
// toggle style each click flips the checked state; a button left neither
// checked nor pressed reports its state change to accessibility clients.
// BM_SETSTYLE gives the dialog's default-button role (default state 1),
// unless the never-default style bit refuses it; a default button clicks
// itself on Enter.
inline constexpr DWORD kImageButtonToggle = 0x04;

class CBxImageButton : public CBxPushButtonBase, public IBxButtonAnswers {
 public:
  // Accessible answers: a push button, default, pressed (also while
  // checked), focused, unavailable or focusable, invisible; the default
  // action "押す" clicks it as BM_CLICK does, flipping a toggle button.
  CBxAccessible& Accessible() override { return accessible_; }
  LONG AccRole() const override { return ROLE_SYSTEM_PUSHBUTTON; }
  LONG AccState() const override;
  UINT AccDefaultActionText() const override;
  HRESULT AccDoDefaultAction() override;
  // Takes a style (values above the class's highest are ignored); a change
  // of the toggle bit unchecks the button, a change of the never-default
  // bit clears the default state and sets the stock-event mask (no stock
  // mouse events and no capture by the base while the bit is set).
  void SetButtonStyle(DWORD style);
  DWORD ButtonStyle() const { return style_; }
  // The low 4 bits of the last BM_SETSTYLE; 1 is the default push button.
  DWORD DefaultState() const { return defaultState_; }
  BOOL Checked() const { return checked_; }
  // Checks (1) or unchecks a toggle button; other buttons ignore it.
  void SetCheck(LONG value, BOOL redraw);
  // Loads the bitmap resource id (found through the resource modules) into
  // an image slot (0 to 3); id 0 empties the slot. FALSE, the slot kept,
  // for another slot or a resource that cannot be had.
  virtual BOOL LoadImage(int slot, WORD id) = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter on a default button clicks it (as BM_CLICK) and is taken.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The image slot the button shows: 3 while disabled, 1 while pushed
  // (pressed, or a checked toggle button), 2 while focused, else 0; an
  // empty slot gives 0.
  int ShownImage() const;
  // Paints the button (ImageButton.cpp): the background (the parent's
  // button brush, or a dithered face for the checked look of masked
  // images), the raised or sunken frame unless the style leaves it out,
  // and the shown image in the interior, moved by a pixel while pushed.
  void Paint(HDC dc);

 protected:
  // highestStyle: the largest style the class takes; clickToggles: whether
  // BM_CLICK and Enter flip a toggle button (the DIB button only tells the
  // parent); noFrame and neverDefault: the style bits that leave the frame
  // out and refuse the default role.
  CBxImageButton(DWORD highestStyle, bool clickToggles, DWORD noFrame, DWORD neverDefault)
      : highestStyle_(highestStyle),
        clickToggles_(clickToggles),
        noFrame_(noFrame),
        neverDefault_(neverDefault) {}
  void OnPressedChanged() override;
  void OnClicked(bool shift) override;
  // Whether a slot holds an image, and draws it into the interior.
  virtual bool HasImage(int slot) const { return false; }
  virtual void DrawImage(HDC dc, const RECT& interior, int slot, bool checkedLook) {}
  // Whether the checked look shows the dithered face.
  virtual bool DitheredWhenChecked() const;
  // The text button's painting; only the bitmap button has one.
  virtual bool PaintsText() const { return false; }
  // Whether a focus change repaints (the DIB button only when the look
  // changes with it).
  virtual bool RepaintsOnFocus() const { return true; }
  void PaintText(HDC dc);
  bool Toggles() const { return (style_ & kImageButtonToggle) != 0; }
  bool CheckedLook() const { return !Pressed() && Toggles() && checked_; }

 private:
  void Flip();
  // BM_CLICK and Enter: a toggle flips (where the class does), then the
  // parent is told.
  void ClickedByMessage();

  DWORD highestStyle_;
  bool clickToggles_;
  DWORD noFrame_;
  DWORD neverDefault_;
  DWORD style_ = 0;
  DWORD defaultState_ = 0;
  BOOL checked_ = FALSE;
  CBxButtonAccessible accessible_{*this};
};

// Style bits the picture buttons share.
inline constexpr DWORD kImageButtonMasked = 0x01;
inline constexpr DWORD kImageButtonStretch = 0x02;
// The bitmap button's text mode, never-default role, system-colour images
// and frameless look.
inline constexpr DWORD kBitmapButtonText = 0x08;
inline constexpr DWORD kBitmapButtonNeverDefault = 0x10;
inline constexpr DWORD kBitmapButtonSystemColours = 0x20;
inline constexpr DWORD kBitmapButtonNoFrame = 0x40;
// The DIB button's never-default role and frameless look.
inline constexpr DWORD kDibButtonNeverDefault = 0x08;
inline constexpr DWORD kDibButtonNoFrame = 0x10;

class BWBitmapButton10 : public CBxImageButton {
 public:
  BWBitmapButton10() : CBxImageButton(127, true, kBitmapButtonNoFrame, kBitmapButtonNeverDefault) {}
  ~BWBitmapButton10() override;
  // Sets the image of a button state (0 to 3), releasing the one it had.
  void SetImage(int state, HGDIOBJ object, bool owned, uintptr_t source);
  HGDIOBJ Image(int state) const;
  // Releases the image of a state; states outside 0 to 3 are ignored.
  void ReleaseImage(int state);
  void ReleaseImages();
  BOOL LoadImage(int slot, WORD id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  bool HasImage(int slot) const override;
  void DrawImage(HDC dc, const RECT& interior, int slot, bool checkedLook) override;
  bool DitheredWhenChecked() const override;
  bool PaintsText() const override { return (ButtonStyle() & kBitmapButtonText) != 0; }

 private:
  // A bitmap resource as the style loads it: with the system-colour style
  // its standard grey tones take the button colours.
  HBITMAP LoadBitmapOf(WORD id) const;
  // WM_SYSCOLORCHANGE: the system-colour style loads each image again
  // from its resource in the new colours.
  void ReloadSysColorImages();

  std::array<BxImageEntry, 4> images_{};
};

// The DIB button: the image button of class 31, whose BM_CLICK only
// notifies (it flips no toggle). Its images are packed device-independent
// bitmaps (header, colour table, bits) the caller keeps, as resources are
// kept; the button draws nothing but its background and frame without a
// normal image.
class BWDIBButton10 : public CBxImageButton {
 public:
  BWDIBButton10() : CBxImageButton(31, false, kDibButtonNoFrame, kDibButtonNeverDefault) {}
  ~BWDIBButton10() override;
  // Sets the image of a button state (0 to 3; null clears it): a packed
  // DIB of size bytes, kept by the caller. FALSE for another state. An
  // image that does not hold what its header says is kept but not drawn.
  BOOL SetImage(int state, const BITMAPINFO* packed, size_t size);
  BOOL LoadImage(int slot, WORD id) override;
  // Sizes the window (no move, no z-order change, no activation) to the
  // normal image: its width (half of it when masked) and height, each plus
  // 4 for the frame unless the frameless style is set. FALSE without a
  // normal image.
  BOOL SizeToImage(BOOL redraw);

 protected:
  bool HasImage(int slot) const override;
  void DrawImage(HDC dc, const RECT& interior, int slot, bool checkedLook) override;
  bool RepaintsOnFocus() const override;

 private:
  std::array<const BITMAPINFO*, 4> dibs_{};
  std::array<size_t, 4> dibBytes_{};
  // Made from the normal image's colour table.
  HPALETTE palette_ = nullptr;
};

class BWBitmapList10;

// The bitmap list's object: the answers of its Acc* members and its
// pictures' names.
class CBxBitmapListAccessible : public CBxPictureListAccessible {
 public:
  explicit CBxBitmapListAccessible(BWBitmapList10& list) : list_(list) {}

 protected:
  BxPictureListAccess Access() const override;
  std::u16string ItemName(LONG child) const override;
  std::u16string DefaultAction(LONG child) const override;
  LONG Focus() const override;
  LONG Selection() const override;
  HRESULT Select(LONG flags, LONG child) override;
  HRESULT DoDefaultAction(LONG child) override;

 private:
  BWBitmapList10& list_;
};

// An item of the bitmap list: its picture, either the caller's bitmap
// (kept by the caller) or a packed bitmap resource from which the item
// makes its image on first drawing (owned, deleted with the item), and a
// value the list may keep with it (0 by default).
class CbxBitmapListItem : public CbxListItem {
  DECLARE_DYNCREATE(CbxBitmapListItem)

 public:
  CbxBitmapListItem() = default;
  ~CbxBitmapListItem() override;
  CbxBitmapListItem(const CbxBitmapListItem&) = delete;
  CbxBitmapListItem& operator=(const CbxBitmapListItem&) = delete;

  DWORD data = 0;
  HBITMAP given = nullptr;    // the caller's, kept by the caller
  const BYTE* dib = nullptr;  // a locked resource
  DWORD dibBytes = 0;
  HBITMAP made = nullptr;  // made from the resource on first drawing
};

// The bitmap list: pictures from the application's bitmap resources (or
// bitmaps given by the caller) as raised tiles in a grid of 32 x 32 cells;
// one of them has the focus (-1 none). Message 0xF7 adds the resources of
// an identifier range. A focus change fires event 2 with the item number
// and the accessibility focus and selection of its child; a double click,
// Enter or the accessible default action fires event 1.
class BWBitmapList10 : public CBxNumberedCtrl<BWBitmapList10> {
 public:
  static constexpr UINT kAddPictures = 0xF7;

  BWBitmapList10();
  ~BWBitmapList10() override;
  static std::span<const Entry> Numbers();
  // Appends an item showing the bitmap (kept by the caller), reports the
  // new child to accessibility clients and, with repaint, repaints.
  int AddItem(HBITMAP image, bool repaint);
  // Appends the bitmap resource (a packed bitmap found through the
  // resource modules); false, with nothing added, when it is missing.
  bool AddResource(WORD id);
  int Count() const { return static_cast<int>(items_.size()); }
  // The item at index from 0; null outside the list.
  const CbxBitmapListItem* Item(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
  }
  int FocusIndex() const { return view_.FocusIndex(); }
  const CBxPictureGrid& Grid() const { return view_.PictureGrid(); }
  // The bar child window of the view; null while it has not been made.
  HWND VerticalBar() const { return view_.Scroller()->Vertical(); }
  // The button face while enabled with items, else the window colour.
  COLORREF BackgroundColor() const;
  // Draws an item in the button look into the cell: a raised face (sunken
  // while the current item has the focus), edges lit from the top left
  // (the other way round for the current item), the image unless the
  // display option's bit 0 hides images (bit 2 stretches them, bit 1
  // shows the left half of two-state images) and a highlight frame on the
  // current item of a focused list.
  void DrawButtonItem(HDC dc, const RECT& cell, int index);
  // Draws an item as a tile: the face, a raised edge, the picture centred
  // at its own size and, on the focus item, a frame two pixels wide in the
  // highlight colour over the two rings inside the cell (dotted while the
  // list lacks the keyboard focus).
  void DrawItem(HDC dc, int index);
  // The painter's hooks: an item's cell in the look the display option
  // chooses, and the background colour over the rectangle.
  void PaintCell(HDC dc, const CBxItemCell& cell);
  void EraseRect(HDC dc, const RECT& rect);
  // The button look's display option (bit 0 no images, bit 1 two-state
  // images, bit 2 stretched); set repaints.
  void SetDisplayOption(LONG option);
  LONG DisplayOption() const { return displayOption_; }
  // The accessible name of the n-th picture: string 65464 followed by n.
  CString AccessibleName(int number) const;
  // The other accessible answers (see BxPictureListAccess): the focus item
  // counts as selected; pictures are offered only while the list is
  // enabled.
  BxPictureListAccess Access() const;
  LONG AccChildCount() const { return Count(); }
  // A picture's default action while the list is enabled: string 65463;
  // empty for none.
  CString AccDefaultAction(LONG child) const;
  // The focus item's number while the window has the focus (0 without
  // one), -1 while it lacks the focus.
  LONG AccFocus() const;
  // The focus item's number, 0 for none.
  LONG AccSelection() const { return FocusIndex() + 1; }
  HRESULT AccSelect(LONG flags, LONG child);
  // Event 1 and the double click's notice, as a double click; S_FALSE for
  // the list itself or a disabled list.
  HRESULT AccDoDefaultAction(LONG child);
  // The object that hands those answers to accessibility clients.
  CBxAccessible& Accessible() override { return accessible_; }
  void OnKey(UINT key);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  HRESULT GetVScrollBar(VARIANT* value);
  HRESULT PutVScrollBar(const VARIANT& value);
  HRESULT CallSelected(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelect(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallCount(const std::vector<VARIANT>& args, VARIANT* result);

  void Added();
  // The neighbours an arrow or auto-scroll step moves the focus to.
  int StepAbove(int index) const;
  int StepBelow(int index) const;
  int StepLeft(int index) const { return index > 0 ? index - 1 : index; }
  int StepRight(int index) const { return index + 1 < Count() ? index + 1 : index; }
  // While the button is held: the timer of the direction the point lies
  // beyond the items area runs while its step leads out of view.
  void AutoScroll(POINT point);
  // The vertical bar rule: shown while the setting is on, enabled while
  // the list is and the pictures exceed the cells.
  void UpdateScrollBar();
  void MoveFocus(int to, bool events);
  void Arrow(int target);
  void Choose();
  void NotifyDoubleClick();
  HBITMAP ImageOf(int index);
  // The list's graphics context, made on first use and kept until the
  // list goes (null when the library cannot make one).
  HGCI Context();

  std::vector<std::unique_ptr<CbxBitmapListItem>> items_;
  HGCI gci_ = nullptr;
  CBxPictureListView view_;
  LONG displayOption_ = 0;
  bool vScrollBar_ = true;
  bool tracking_ = false;
  CBxBitmapListAccessible accessible_{*this};
};
