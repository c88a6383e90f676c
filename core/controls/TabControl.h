// The framework's own tab strip: one tab per page of a tabbed dialog, drawn
// by the program instead of the system's tab control. It keeps its tabs
// (text, disabled bit, context help id, rectangle), the current tab and the
// height of the strip, and tells its parent of a change of the current tab
// with WM_NOTIFY TCN_SELCHANGING (a nonzero answer refuses it) and
// TCN_SELCHANGE, always from id 0x7C00, as it tells of keys (TCN_KEYDOWN),
// clicks (NM_CLICK, NM_RCLICK) and the focus (NM_SETFOCUS, NM_KILLFOCUS).
//
// Tabs are added and removed by the dialog that owns the strip. A left
// click or an arrow key selects an enabled tab. A one-line strip whose tabs
// have their own widths (TCS_FIXEDWIDTH, TCS_RAGGEDRIGHT) and do not fit
// shows two scroll arrows at its top right; holding one scrolls a tab
// every 500 ms (timer 15). A multi-line strip (TCS_MULTILINE) puts as many
// tabs in a row as fit and never scrolls; with several rows each row spans
// the strip. An image list puts an icon before a tab's text.
//
// When the strip's window is placed, the page window that follows it in
// Z-order (a page of its tabbed dialog) goes along, under the strip.
#pragma once

#include <string>
#include <vector>

#include "BuiltInCtrl.h"
#include "win/ImageList.h"
#include "win/Notify.h"
#include "win/Window.h"
#include "zidu/Wnd.h"

inline constexpr UINT TCN_KEYDOWN = static_cast<UINT>(-550);
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// TCN_KEYDOWN: the key's virtual code and the key message's flags.
struct NMTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

inline constexpr DWORD TCS_FORCEICONLEFT = 0x0010;
inline constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
inline constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;

inline constexpr UINT TCM_GETIMAGELIST = 0x1302;
inline constexpr UINT TCM_SETIMAGELIST = 0x1303;
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_GETITEMA = 0x1305;
inline constexpr UINT TCM_SETITEMA = 0x1306;
inline constexpr UINT TCM_GETITEMRECT = 0x130A;
inline constexpr UINT TCM_GETCURSEL = 0x130B;
inline constexpr UINT TCM_SETCURSEL = 0x130C;
inline constexpr UINT TCM_GETROWCOUNT = 0x132C;
inline constexpr UINT TCM_GETCURFOCUS = 0x132F;
inline constexpr UINT TCM_SETCURFOCUS = 0x1330;

inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;

// A tab as TCM_GETITEMA and TCM_SETITEMA carry it: the text in the system
// code page.
struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// The control id of the strip and of its notifications.
inline constexpr UINT kTabControlId = 0x7C00;
inline constexpr char16_t kTabControlClass[] = u"BfexTabControl";

class CBxTabControl;

// What accessibility clients see of the tab strip: a page tab list with
// one page tab a child (child c is tab c - 1), named by its text; the
// strip's value is the current tab's text. States hold only while the
// focus lies in the strip's dialog. A tab's place is its rectangle on the
// screen, its default action "切り替える" (string 65456) selects it. Next
// from the strip is the first page that has a window, previous the tabbed
// dialog itself.
class CBxTabStripAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringSwitch = 65456;

  explicit CBxTabStripAccessible(CBxTabControl& strip);
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  // A tab with a help id: the application's help file and the id.
  HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool HasFocus() const;
  HRESULT NavigateFromStrip(LONG direction, VARIANT* end);
  CBxTabControl& strip_;
};

class CBxTabControl : public CWnd {
  DECLARE_DYNAMIC(CBxTabControl)

 public:
  // Layout measures in pixels: the gap between and inside tabs, the raise
  // of the current tab and extra row height, the text padding and the
  // margin above and below a tab's text.
  static constexpr int kGapX = 2;
  static constexpr int kGapY = 2;
  static constexpr int kTextPadding = 10;
  static constexpr int kTextMargin = 3;
  // The arrow hit codes, the arrows' timer and its period.
  static constexpr int kLeftArrow = -5;
  static constexpr int kRightArrow = -6;
  static constexpr int kNoArrow = -7;
  static constexpr UINT_PTR kArrowTimer = 15;
  static constexpr UINT kArrowPeriod = 500;

  CBxTabControl() = default;
  ~CBxTabControl() override;

  // Registers the window class "BfexTabControl" for the module when it is
  // missing and creates the child window (no extended style, empty title).
  // FALSE when the class cannot be registered or the window not made.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Appends a tab; its index. Lays the tabs out and repaints when the
  // window exists, and raises the create event for the tab's number when
  // "EventFlags" allows it.
  int AddTab(const std::u16string& text);
  // Removes the tab (destroy event for its number when allowed); a current
  // tab after it moves down, one past the end becomes 0. FALSE for a
  // missing tab.
  BOOL RemoveTab(int index);
  void RemoveAllTabs();
  BOOL SetTabText(int index, const std::u16string& text);
  std::u16string TabText(int index) const;

  int TabCount() const { return static_cast<int>(tabs_.size()); }
  // The current tab, -1 for none.
  int CurrentTab() const { return current_; }
  // Makes the tab current without telling the parent (before the strip
  // is shown); -1 for none.
  void SetCurrentTab(int index) { current_ = index; }
  int StripHeight() const { return stripHeight_; }
  int RowCount() const { return rows_; }
  // The tab's rectangle in client coordinates (empty before a layout).
  RECT TabRect(int index) const;
  // The tab under a client point; -1 for none.
  int TabAt(POINT point) const;
  // The first visible tab of a one-line strip.
  int FirstVisibleTab() const { return first_; }
  // Whether the tab shows with its whole width.
  bool IsTabFullyVisible(int index) const;
  // Whether the scroll arrows show, and where (top right of the strip).
  bool ArrowsShown() const;
  RECT ArrowRect() const { return arrowRect_; }
  // The tab's image index (-1 none) and the strip's image list.
  int TabImage(int index) const;
  HIMAGELIST ImageList() const { return imageList_; }

  // Makes the tab current: FALSE for a missing or disabled tab or when the
  // parent refuses TCN_SELCHANGING; TCN_SELCHANGE follows the change.
  // The current tab answers TRUE without notifications.
  BOOL SelectTab(int index);
  // Selects the next (or previous) enabled tab from the current one,
  // wrapping; TRUE without a change when there is no other.
  BOOL SelectNeighbour(BOOL forward);
  // Sets or clears the tab's disabled bit and raises the state-change
  // event; answers whether the tab was enabled before (FALSE for a missing
  // tab).
  BOOL EnableTab(int index, BOOL enable);
  BOOL IsTabEnabled(int index) const;
  // Stores the tab's help id; answers the previous one (0 for a missing
  // tab, which keeps nothing).
  DWORD SetTabHelpId(int index, DWORD helpId);
  DWORD TabHelpId(int index) const;
  // The current tab's help id, or with underCursor that of the tab under
  // the mouse pointer (0 when none).
  DWORD GetHelpId(BOOL underCursor) const;
  // Lays the tabs out from that first visible tab (one row, or several
  // rows with TCS_MULTILINE); answers it. The strip height may change.
  int LayOutTabs(int firstTab);

  // The accessible object handed out for the client area: the strip and
  // one child per tab (ids 1 to the tab count).
  CBxAccessible& Accessible() { return accessible_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Tab {
    std::u16string text;
    bool disabled = false;
    DWORD helpId = 0;
    RECT rect{};
    // Text and icon part plus the padding, measured once (-1 until then).
    int width = -1;
    int image = -1;
  };

  // What the window's creation sets up: no input method, a copy of the
  // parent's font.
  void OnCreated();
  void RaiseEvent(DWORD event, LONG child) const;
  // WM_NOTIFY to the parent from id 0x7C00; the parent's answer.
  LRESULT SendToParent(NMHDR* header);
  void Repaint();
  int TextHeight() const;
  int TextWidth(const std::u16string& text) const;
  // The icon part of a tab: the image list's icon width plus the padding,
  // 0 without an image list.
  int IconPart() const;
  int MeasuredWidth(Tab& tab);
  void LayOutOneLine(int width, int height);
  void LayOutRows(int width, int height);
  // Lays out from the first visible tab until the tab shows whole.
  void MakeVisible(int index);
  // The window after the strip in Z-order when it is a page of the strip's
  // tabbed dialog; null otherwise.
  HWND PageAfterStrip() const;
  // Places the page under the strip as placed by the change:
  // (x + 1, y + strip height), (cx - 3) x (cy - strip height - 4), with the
  // change's flags, and repaints the parent around the strip.
  void MovePage(HWND page, const WINDOWPOS& change);
  // One tab to the left (-1) or right (+1); whether the strip moved.
  bool Scroll(int direction);
  int ArrowAt(POINT point) const;
  void ReleaseArrow();
  void Paint(HDC dc);
  void DrawTab(HDC dc, int index, bool current);
  void DrawArrows(HDC dc);
  LRESULT GetItem(int index, TCITEMA* item) const;
  LRESULT SetItem(int index, const TCITEMA* item);
  LRESULT SetCurrent(int index, bool focusMessage);
  void OnLeftButtonDown(POINT point);
  void OnMouseMove(POINT point);

  std::vector<Tab> tabs_;
  int current_ = -1;
  int first_ = 0;
  int stripHeight_ = 1;
  int rows_ = 1;
  HIMAGELIST imageList_ = nullptr;
  RECT arrowRect_{};
  int pressedArrow_ = kNoArrow;
  bool leftPressedArrow_ = false;
  bool layingOut_ = false;
  bool leftDown_ = false;
  bool rightDown_ = false;
  HFONT font_ = nullptr;
  // The page that moves along while the strip's window is placed.
  HWND page_ = nullptr;
  CBxTabStripAccessible accessible_{*this};
};
