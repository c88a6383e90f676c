// The items of a framework dialog: one object per control, whether the
// control is a child window (CBxDlgItemWindow) or a windowless push
// button, check box, radio button, group box or label that exists only as
// an item and is drawn and driven by its dialog (CBxWindowlessButton,
// CBxWindowlessStatic). The operations mirror the window functions, so the
// dialog's keyboard interface, painting and data exchange treat all
// controls alike.
//
// A dialog keeps its items in a list in tab order (template order), which
// is also their z-order: the first item lies on top.
#pragma once

#include <string>
#include <vector>

#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/ToolTip.h"
#include "zidu/Object.h"

class CBxAliasWnd;
class CBxDialog;
class COleControlContainer;
class COleControlSite;
class CBxDlgItem;

// The item that has the keyboard focus, at most one in the process.
CBxDlgItem* BxFocusItem();
// Makes `item` the focus item (null: none); answers the previous one.
CBxDlgItem* SetFocusItem(CBxDlgItem* item);

// Layout word bits of an item: a double click accepts the dialog (set by
// default); move right, stretch right, move down, stretch down with the
// dialog's size.
inline constexpr WORD kLayoutDoubleClickAccepts = 0x01;
inline constexpr WORD kLayoutMoveRight = 0x02;
inline constexpr WORD kLayoutStretchRight = 0x04;
inline constexpr WORD kLayoutMoveDown = 0x08;
inline constexpr WORD kLayoutStretchDown = 0x10;

// Messages the dialog gets when an item loses (1022) or gains (1023) the
// focus; wParam the control id.
inline constexpr UINT kItemFocusLost = 1022;
inline constexpr UINT kItemFocusGained = 1023;

// Context help ids every OK, Cancel and Help item gets at initialisation.
inline constexpr DWORD kHelpIdOk = 0xB95ED581;
inline constexpr DWORD kHelpIdCancel = 0xB95ED582;
inline constexpr DWORD kHelpIdHelp = 0xB95ED583;

// A dialog member through which dialog code reaches an item whatever its
// kind; bound by CBxDialog::DDX_ItemRef or Create. Going out of scope
// leaves the item alone; an item that goes unbinds its reference.
class CBxDlgItemRef {
 public:
  CBxDlgItemRef() = default;
  CBxDlgItemRef(const CBxDlgItemRef&) = delete;
  CBxDlgItemRef& operator=(const CBxDlgItemRef&) = delete;
  ~CBxDlgItemRef();

  CBxDlgItem* Item() const { return item_; }
  CBxDlgItem* operator->() const { return item_; }
  explicit operator bool() const { return item_ != nullptr; }

  // Creates an item in the dialog at run time (WS_CHILD is added). The
  // class names "Button", "Static", "ListBox" and "ComboBox" (any case)
  // stand for the standard classes; a button or label that qualifies is
  // windowless, everything else a window. FALSE when no item was made or
  // the reference is bound already.
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CBxDialog* dialog,
              UINT id);

  // Over the referenced item's style and button state; an unbound
  // reference answers FALSE and 0.
  // Whether the style lacks WS_DISABLED.
  BOOL IsEnabled() const;
  // The style's low byte: a button's kind (BS_...).
  int GetStyleByte() const;
  // The item's answer to BM_GETSTATE.
  int GetButtonState() const;

 private:
  friend class CBxDlgItem;
  friend class CBxDialog;
  void Bind(CBxDlgItem* item);
  CBxDlgItem* item_ = nullptr;
};

class CBxDlgItem : public CObject {
  DECLARE_DYNAMIC(CBxDlgItem)

 public:
  explicit CBxDlgItem(UINT id) : id_(id) {}
  CBxDlgItem(const CBxDlgItem&) = delete;
  CBxDlgItem& operator=(const CBxDlgItem&) = delete;
  // Unbinds the reference, stops being the focus item and leaves the
  // dialog's list.
  ~CBxDlgItem() override;

  // Binds the item to its control once the dialog window exists: the base
  // part gives OK, Cancel and Help their help ids and marks the item
  // initialised.
  virtual BOOL Init();
  // Paints a windowless item; window items paint themselves.
  virtual void Paint(HDC dc, const RECT& paint) = 0;
  // Whether the point (dialog client coordinates) lies in the visible item.
  virtual BOOL PtInItem(POINT point) = 0;
  // The item's tool in its dialog's tooltip: the window itself for a
  // window item, the control id and the item's rectangle for a windowless
  // one.
  virtual void FillToolInfo(TOOLINFOW* info) = 0;
  // Whether the character is the item's mnemonic ("&" in its text).
  virtual BOOL IsMnemonic(char16_t character);
  virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual UINT GetDlgCtrlID() = 0;
  virtual LONG GetWindowLong(int index) = 0;
  virtual LONG SetWindowLong(int index, LONG value) = 0;
  virtual DWORD GetContextHelpId() = 0;
  // Answers the previous id.
  virtual DWORD SetContextHelpId(DWORD helpId) = 0;
  virtual int GetWindowTextLength() = 0;
  virtual std::u16string GetWindowText() = 0;
  // Copies at most size - 1 characters and a terminating NUL; answers the
  // count copied.
  virtual int GetWindowText(LPWSTR buffer, int size) = 0;
  virtual void SetWindowText(LPCWSTR text) = 0;
  virtual HFONT GetFont() = 0;
  // Answers whether the item was enabled before.
  virtual BOOL EnableWindow(BOOL enable) = 0;
  virtual HWND GetSafeHwnd() = 0;
  // Gives the item the keyboard focus; answers the previous focus item.
  virtual CBxDlgItem* SetFocus() = 0;
  virtual BOOL ShowWindow(int show) = 0;
  // The item's rectangle in screen coordinates.
  virtual void GetWindowRect(RECT* rect) = 0;
  // The item's rectangle in its dialog's client coordinates, and moving it
  // there (the show state is kept).
  virtual void GetItemRect(RECT* rect) = 0;
  virtual void MoveItem(const RECT& rect) = 0;
  virtual void InvalidateRect(const RECT* rect, BOOL erase) = 0;
  virtual BOOL IsWindowVisible() = 0;
  // style = add | (style & ~remove); TRUE when it changed.
  virtual BOOL ModifyStyle(DWORD remove, DWORD add) = 0;
  virtual BOOL ModifyStyleEx(DWORD remove, DWORD add) = 0;
  virtual BOOL IsWindowless() const { return FALSE; }
  // Moves the item in its dialog's list (the tab order and z-order) behind
  // `after` unless SWP_NOZORDER, then places it as SetWindowPos does.
  // `after` is an item of the same dialog or one of the placeholders:
  // top, topmost and not-topmost put the item first, bottom last; an item
  // with a window has its window follow in the window order. FALSE for any
  // other `after` (a windowless item has taken the new rectangle then).
  virtual BOOL SetWindowPos(CBxDlgItem* after, int x, int y, int cx, int cy, UINT flags) = 0;
  // The placement record (length 44); a windowless item is always shown
  // normal, its normal rectangle its own.
  virtual BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) = 0;
  // A windowless item takes the normal rectangle and the shown state (SW_HIDE
  // hides, any other shows); FALSE for a length other than 44 or flags.
  virtual BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) = 0;

  // The placeholder items of the special insert-after handles HWND_TOP,
  // HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST; null for other handles.
  // They belong to no dialog.
  static CBxDlgItem* Placeholder(HWND special);
  // The item a window handle given as insert-after stands for: a
  // placeholder or the window's item.
  static CBxDlgItem* FromInsertAfter(HWND after);

  // The item's own fields.
  CBxDialog* Dialog() const { return dialog_; }
  WORD ImeSetting() const { return imeSetting_; }
  void SetImeSetting(WORD setting) { imeSetting_ = setting; }
  WORD Layout() const { return layout_; }
  void SetLayout(WORD layout) { layout_ = layout; }
  UINT Id() const { return id_; }
  BOOL IsInitialised() const { return (state_ & 1) != 0; }
  // The next and previous items of the dialog's list (null at the ends).
  CBxDlgItem* Next() const { return next_; }
  CBxDlgItem* Previous() const { return prev_; }

  // Convenience over GetWindowLong and SendMessage.
  DWORD Style() { return static_cast<DWORD>(GetWindowLong(GWL_STYLE)); }
  DWORD ExStyle() { return static_cast<DWORD>(GetWindowLong(GWL_EXSTYLE)); }
  LRESULT DlgCode() { return SendMessage(WM_GETDLGCODE, 0, 0); }
  bool IsVisibleAndEnabled() { return (Style() & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

 protected:
  friend class CBxDialog;
  friend class CBxDlgItemRef;
  friend CBxDlgItem* BxFocusItem();
  friend CBxDlgItem* SetFocusItem(CBxDlgItem* item);
  // Moves the item in its dialog's list behind `after` (an item of the
  // dialog or a placeholder) and its window, when it has one, behind the
  // window of the nearest windowed item before it (top or bottom for the
  // placeholders). FALSE, with nothing moved, for any other `after`.
  BOOL MoveInList(CBxDlgItem* after);
  // The item that has the keyboard focus, at most one in the process.
  static CBxDlgItem* focusItem_;
  UINT id_;
  WORD imeSetting_ = 0;
  WORD layout_ = kLayoutDoubleClickAccepts;
  CBxDialog* dialog_ = nullptr;
  CBxDlgItem* prev_ = nullptr;
  CBxDlgItem* next_ = nullptr;
  CBxDlgItemRef* ref_ = nullptr;
  DWORD state_ = 0;
};

// An item over a child window. The item subclasses the window: focus
// changes of the window make it the dialog's focus item, and the item goes
// with the window.
class CBxDlgItemWindow : public CBxDlgItem {
  DECLARE_DYNAMIC(CBxDlgItemWindow)

 public:
  explicit CBxDlgItemWindow(UINT id) : CBxDlgItem(id) {}
  ~CBxDlgItemWindow() override;

  BOOL Init() override;
  void Paint(HDC, const RECT&) override {}
  BOOL PtInItem(POINT point) override;
  void FillToolInfo(TOOLINFOW* info) override;
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetDlgCtrlID() override;
  LONG GetWindowLong(int index) override;
  LONG SetWindowLong(int index, LONG value) override;
  DWORD GetContextHelpId() override;
  DWORD SetContextHelpId(DWORD helpId) override;
  int GetWindowTextLength() override;
  std::u16string GetWindowText() override;
  int GetWindowText(LPWSTR buffer, int size) override;
  void SetWindowText(LPCWSTR text) override;
  HFONT GetFont() override;
  BOOL EnableWindow(BOOL enable) override;
  HWND GetSafeHwnd() override { return hwnd_; }
  CBxDlgItem* SetFocus() override;
  BOOL ShowWindow(int show) override;
  void GetWindowRect(RECT* rect) override;
  void GetItemRect(RECT* rect) override;
  void MoveItem(const RECT& rect) override;
  void InvalidateRect(const RECT* rect, BOOL erase) override;
  BOOL IsWindowVisible() override;
  BOOL ModifyStyle(DWORD remove, DWORD add) override;
  BOOL ModifyStyleEx(DWORD remove, DWORD add) override;
  BOOL SetWindowPos(CBxDlgItem* after, int x, int y, int cx, int cy, UINT flags) override;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) override;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) override;

  // Binds the item to the window: subclasses it and enters it in the
  // child-window map.
  void Attach(HWND hwnd);
  // The window item of a child window; null when it has none.
  static CBxDlgItemWindow* FromHandle(HWND hwnd);
  // The wrapper that names the item's built-in control (DDX_AliasWnd);
  // its window handle is cleared when the item goes.
  CBxAliasWnd* Alias() const { return alias_; }
  void SetAlias(CBxAliasWnd* alias) { alias_ = alias; }
  // A wrapper that goes is no item's alias any more.
  static void ForgetAlias(CBxAliasWnd* alias);
  // The control site of the item's outside control in the dialog's control
  // container, recorded once after the dialog's initialisation data ran;
  // null for any other control.
  COleControlSite* ControlSite() const { return site_; }
  bool SiteBound() const { return siteBound_; }
  // Records the site of the item's window in the dialog's container (null
  // when it holds none) and marks the item bound; nothing when it is bound
  // already or has no window.
  void BindControlSite(COleControlContainer* container);

 private:
  static LRESULT ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Keeps the list in the window order after the window went behind
  // `after` (a sibling or a special handle).
  void FollowWindowOrder(HWND after);
  void Detach();
  HWND hwnd_ = nullptr;
  WNDPROC previous_ = nullptr;
  // The context help id of the window.
  DWORD helpId_ = 0;
  CBxAliasWnd* alias_ = nullptr;
  COleControlSite* site_ = nullptr;
  bool siteBound_ = false;
};

// A windowless item: its style, rectangle, text and font are its own.
class CBxDlgItemWindowless : public CBxDlgItem {
  DECLARE_DYNAMIC(CBxDlgItemWindowless)

 public:
  // From a template item of the dialog (rectangle in dialog units until
  // Init).
  explicit CBxDlgItemWindowless(const BwDialogItem& item);
  ~CBxDlgItemWindowless() override;

  BOOL Init() override;
  BOOL PtInItem(POINT point) override;
  void FillToolInfo(TOOLINFOW* info) override;
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetDlgCtrlID() override { return id_; }
  LONG GetWindowLong(int index) override;
  LONG SetWindowLong(int index, LONG value) override;
  DWORD GetContextHelpId() override { return helpId_; }
  DWORD SetContextHelpId(DWORD helpId) override;
  int GetWindowTextLength() override { return static_cast<int>(text_.size()); }
  std::u16string GetWindowText() override { return text_; }
  int GetWindowText(LPWSTR buffer, int size) override;
  void SetWindowText(LPCWSTR text) override;
  HFONT GetFont() override { return font_; }
  BOOL EnableWindow(BOOL enable) override;
  HWND GetSafeHwnd() override { return nullptr; }
  CBxDlgItem* SetFocus() override;
  BOOL ShowWindow(int show) override;
  void GetWindowRect(RECT* rect) override;
  void GetItemRect(RECT* rect) override { *rect = rect_; }
  void MoveItem(const RECT& rect) override;
  void InvalidateRect(const RECT* rect, BOOL erase) override;
  BOOL IsWindowVisible() override { return (style_ & WS_VISIBLE) != 0; }
  BOOL ModifyStyle(DWORD remove, DWORD add) override;
  BOOL ModifyStyleEx(DWORD remove, DWORD add) override;
  BOOL IsWindowless() const override { return TRUE; }
  BOOL SetWindowPos(CBxDlgItem* after, int x, int y, int cx, int cy, UINT flags) override;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) override;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) override;

  // The dialog window the item lives in.
  HWND DialogWindow() const;

 protected:
  friend class CBxDlgItemRef;
  // The label-like background: the dialog's static colour brush, or
  // nothing with WS_EX_TRANSPARENT; sets the DC's text colour and mode.
  void PaintBackground(HDC dc, const RECT& rect);
  // Draws text embossed when the item is disabled.
  void DrawItemText(HDC dc, RECT rect, UINT format);
  // The item's tip in the dialog's tooltip takes its rectangle.
  void UpdateToolRect();

  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  RECT rect_{};
  DWORD helpId_ = 0;
  std::u16string className_;
  WORD classAtom_ = 0;
  std::u16string text_;
  WORD resourceId_ = 0;  // the template's title when it was an ordinal
  std::vector<BYTE> creationData_;
  HFONT font_ = nullptr;
};

// A windowless label, frame, icon or bitmap.
class CBxWindowlessStatic : public CBxDlgItemWindowless {
  DECLARE_DYNAMIC(CBxWindowlessStatic)

 public:
  static constexpr int kNoImage = -1;
  static constexpr int kOwnedImage = 0x1000;
  explicit CBxWindowlessStatic(const BwDialogItem& item) : CBxDlgItemWindowless(item) {}
  ~CBxWindowlessStatic() override;

  BOOL Init() override;
  void Paint(HDC dc, const RECT& paint) override;
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ReleaseImage();
  void PaintIcon(HDC dc, const RECT& r);
  void PaintBitmap(HDC dc, const RECT& r);
  int imageType_ = kNoImage;
  HANDLE image_ = nullptr;
};

// A windowless push button, check box, radio button or group box.
class CBxWindowlessButton : public CBxDlgItemWindowless {
  DECLARE_DYNAMIC(CBxWindowlessButton)

 public:
  explicit CBxWindowlessButton(const BwDialogItem& item) : CBxDlgItemWindowless(item) {}

  BOOL Init() override;
  void Paint(HDC dc, const RECT& paint) override;
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DWORD Type() const { return style_ & BS_TYPEMASK; }
  bool IsPushButton() const { return Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON; }
  void Press();
  void Release();
  void Repaint();
  DWORD buttonState_ = 0;  // bits 0-1 check, 2 pushed, 3 focus
};
