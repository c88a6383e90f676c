/*
 * Turns a prepared message into a window: measures its texts, computes every rectangle, then
 * paints the lines, icon and buttons and handles their clicks. The base dialog's start creates the
 * font and fills the layout; painting, hit testing and window placement read that stored layout,
 * so it must run before any of them. Layout rectangles are relative to the client area, while the
 * layout's width and height describe the whole window. Mouse releases, Enter and button commands
 * all lead to one click routine, which records the choice before ending the dialog; the notice
 * variant is ended by a timer instead.
 */
#include "MessageDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "win/Font.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/Window.h"

namespace core::messages {

namespace {

// Holds exactly 26 letters, because the layout divides the measured width by 26 to get the average
// character width.
constexpr char16_t kMeasureText[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char16_t kDialogFace[] = u"ＭＳ Ｐゴシック";
constexpr int kDialogPoints = 9;
constexpr int kIconSize = 32;
constexpr UINT_PTR kNoticeTimer = 1;

std::u16string Wide(const std::string& ansi) { return win::AnsiToWideLenient(ansi); }

// The cast is needed because char16_t and WCHAR are distinct types, though both hold 16-bit units
// on Windows. The result depends on the font selected into dc, so callers select the dialog font
// first. If the call fails, the size stays zero.
SIZE Measure(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()),
                        &size);
  return size;
}

// Caption "はい" with mnemonic 'Y' becomes "はい(&Y)". The mnemonic goes through unsigned char so that
// a value above 0x7F is not sign-extended into a different UTF-16 unit.
std::u16string ButtonText(const MessageButton& button) {
  std::u16string text = Wide(button.caption);
  text += u"(&";
  text.push_back(static_cast<char16_t>(static_cast<unsigned char>(button.mnemonic)));
  text += u")";
  return text;
}

// The button text without the "&" mark, and the index of the underlined
// character (-1 for none).
std::u16string ShownButtonText(const std::u16string& text, int* underlined) {
  std::u16string shown;
  *underlined = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a "&" with a character after it is a mark; a final "&" is kept as text. The index
    // counts shown characters: "はい(&Y)" gives "はい(Y)" and 3.
    if (text[i] == u'&' && i + 1 < text.size()) {
      *underlined = static_cast<int>(shown.size());
      continue;
    }
    shown.push_back(text[i]);
  }
  return shown;
}

HFONT MakeDialogFont(HDC dc) {
  // Converts points to pixels with rounding: at 96 dpi (9 * 96 + 36) / 72 is 12. The negative sign
  // asks GDI for a character height rather than a cell height, which would include internal
  // leading.
  const int pixels = -((kDialogPoints * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72);
  return CreateFontW(pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                     reinterpret_cast<LPCWSTR>(kDialogFace));
}

// The offsets inside the icon are fixed pixels made for a 32-pixel square, so a different
// kIconSize needs new offsets here. Kinds other than 2, 3 and 4 get the red circle.
void DrawKindIcon(HDC dc, int kind, const RECT& r) {
  const int cx = (r.left + r.right) / 2;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Polygon and Ellipse fill with the selected brush and outline with the selected pen, here the
  // black stock pen. The old brush goes back before the deletion because GDI objects must not be
  // deleted while selected into a device context.
  auto fill = [&](COLORREF colour, auto draw) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(dc, brush);
    draw();
    SelectObject(dc, old);
    DeleteObject(brush);
  };
  auto bar = [&](COLORREF colour, int left, int top, int right, int bottom) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT bar{left, top, right, bottom};
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
  };
  if (kind == 2 || kind == 3) {
    // A yellow warning triangle with "!".
    POINT tri[3] = {{cx, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left + 1, r.bottom - 2}};
    fill(RGB(255, 215, 0), [&] { Polygon(dc, tri, 3); });
    bar(RGB(0, 0, 0), cx - 2, r.top + 10, cx + 2, r.top + 22);
    bar(RGB(0, 0, 0), cx - 2, r.top + 24, cx + 2, r.top + 28);
  } else if (kind == 4) {
    // A blue circle with "i".
    fill(RGB(0, 80, 200), [&] { Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1); });
    bar(RGB(255, 255, 255), cx - 2, r.top + 7, cx + 2, r.top + 11);
    bar(RGB(255, 255, 255), cx - 2, r.top + 13, cx + 2, r.top + 25);
  } else {
    // A red circle with a white cross.
    fill(RGB(200, 0, 0), [&] { Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1); });
    HPEN white = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, white);
    MoveToEx(dc, r.left + 10, r.top + 10, nullptr);
    LineTo(dc, r.right - 10, r.bottom - 10);
    MoveToEx(dc, r.right - 10, r.top + 10, nullptr);
    LineTo(dc, r.left + 10, r.bottom - 10);
    SelectObject(dc, old);
    DeleteObject(white);
  }
  SelectObject(dc, oldPen);
}

void DrawButton(HDC dc, const RECT& r, const std::u16string& text, bool isDefault) {
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &r, face);
  DeleteObject(face);
  auto line = [&](COLORREF colour, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  RECT e = r;
  // The default button gives its outermost pixel to a black frame, and the bevel moves in by one
  // pixel to stay visible inside it.
  if (isDefault) {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &e, black);
    DeleteObject(black);
    e = {e.left + 1, e.top + 1, e.right - 1, e.bottom - 1};
  }
  // LineTo leaves out its end point. The left edge therefore stops below the corner that the top
  // edge draws, and the bottom edge runs to e.right so that the pixel at e.right - 1 is painted.
  line(RGB(255, 255, 255), e.left, e.bottom - 1, e.left, e.top);
  line(RGB(255, 255, 255), e.left, e.top, e.right - 1, e.top);
  line(RGB(64, 64, 64), e.right - 1, e.top, e.right - 1, e.bottom - 1);
  line(RGB(64, 64, 64), e.left, e.bottom - 1, e.right, e.bottom - 1);
  line(RGB(128, 128, 128), e.right - 2, e.top + 1, e.right - 2, e.bottom - 2);
  line(RGB(128, 128, 128), e.left + 1, e.bottom - 2, e.right - 1, e.bottom - 2);

  int underlined = -1;
  const std::u16string shown = ShownButtonText(text, &underlined);
  const SIZE size = Measure(dc, shown);
  const int x = (r.left + r.right - size.cx) / 2;
  const int y = (r.top + r.bottom - size.cy) / 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(shown.c_str()), static_cast<int>(shown.size()));
  if (underlined >= 0) {
    // The underline is placed by measuring the text before the marked character and then that
    // character alone. In "はい(Y)" with index 3, "はい(" gives the offset and "Y" the length.
    const int before = Measure(dc, shown.substr(0, static_cast<size_t>(underlined))).cx;
    const int width = Measure(dc, shown.substr(static_cast<size_t>(underlined), 1)).cx;
    line(RGB(0, 0, 0), x + before, y + size.cy - 1, x + before + width, y + size.cy - 1);
  }
}

}  // namespace

// Works from the measurements and info alone and needs no dialog window. The dialog font must
// already be selected into dc, or the rectangles will not fit the text painted later.
MessageDialogLayout LayoutMessageDialog(HDC dc, int fontHeight, const MessageBoxInfo& info,
                                        bool notice, HWND mainWindow) {
  MessageDialogLayout l;
  const SIZE alphabet = Measure(dc, kMeasureText);
  l.avg = alphabet.cx / 26;
  l.lineH = alphabet.cy;
  l.cap = GetSystemMetrics(SM_CYCAPTION) + 4;
  const int H = l.lineH;
  const int avg = l.avg;
  l.width = 29 * avg;
  // For the message box, the five text heights are one above the icon, one between it and the
  // buttons, two for the buttons and one below them. The icon's 32 pixels are added separately.
  l.height = l.cap + 5 * H;
  const int lines = info.lineCount;
  if (!notice) {
    l.height += 32;
    l.icon = {2 * avg, H, 2 * avg + kIconSize, H + kIconSize};
    l.textLeft = 4 * avg + 32;
  } else {
    l.textLeft = 2 * avg;
  }
  // The explicit int is needed because SIZE::cx is a LONG, and std::max cannot deduce one type
  // from an int and a LONG.
  for (int i = 0; i < lines; ++i)
    l.textWidth = std::max<int>(l.textWidth, Measure(dc, Wide(info.lines[i])).cx);
  const int T = l.textWidth;
  if (!notice) {
    // The icon's 32 pixels are already counted, so only text taller than that adds height: with H
    // = 12, two lines (24) add nothing and four lines (48) add 16.
    if (lines * H > 32) l.height += lines * H - 32;
    l.width = std::max(l.width, l.textLeft + 2 * avg + T);
    // Buttons in one row, centred.
    const int B = l.height - 3 * H - l.cap;
    int widths[kMaxMessageButtons] = {};
    int sum = 0;
    for (int j = 0; j < info.buttonCount; ++j) {
      // "(A)" stands in for the mnemonic, so a button's width does not depend on which letter it
      // has. The "&" is left out because it is not drawn.
      std::u16string measured = Wide(info.buttons[j].caption) + u"(A)";
      const int w = Measure(dc, measured).cx;
      // Widths are whole multiples of avg: the text rounded down plus four characters, and at
      // least twelve. With avg = 6, a text of 45 gives 66 and is raised to 72, while 60 gives 84.
      // The test for zero avoids a division by zero when measuring yields nothing.
      widths[j] = avg ? std::max(12 * avg, (w / avg + 4) * avg) : 0;
      sum += widths[j];
    }
    const int count = info.buttonCount;
    // The row needs one avg between neighbouring buttons and two at each side. The width must be
    // final before x is computed, or the row would not be centred.
    if (count) l.width = std::max(l.width, sum + (count - 1) * avg + 4 * avg);
    int x = (l.width - (count > 0 ? count - 1 : 0) * avg - sum) / 2;
    for (int j = 0; j < count; ++j) {
      l.buttons[j] = {x, B, x + widths[j], B + 2 * H};
      x += widths[j] + avg;
    }
    // A single line is centred on the icon: with H = 12, B is 56, so the line starts at 22 and its
    // middle, 28, is also the middle of an icon spanning 12 to 44. Several lines start one font
    // height down instead.
    const int top = lines == 1 ? B / 2 - H / 2 : (fontHeight ? std::abs(fontHeight) : 1);
    for (int i = 0; i < lines; ++i)
      l.lines[i] = {l.textLeft, top + i * H, l.textLeft + T, top + (i + 1) * H};
  } else {
    l.height += (lines - 1) * H;
    l.width = std::max(l.width, T + 4 * avg);
    const int x = (l.width - T) / 2;
    const int top = l.height / 2 - (lines * H) / 2;
    for (int i = 0; i < lines; ++i) l.lines[i] = {x, top + i * H, x + T, top + (i + 1) * H};
  }

  // Centred over the main window, else on the screen.
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  bool placed = false;
  RECT main{};
  if (mainWindow && GetWindowRect(mainWindow, &main)) {
    const int x = main.left + (main.right - main.left - l.width) / 2;
    const int y = main.top + (main.bottom - main.top - l.cap - l.height) / 2;
    // A position that leaves the primary screen is dropped, not clamped. A main window that is
    // minimised, or on a monitor to the left, gives negative coordinates, and the box is then
    // centred on the primary screen.
    if (x >= 0 && y >= 0 && x + l.width <= screenW && y + l.cap + l.height <= screenH) {
      l.position = {x, y};
      placed = true;
    }
  }
  if (!placed) l.position = {(screenW - l.width) / 2, (screenH - l.cap - l.height) / 2};
  return l;
}

RECT CMessageDialogBase::ControlRect(int id) const {
  // This test also guards the array indexes below: a hidden or unknown id never reaches them.
  if (!IsControlShown(id)) return RECT{};
  // The icon's id, 1014, lies above the button ids, so it must be handled before the >= test,
  // which would otherwise index buttons[6], one past the end.
  if (id == kIconControl) return layout_.icon;
  if (id >= kFirstButtonControl) return layout_.buttons[id - kFirstButtonControl];
  return layout_.lines[id - kFirstLineControl];
}

bool CMessageDialogBase::IsControlShown(int id) const {
  if (id >= kFirstLineControl && id < kFirstLineControl + kMaxMessageLines)
    return id - kFirstLineControl < info_.lineCount;
  // Past this point only buttons and the icon remain, and a notice has neither.
  if (IsNotice()) return false;
  if (id >= kFirstButtonControl && id < kFirstButtonControl + kMaxMessageButtons)
    return id - kFirstButtonControl < info_.buttonCount;
  return id == kIconControl;
}

std::u16string CMessageDialogBase::ControlText(int id) const {
  if (!IsControlShown(id) || id == kIconControl) return {};
  if (id >= kFirstButtonControl) return ButtonText(info_.buttons[id - kFirstButtonControl]);
  return Wide(info_.lines[id - kFirstLineControl]);
}

BOOL CMessageDialogBase::OnInitDialog() {
  HDC dc = GetDC(m_hWnd);
  // The font stays alive as long as the dialog because each paint selects it again. The derived
  // classes' destructors delete it.
  font_ = MakeDialogFont(dc);
  LOGFONTW logFont{};
  fontHeight_ =
      font_ && GetObjectW(font_, sizeof logFont, &logFont) ? std::abs(logFont.lfHeight) : 0;
  HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
  layout_ = LayoutMessageDialog(dc, fontHeight_, info_, IsNotice(), MessageBoxMainWindow());
  // The font must be out of the device context before that is released; font_ itself is still
  // needed for painting.
  if (old) SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  return TRUE;
}

LRESULT CMessageDialogBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(m_hWnd, &paint);
    PaintClient(dc, 0);
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

// top is added to each layout rectangle: 0 when painting the client area itself, the caption
// height when PaintWindow draws the whole window into another device context.
void CMessageDialogBase::PaintClient(HDC dc, int top) const {
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  RECT client{0, top, layout_.width, layout_.height};
  FillRect(dc, &client, face);
  DeleteObject(face);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (int i = 0; i < info_.lineCount; ++i) {
    const std::u16string text = ControlText(kFirstLineControl + i);
    const RECT& r = layout_.lines[i];
    TextOutW(dc, r.left, r.top + top, reinterpret_cast<LPCWSTR>(text.c_str()),
             static_cast<int>(text.size()));
  }
  if (!IsNotice()) {
    RECT icon = layout_.icon;
    OffsetRect(&icon, 0, top);
    DrawKindIcon(dc, info_.kind, icon);
    for (int j = 0; j < info_.buttonCount; ++j) {
      RECT r = layout_.buttons[j];
      OffsetRect(&r, 0, top);
      DrawButton(dc, r, ControlText(kFirstButtonControl + j), j + 1 == info_.defaultButton);
    }
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void CMessageDialogBase::PaintWindow(HDC dc) const {
  const int top = IsNotice() ? 0 : layout_.cap;
  PaintClient(dc, top);
  if (!IsNotice()) {
    // The caption bar with the dialog's caption.
    HBRUSH bar = CreateSolidBrush(RGB(0, 0, 128));
    RECT r{0, 0, layout_.width, top};
    FillRect(dc, &r, bar);
    DeleteObject(bar);
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
    const std::u16string caption = Wide(info_.caption);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const SIZE size = Measure(dc, caption);
    TextOutW(dc, layout_.avg, (top - size.cy) / 2, reinterpret_cast<LPCWSTR>(caption.c_str()),
             static_cast<int>(caption.size()));
    if (oldFont) SelectObject(dc, oldFont);
  }
  // The frame comes last because the background and caption fills would cover its edge pixels.
  HBRUSH frame = CreateSolidBrush(RGB(64, 64, 64));
  RECT all{0, 0, layout_.width, layout_.height};
  FrameRect(dc, &all, frame);
  DeleteObject(frame);
}

CMessageBoxDialog::~CMessageBoxDialog() {
  if (font_) DeleteObject(font_);
}

BOOL CMessageBoxDialog::OnInitDialog() {
  // Must come first: the MoveWindow call below uses the layout it computes.
  CMessageDialogBase::OnInitDialog();
  // defaultButton is 1-based, so default 1 gives control 1008. Without buttons focused_ stays 0,
  // and Enter does nothing.
  if (info_.buttonCount) focused_ = kFirstButtonControl + info_.defaultButton - 1;
  // This value asks MessageBeep for the simple beep; it remains for kinds outside 1 to 4.
  UINT sound = 0xFFFFFFFF;
  switch (info_.kind) {
    case 1:
      sound = MB_ICONHAND;
      break;
    case 2:
      sound = MB_ICONEXCLAMATION;
      break;
    case 3:
      sound = MB_ICONQUESTION;
      break;
    case 4:
      sound = MB_ICONASTERISK;
      break;
  }
  MessageBeep(sound);
  const std::u16string caption = Wide(info_.caption);
  SetWindowTextW(m_hWnd, reinterpret_cast<LPCWSTR>(caption.c_str()));
  ::MoveWindow(m_hWnd, layout_.position.x, layout_.position.y, layout_.width, layout_.height,
               FALSE);
  // The buttons are the dialog's own drawing: the keys go to its window.
  ::SetFocus(m_hWnd);
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // to a control.
  return FALSE;
}

int CMessageBoxDialog::ButtonAt(POINT client) const {
  for (int j = 0; j < info_.buttonCount; ++j) {
    // PtInRect excludes the right and bottom edges, and the gaps between buttons belong to none,
    // so a click there gives 0.
    if (PtInRect(&layout_.buttons[j], client)) return kFirstButtonControl + j;
  }
  return 0;
}

void CMessageBoxDialog::ClickButton(int id) {
  const int button = id - kFirstButtonControl + 1;
  // WM_COMMAND passes on ids of any origin, so those that match no existing button are dropped
  // here.
  if (button < 1 || button > info_.buttonCount) return;
  // The help button, when there is one, is the last in the row: with three buttons it is control
  // 1010.
  if (info_.hasHelpButton && button == info_.buttonCount) {
    WinHelpA(m_hWnd, info_.helpFile.c_str(), info_.helpCommand, info_.helpContext);
    return;
  }
  chosen_ = button;
  EndDialog(id);
}

LRESULT CMessageBoxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDCANCEL:
          // Esc and the close box: no button chosen.
          EndDialog(IDCANCEL);
          break;
        case IDOK:
          // Enter: the default button, which has the focus.
          if (focused_) ClickButton(focused_);
          break;
        default:
          ClickButton(LOWORD(wParam));
          break;
      }
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = ButtonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP: {
      // A click is a press and a release over the same button.
      const int released = ButtonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const int pressed = pressed_;
      // Cleared before the click is handled, so that one press can count for one release at most.
      pressed_ = 0;
      if (released && released == pressed) ClickButton(released);
      return 0;
    }
    default:
      return CMessageDialogBase::WindowProc(message, wParam, lParam);
  }
}

CMessageNotifyDialog::~CMessageNotifyDialog() {
  if (font_) DeleteObject(font_);
}

BOOL CMessageNotifyDialog::OnInitDialog() {
  CMessageDialogBase::OnInitDialog();
  // The timer is the only thing that closes a notice, so if it cannot be started the box ends at
  // once, and TimedOut stays false.
  if (!SetTimer(kNoticeTimer, kNoticeMilliseconds)) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  MessageBeep(MB_OK);
  ::MoveWindow(m_hWnd, layout_.position.x, layout_.position.y, layout_.width, layout_.height,
               FALSE);
  ::SetFocus(m_hWnd);
  return FALSE;
}

LRESULT CMessageNotifyDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kNoticeTimer) {
    // A window timer repeats until it is killed, so it is stopped at its first tick.
    KillTimer(kNoticeTimer);
    timedOut_ = true;
    EndDialog(IDCANCEL);
    return 0;
  }
  // Enter, Esc (and a close, which comes as Esc's command) do nothing: only
  // the timer ends the notice.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) return 0;
  return CMessageDialogBase::WindowProc(message, wParam, lParam);
}

}  // namespace core::messages
