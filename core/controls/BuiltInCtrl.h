// The base of the core's built-in dialog controls and their stock part.
//
// Every built-in control is a window object (CBxBuiltInCtrl) that embeds a
// stock part (IBxCtrl). Dialogs and the control wrapper talk to the part as
// to an ActiveX control: properties and methods by dispatch number, stock
// properties, persistent properties from a property exchange, a kind. The
// part filters every message of the control first: it fires the stock
// events (Click, DblClick, KeyDown, KeyPress, KeyUp, MouseDown, MouseMove,
// MouseUp) into the parent's event-sink map through its command routing
// (code CN_EVENT) and answers the registered message
// "Bfex Window Message for Getting IBxCtrl" with itself.
//
// Arguments and results follow the class library's automation calls
// (COleDispatchDriver): the same variadic values and result addresses,
// so the wrapper hands one call to either a built-in control or an
// ActiveX control.
#pragma once

#include <cstdarg>
#include <functional>
#include <vector>

#include "../framework/BxAccessible.h"
#include "com/OleControl.h"
#include "zidu/OleDispatchDriver.h"
#include "zidu/PropExchange.h"
#include "zidu/Wnd.h"

class CBxAliasWnd;
class CBxBuiltInCtrl;

// Kinds a control answers: the dialog treats a text-input control like an
// edit for the input method and a list control like a list box.
inline constexpr int kBxKindPlain = 0;
inline constexpr int kBxKindTextInput = 2;
inline constexpr int kBxKindList = 4;

// Stock property bits ("_StockProps").
inline constexpr DWORD kStockBackColor = 0x01;
inline constexpr DWORD kStockCaption = 0x02;
inline constexpr DWORD kStockFont = 0x04;
inline constexpr DWORD kStockForeColor = 0x08;
inline constexpr DWORD kStockText = 0x10;
inline constexpr DWORD kStockBorderStyle = 0x20;
inline constexpr DWORD kStockEnabled = 0x40;
inline constexpr DWORD kStockAppearance = 0x80;

// Stock event bits of the event mask, and their dispatch ids.
inline constexpr DWORD kEventClick = 0x01;
inline constexpr DWORD kEventDblClick = 0x02;
inline constexpr DWORD kEventKeyDown = 0x04;
inline constexpr DWORD kEventKeyPress = 0x08;
inline constexpr DWORD kEventKeyUp = 0x10;
inline constexpr DWORD kEventMouseDown = 0x20;
inline constexpr DWORD kEventMouseMove = 0x40;
inline constexpr DWORD kEventMouseUp = 0x80;
// The control takes neither the focus nor the mouse capture on clicks.
inline constexpr DWORD kEventNoCaptureOrFocus = 0x80000000;
inline constexpr DWORD kEventAllStock = 0xFF;

inline constexpr DISPID DISPID_CLICK = -600;
inline constexpr DISPID DISPID_DBLCLICK = -601;
inline constexpr DISPID DISPID_KEYDOWN = -602;
inline constexpr DISPID DISPID_KEYPRESS = -603;
inline constexpr DISPID DISPID_KEYUP = -604;
inline constexpr DISPID DISPID_MOUSEDOWN = -605;
inline constexpr DISPID DISPID_MOUSEMOVE = -606;
inline constexpr DISPID DISPID_MOUSEUP = -607;

// The version of the property data the built-in controls write.
inline constexpr DWORD kBxPropertyVersion = 0x00010000;

// The private message that puts a byte at the head of the queue.
inline constexpr UINT kTrailByteMarker = 0x379;

// The number of the registered message that asks a window for its stock
// part.
UINT BxGetCtrlMessage();

// The stock part of a built-in control.
class IBxCtrl {
 public:
  explicit IBxCtrl(CBxBuiltInCtrl* control);
  virtual ~IBxCtrl();
  IBxCtrl(const IBxCtrl&) = delete;
  IBxCtrl& operator=(const IBxCtrl&) = delete;

  virtual HRESULT GetProperty(DISPID id, VARTYPE type, void* value);
  virtual HRESULT GetPropertyImpl(DISPID id, VARTYPE type, void* value);
  // The value follows as one variadic argument of type's kind (a text as
  // a UTF-16 pointer).
  HRESULT SetProperty(DISPID id, VARTYPE type, ...);
  virtual HRESULT SetPropertyV(DISPID id, VARTYPE type, va_list args);
  HRESULT InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                       const char* paramInfo, ...);
  virtual HRESULT InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                const char* paramInfo, va_list args);
  // Loads (or stores) the persistent properties through an archive; a
  // load repaints the window. A load that runs past the data answers
  // E_FAIL with what was read before kept.
  virtual HRESULT LoadProperties(CArchive& archive);
  // Enters window -> part into the map of built-in controls when window
  // is the control's own; else E_INVALIDARG and nothing changes.
  virtual HRESULT AttachWindow(HWND window);
  virtual HRESULT DetachWindow();
  virtual LRESULT OnMnemonic(MSG* msg);
  virtual int GetControlKind();
  virtual void DoPropExchange(CPropExchange* px);

  CBxBuiltInCtrl* Control() const { return control_; }
  HWND Window() const;

  // The message filter of the control's window procedure; passOn hands a
  // message to the control's own handling.
  LRESULT MessageFilter(UINT message, WPARAM wParam, LPARAM lParam);
  // Fires a stock event into the parent window object's event-sink map
  // (types: the class library's parameter codes); dropped without a
  // parent object. FALSE when the control's window is gone afterwards.
  BOOL FireEvent(DISPID id, const char* types, ...);
  // Reads "_ExtentX", "_ExtentY" and the stock properties. 1.
  int LoadStockProperties(CPropExchange* px);
  // Writes them in the same order and layout: the extents, the mask, then
  // the values the mask selects, as the control and its window have them
  // now. 1.
  int StoreStockProperties(CPropExchange* px);
  // Loads or stores, as the exchange goes.
  int ExchangeStockProperties(CPropExchange* px);
  // The convention of the controls that persist their properties: their
  // version first, then the stock properties. Data of another version
  // than the control's reads no stock properties and changes nothing
  // (FALSE); storing writes the control's version.
  BOOL ExchangeVersionAndStock(CPropExchange* px, DWORD version = kBxPropertyVersion);

  // What the control class fires.
  void SetEventMask(DWORD mask) { eventMask_ = mask; }
  DWORD EventMask() const { return eventMask_; }
  DWORD StockProps() const { return stockProps_; }
  COLORREF BackColor() const { return backColor_; }
  COLORREF ForeColor() const { return foreColor_; }
  void SetBackColor(COLORREF color) { backColor_ = color; }
  void SetForeColor(COLORREF color) { foreColor_ = color; }
  const CString& Caption() const { return caption_; }
  void SetCaption(const CString& text) { caption_ = text; }
  const CFontDesc& Font() const { return fontHolder_; }
  LONG ExtentX() const { return extentX_; }
  LONG ExtentY() const { return extentY_; }

 private:
  LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnChar(WPARAM wParam, LPARAM lParam);
  LRESULT OnButtonDown(UINT message, WPARAM wParam, DWORD button, LPARAM lParam, bool doubleClick);
  LRESULT OnButtonUp(UINT message, WPARAM wParam, DWORD button, LPARAM lParam);
  void PutByteAtHead(BYTE byte);
  bool RemoveQueuedChar(MSG* removed);
  // Makes the stock font's handle from its description once; null without
  // a window or a size.
  HFONT RealiseFont();

  CBxBuiltInCtrl* control_;
  DWORD stockProps_ = 0;
  LONG extentX_ = 0;
  LONG extentY_ = 0;
  COLORREF backColor_;
  COLORREF foreColor_;
  CFontDesc fontHolder_;
  HFONT font_ = nullptr;
  HFONT realisedFont_ = nullptr;  // made by RealiseFont, deleted with the part
  CString caption_;
  DWORD eventMask_ = 0;
  DWORD buttonsDown_ = 0;
  DWORD doubleClicked_ = 0;
  HWND attached_ = nullptr;
};

// The stock part of a built-in control window; null for a null handle or
// a window that is no built-in control.
IBxCtrl* FindNativeControl(HWND window);

// The base class of the built-in controls. A control class overrides the
// six operations (or the three value hooks under them) to add its own
// dispatch numbers; numbers it does not know go to the stock handling.
class CBxBuiltInCtrl : public CWnd {
 public:
  CBxBuiltInCtrl();
  ~CBxBuiltInCtrl() override;

  IBxCtrl& StockPart() { return stock_; }
  // The stock Enabled state, set without the dispatch route: the window is
  // enabled or disabled when it differs, and repainted.
  void SetStockEnabled(BOOL enabled);

  virtual HRESULT OnGetProperty(DISPID id, VARTYPE type, void* value);
  virtual HRESULT OnSetProperty(DISPID id, VARTYPE type, va_list args);
  virtual HRESULT OnInvoke(DISPID id, WORD flags, VARTYPE resultType, void* result,
                           const char* paramInfo, va_list args);
  virtual LRESULT OnMnemonic(MSG* msg) { return 0; }
  virtual int GetControlKind() { return kBxKindPlain; }
  virtual void DoPropExchange(CPropExchange* px);
  // The accessible object the control's window hands out for WM_GETOBJECT
  // (the client area) and cuts loose at WM_NCDESTROY. The base object
  // answers for the control alone; a control with child elements or
  // answers of its own returns its own object.
  virtual CBxAccessible& Accessible() { return accessible_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Hands the window's font to the stock part, subclasses the window and
  // attaches the stock part.
  BOOL SubclassWindow(HWND hwnd) override;

  // The wrapper that made this control for a standard window, if any.
  CBxAliasWnd* m_pOwnerWrapper = nullptr;

 protected:
  // A control's own numbers, as values: S_OK when the number is the
  // control's (value set), DISP_E_MEMBERNOTFOUND to leave it to the stock
  // handling, another failure to refuse it.
  virtual HRESULT GetOwnProperty(DISPID id, VARIANT* value);
  virtual HRESULT PutOwnProperty(DISPID id, const VARIANT& value);
  // Methods and indexed properties: args in the order given.
  virtual HRESULT CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                                VARIANT* result);

  // The stock properties.
  HRESULT GetStockProperty(DISPID id, VARIANT* value);
  HRESULT PutStockProperty(DISPID id, const VARIANT& value);

  friend class IBxCtrl;
  // WM_PALETTECHANGED: repaints with erase unless this control's own
  // window changed the palette.
  virtual void OnPaletteChangedBy(HWND changer);
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::WindowProc(message, wParam, lParam);
  }

  // Shared handlers a control's message map names (ON_MESSAGE):
  // WM_CREATE: the default creation (-1 when it fails), then the window is
  // left without an input method; 0.
  LRESULT OnCreateWithoutInput(WPARAM wParam, LPARAM lParam);
  // The same for a window a control creates itself, whose creation
  // message may come without a create structure: then the default
  // creation is skipped.
  LRESULT OnCreateWithoutInputOptional(WPARAM wParam, LPARAM lParam);
  // WM_SIZE: default processing, then the whole window is invalidated
  // without erase.
  LRESULT OnSizeInvalidate(WPARAM wParam, LPARAM lParam);
  // WM_SETFOCUS, WM_KILLFOCUS and WM_ENABLE: default processing, then the
  // whole window is invalidated with erase.
  LRESULT OnStateInvalidate(WPARAM wParam, LPARAM lParam);

 private:
  IBxCtrl stock_;
  CBxAccessible accessible_;
};

// The accessible object of a control whose child elements are numbered 1
// to a count the control knows (one per tab, cell or item): those and the
// control itself are valid child ids, any other id or type is refused.
class CBxCountedAccessible : public CBxAccessible {
 public:
  explicit CBxCountedAccessible(std::function<LONG()> count) : count_(std::move(count)) {}
  BOOL IsValidChild(const VARIANT& child) override;
  // With the children enumerated, IEnumVARIANT gives a new enumerator over
  // VT_I4 1 to the count as it is now (E_OUTOFMEMORY when it cannot be
  // made); otherwise, and for other interfaces, as every object answers.
  HRESULT QueryInterface(REFIID iid, void** object) override;

 protected:
  void SetEnumeratesChildren(bool enumerates) { enumerates_ = enumerates; }

 private:
  std::function<LONG()> count_;
  bool enumerates_ = false;
};

// The list and combo pickers that live on standard list and combo boxes:
// the same protocol on a subclassed standard window.
class CBxBuiltInListBox : public CBxBuiltInCtrl {
 public:
  // A new font sets the item height to the font's height before the stock
  // part takes the font.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // A list repaints on every palette change, its own included.
  void OnPaletteChangedBy(HWND changer) override;
};
class CBxBuiltInComboBox : public CBxBuiltInCtrl {};

// Value helpers of the control classes.
LONG BxVariantLong(const VARIANT& value, LONG fallback = 0);
CString BxVariantText(const VARIANT& value);
VARIANT BxLongVariant(LONG value);
VARIANT BxShortVariant(SHORT value);
VARIANT BxBoolVariant(BOOL value);
// A new BSTR variant (the receiver clears it).
VARIANT BxTextVariant(LPCWSTR text);
