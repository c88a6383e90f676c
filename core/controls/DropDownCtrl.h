// The drop-down control base of the combo and the drop-down list, and the
// drop list window it shows its items in.
//
// The base draws a sunken frame with a drop button at its right edge,
// decides when its list opens and closes, where it shows on the screen and
// how large it is, routes the mouse (it holds the capture while the list is
// open) and the keys to the list, and turns the list's notices into
// selection changes through operations the two controls override.
//
// The drop list window is a top-most window of the desktop that shows the
// drop list view under or above the control; it is made on the first
// opening and hidden, not destroyed, when the list closes.
#pragma once

#include <memory>
#include <string>

#include "BuiltInCtrl.h"
#include "DropButton.h"
#include "DropDownSelectAccessible.h"
#include "DropListView.h"
#include "win/Dialog.h"

class CBxDropDownCtrl;
class CBxDropListAccessible;

class CBxDropListWnd : public CWnd, public CBxDropListViewHost {
 public:
  // The window's class style, window style and extended style.
  static constexpr UINT kClassStyle = 0x823;   // CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_SAVEBITS
  static constexpr DWORD kStyle = 0x46000000;  // WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
  static constexpr DWORD kExStyle = 0x80;      // WS_EX_TOOLWINDOW

  explicit CBxDropListWnd(CBxDropDownCtrl* owner);
  ~CBxDropListWnd() override;

  CBxDropListView& View() { return *view_; }
  const CBxDropListView& View() const { return *view_; }
  CBxDropDownCtrl* Owner() const { return owner_; }
  // Makes the window (hidden) when it does not exist yet.
  BOOL CreateListWindow();
  bool IsShown() const;

  // The owner's mouse and keys while it holds the capture; points in the
  // list's client coordinates. Those on the vertical bar go to the bar.
  void OwnerDblClk(UINT flags, int x, int y);
  void OwnerKeyDown(UINT key, UINT repeat, UINT flags);
  void OwnerButtonDown(UINT flags, int x, int y);
  void OwnerButtonUp(UINT flags, int x, int y);
  void OwnerMouseMove(UINT flags, int x, int y);
  // Whether a client point lies on the shown vertical bar.
  bool OnBar(POINT point) const;

  int GetCurrentIndex() const { return view_->GetCurrentIndex(); }
  // Only for -1 <= i <= the count.
  void SetCurrentIndex(int i);
  int GetCount() const { return view_->Count(); }
  // The font the item texts are drawn with (made from the owner's
  // parent's font when the window is made).
  void EnsureTextFont();

  // ---- the view's notices, passed on to the owner ----
  // A new hot item is told to accessibility clients as the list's
  // selection and focus (child: its position + 1).
  void FocusEvent(CbxDropListTextItem* o, CbxDropListTextItem* n) override;
  void ClickEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int f) override;
  void ReleaseEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int f) override;
  void EnterEvent(CbxDropListTextItem* c, CbxDropListTextItem* h, int changed) override;
  void EscapeEvent(int flag) override;
  void HoverEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int f) override;
  void TrackEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int f) override;
  void KeyUpEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void KeyDownEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void KeyRightEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void KeyLeftEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void PageUpEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void PageDownEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void HomeEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  void EndEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int moved) override;
  HWND OwnerWindow() const override;
  int OwnerLines() const override;
  HFONT DrawFont() const override { return textFont_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnVScroll(int code, int position);
  void ToBar(UINT message, WPARAM flags, POINT point);

  CBxDropDownCtrl* owner_;
  std::unique_ptr<CBxDropListView> view_;
  std::unique_ptr<CBxDropListAccessible> accessible_;
  HFONT textFont_ = nullptr;
};

class CBxDropDownCtrl : public CBxBuiltInCtrl, public CBxComboLikeParts {
 public:
  // State bits.
  static constexpr UINT kOpen = 0x001;
  static constexpr UINT kNoButton = 0x008;
  static constexpr UINT kOpeningClick = 0x010;
  static constexpr UINT kReleasePending = 0x020;
  static constexpr UINT kAltClosed = 0x040;
  static constexpr UINT kChanged = 0x080;
  static constexpr UINT kEscaping = 0x100;
  // The drop button's control id.
  static constexpr UINT kButtonId = 1001;

  ~CBxDropDownCtrl() override;

  CBxDropListWnd& ListWindow() { return *listWindow_; }
  CBxDropListView& View() { return listWindow_->View(); }
  const CBxDropListView& View() const { return listWindow_->View(); }
  UINT State() const { return state_; }
  bool IsOpen() const { return (state_ & kOpen) != 0; }
  int MinListWidth() const { return minListWidth_; }
  const RECT& ListRect() const { return listRect_; }
  int GetDropLines() const { return dropLines_; }
  void SetDropLines(int n);
  // The list window's hot position + 1 while the list has items, else -1.
  int GetCurrentPosition() const;

  // ---- the base's operations ----
  virtual void DrawFrame(HDC dc, const RECT& rect);
  virtual void UpdateButtonColours();
  virtual bool NeedsScrollBar() const { return dropLines_ < View().Count(); }
  virtual void ShowList(int x, int y, int width, int height);
  virtual void CloseList(int commit, int fromList);
  virtual void ButtonlessPress(UINT message, UINT flags, int x, int y) {}
  virtual int ItemAreaLeftInset() const { return 3; }
  virtual int ItemAreaTopInset() const { return 3; }
  virtual int ItemAreaRightInset() const { return 2; }
  virtual int ItemAreaBottomInset() const { return 2; }
  virtual int ListMargin1() const { return 1; }
  virtual int ListMargin2() const { return 1; }
  virtual int ListMargin3() const { return 1; }
  virtual int ListMargin4() const { return 1; }
  virtual CBxDropButton* GetButton();
  virtual void EnsureCurrentVisible() { View().EnsureFocusVisible(); }
  virtual LRESULT GetDlgCodeAnswer() { return DLGC_WANTARROWS; }
  virtual int ListWidth();
  virtual int ListHeight();
  virtual void SetCommittedItem(CbxDropListTextItem* item);
  virtual CbxDropListTextItem* GetCommittedItem() const { return View().GetSelected(); }
  virtual void OpenList();
  virtual void BeforeOpen() {}
  virtual void AfterOpen() {}
  virtual void OnClosing(int commit) {}
  virtual void SelectItem(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem) {
    state_ |= kChanged;
  }
  // Places the open list again (after its number of lines changed).
  virtual void RepositionList();
  virtual void Toggle(int commit);

  // ---- the list's notices ----
  virtual void OnListEnter() { Toggle(1); }
  virtual void OnListEscape();
  // The key, page, Home and End notices: a move selects the new item in
  // place of the committed one.
  virtual void OnListKey(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int moved);
  // Up and Down: as the other keys unless the control tells them apart.
  virtual void OnListKeyUp(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int moved) {
    OnListKey(oldItem, newItem, moved);
  }
  virtual void OnListKeyDown(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem,
                             int moved) {
    OnListKey(oldItem, newItem, moved);
  }
  virtual void OnListRelease(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int flag);

  // ---- what accessibility clients see: a combo box of a field, the
  // button and the list ----
  CBxAccessible& Accessible() override { return *accessible_; }
  HWND PartsWindow() const override { return GetSafeHwnd(); }
  HWND DroppedWindow() const override { return listWindow_->GetSafeHwnd(); }
  bool PartsDropped() const override { return IsOpen(); }
  bool ButtonShownPressed() const override { return button_ && button_->Pressed(); }
  RECT ButtonPartRect() const override { return button_ ? button_->Rect() : RECT{}; }
  void ToggleDropped() override { Toggle(CommitFlag()); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Put on a window that exists already, the control sets itself up as
  // on its creation.
  BOOL SubclassWindow(HWND hwnd) override;
  LRESULT OnMnemonic(MSG* msg) override;
  // While the list is open, Enter and Escape go straight to the key
  // handling and are not the dialog's.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  CBxDropDownCtrl();
  // The messages of the control after the button saw them.
  virtual LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
    return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  }
  // WM_CREATE: default creation, then SetUpWindow.
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  // What the control sets up on its window, made or subclassed: the input
  // method detached and the drop button attached.
  virtual void SetUpWindow();
  virtual LRESULT OnMButtonUp(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnRButtonUp(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  virtual void Paint(HDC dc, const RECT& rect, UINT flags);
  LRESULT OnSysKeyDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  // The closed list's Left and Right: the committed item's neighbour
  // (round the ends) becomes committed and hot.
  void StepClosed(bool forward);
  RECT ButtonRectFromClient() const;
  // Adds an item (before a display position; -1 or beyond the list
  // appends): told to accessibility, committed and hot when it is the only
  // one, and the list's minimum width grows to its text. The item's
  // display position.
  int AddListItem(LPCWSTR text, int position);
  // Deletes the item at a display position; the minimum width shrinks when
  // it held the widest text.
  void RemoveListItem(int index);
  // An item's text width in the view's font on the control's window; 0
  // without a window.
  int ListTextWidth(const CbxDropListTextItem* item);
  bool CommitFlag() const { return (state_ & kChanged) != 0; }
  // The button when one was made.
  CBxDropButton* Button() const { return button_.get(); }

  // The accessible object; a control with answers of its own puts its own
  // in place in its constructor.
  std::unique_ptr<CBxDropDownSelectAccessible> accessible_;
  UINT state_ = 0;
  int minListWidth_ = 0;
  CbxDropListTextItem* savedCurrent_ = nullptr;

 private:
  void LButtonDown(UINT flags, POINT point, bool doubleClick);
  // Whether a screen point lies on the shown list window; its client
  // coordinates.
  bool OnListWindow(POINT client, POINT* listPoint) const;

  std::unique_ptr<CBxDropListWnd> listWindow_;
  std::unique_ptr<CBxDropButton> button_;
  int dropLines_ = 7;
  RECT listRect_{};
};

// The combo messages' 8-bit texts: null for a null or unconvertible text.
std::unique_ptr<std::u16string> BxComboTextFromMultiByte(LPCSTR text);
// The 8-bit form of a UTF-16 text, without its NUL.
std::string BxComboTextToMultiByte(const std::u16string& text);
// The 8-bit length of an item's text, or writes it with its NUL to out:
// CB_GETLBTEXTLEN and CB_GETLBTEXT. -1 for no item, an item without text or
// a null buffer.
LRESULT BxComboItemTextLength(const CbxDropListTextItem* item);
LRESULT BxComboCopyItemText(const CbxDropListTextItem* item, LPARAM out);
