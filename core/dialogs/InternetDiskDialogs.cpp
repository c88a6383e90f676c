#include "InternetDiskDialogs.h"

#include <optional>
#include <string>

#include "../app/ApplicationRecords.h"
#include "../app/CoreErrors.h"
#include "../controls/BitmapLabels.h"
#include "../controls/BuiltInCtrl.h"
#include "../controls/ButtonDrawing.h"
#include "../framework/ResourceModules.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Palette.h"
#include "win/Resources.h"
#include "win/Shell.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Window.h"

namespace core {

namespace {

// The texts of the introduction, the toggle's caption and the hint.
constexpr const char16_t* kIntroLines[] = {
    u"Dravik11をご購入いただいたみなさまに",
    u"インターネット上に専用のディスク領域をご用意しています。(無料)",
    u"世界中のどこからでも使えるお客様専用の書庫としてご利用いただけ",
    u"ます。詳しくは案内･入会のWebページをご覧ください。",
};
constexpr const char16_t* kToggleCaption[] = {u"次回起動時に表示しない"};
constexpr const char16_t* kHintLines[] = {
    u"インターネットディスクのサービスおよび入会方法は、",
    u"【ヘルプ(H)-インターネットディスク(I)】からご確認いただけます。",
    u"この説明ダイアログボックスを再度表示するには、",
    u"【ヘルプ(H)-インターネットディスク紹介(G)】を選択してください。",
};
constexpr char16_t kCloseText[] = u"閉じる";

// Layout, in pixels.
constexpr int kEdgeGap = 8;
constexpr int kButtonGap = 4;
constexpr int kTextLeftGap = 11;
constexpr int kTextTopGap = 4;
constexpr int kToggleDrop = 64;
constexpr int kCaptionLeftGap = 4;
constexpr int kCaptionTopGap = 2;

// The toggle is a label that reports its clicks.
constexpr DWORD kToggleNotifies = kLabelNotify;
constexpr WORD kLabelClicked = 0;
constexpr UINT kQuestionButtons = 2;
constexpr int kAnswerYes = 5;
constexpr INT_PTR kJoinChosen = 1;
constexpr INT_PTR kNotJoined = 2;
constexpr INT_PTR kSignUpStartFailureLimit = 32;

const UINT kIntroPictures[] = {CInternetDiskIntroDialog::kBannerId,
                               CInternetDiskIntroDialog::kLeftPictureId,
                               CInternetDiskIntroDialog::kToggleId};
const UINT kHintPictures[] = {CInternetDiskHintDialog::kBannerId,
                              CInternetDiskHintDialog::kLeftPictureId};

// The control object of a built-in control of the dialog.
template <typename Control>
Control* ControlOf(HWND dialog, UINT id) {
  IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id)));
  return part ? dynamic_cast<Control*>(part->Control()) : nullptr;
}

void ShowLabelPicture(HWND dialog, UINT id, WORD picture) {
  if (auto* label = ControlOf<BWDIBLabel10>(dialog, id)) label->SetLabelImage(picture, TRUE);
}

HMODULE BackgroundModule() {
  return FindResourceModule(kResourceTypeBitmap, kInternetDiskBackground);
}

}  // namespace

// ---- the painted information dialogs ----

CPaintedInfoDialog::~CPaintedInfoDialog() {
  if (palette_) DeleteObject(palette_);
  if (font_) DeleteObject(font_);
}

BOOL CPaintedInfoDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  BuildPalette();
  if (!font_) {
    LOGFONTW face{};
    face.lfHeight = kTextHeight;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = SHIFTJIS_CHARSET;
    face.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::char_traits<char16_t>::copy(face.lfFaceName, kTextFace,
                                     std::char_traits<char16_t>::length(kTextFace) + 1);
    font_ = CreateFontIndirectW(&face);
  }
  painted_ = false;
  return TRUE;
}

void CPaintedInfoDialog::BuildPalette() {
  if (palette_) {
    DeleteObject(palette_);
    palette_ = nullptr;
  }
  HMODULE module = BackgroundModule();
  DWORD size = 0;
  const void* packed = module ? GetRawResource(module, MAKEINTRESOURCEA(kInternetDiskBackground),
                                               MAKEINTRESOURCEA(kResourceTypeBitmap), &size)
                              : nullptr;
  if (!packed) return;
  palette_ = CreateDibPalette(static_cast<const BITMAPINFO*>(packed), size);
  if (!palette_ || !GetSafeHwnd()) return;
  HDC dc = ::GetDC(GetSafeHwnd());
  HPALETTE old = SelectPalette(dc, palette_, FALSE);
  RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
  ::ReleaseDC(GetSafeHwnd(), dc);
}

void CPaintedInfoDialog::EraseBackground(HDC dc) {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  HMODULE module = BackgroundModule();
  HBITMAP tile =
      module ? LoadBitmapFromModule(module, MAKEINTRESOURCEA(kInternetDiskBackground)) : nullptr;
  BITMAP size{};
  if (tile && GetObjectW(tile, sizeof size, &size) && size.bmWidth > 0 && size.bmHeight > 0) {
    HPALETTE oldPalette = palette_ ? SelectPalette(dc, palette_, FALSE) : nullptr;
    if (palette_) RealizePalette(dc);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, tile);
    for (int y = 0; y < client.bottom; y += size.bmHeight) {
      for (int x = 0; x < client.right; x += size.bmWidth) {
        BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
      }
    }
    SelectObject(source, old);
    DeleteDC(source);
    if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  } else {
    // Without its picture the background takes the dialogs' face colour,
    // so that the texts stay readable.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (tile) DeleteObject(tile);
  for (UINT id : PictureIds()) {
    if (HWND picture = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(id)))
      ::InvalidateRect(picture, nullptr, TRUE);
  }
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  PaintTexts(dc);
  if (oldFont) SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
}

void CPaintedInfoDialog::PaintLines(HDC dc, POINT origin, std::span<const char16_t* const> lines) {
  int y = origin.y;
  for (const char16_t* line : lines) {
    TextOutW(dc, origin.x, y, line, static_cast<int>(std::char_traits<char16_t>::length(line)));
    y += kLineStep;
  }
}

void CPaintedInfoDialog::ShowPicture(UINT id, WORD picture) {
  ShowLabelPicture(GetSafeHwnd(), id, picture);
}

void CPaintedInfoDialog::ShowFace(UINT id, WORD picture) {
  if (auto* button = ControlOf<BWDIBButton10>(GetSafeHwnd(), id)) button->LoadImage(0, picture);
}

RECT CPaintedInfoDialog::ItemRect(UINT id) const {
  RECT r{};
  HWND item = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(id));
  if (!item) return r;
  ::GetWindowRect(item, &r);
  ::MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void CPaintedInfoDialog::MoveItemTo(UINT id, int x, int y) {
  if (HWND item = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(id)))
    ::SetWindowPos(item, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPaintedInfoDialog::HideFrame(UINT id) {
  HWND item = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(id));
  if (!item) return;
  const LONG style = ::GetWindowLongW(item, GWL_STYLE);
  const LONG exStyle = ::GetWindowLongW(item, GWL_EXSTYLE);
  ::SetWindowLongW(item, GWL_STYLE, style & ~static_cast<LONG>(WS_BORDER));
  ::SetWindowLongW(item, GWL_EXSTYLE, exStyle & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
  ::SetWindowPos(item, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CPaintedInfoDialog::FitWidthToBanner(UINT bannerId) {
  HWND banner = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(bannerId));
  if (!banner) return;
  RECT bannerClient{}, client{}, window{};
  ::GetClientRect(banner, &bannerClient);
  ::GetClientRect(GetSafeHwnd(), &client);
  ::GetWindowRect(GetSafeHwnd(), &window);
  const int frame = (window.right - window.left) - client.right;
  ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, bannerClient.right + frame,
                 window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CPaintedInfoDialog::RightAlignedLeft(UINT id) const {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  const RECT item = ItemRect(id);
  return client.right - kEdgeGap - (item.right - item.left);
}

RECT CPaintedInfoDialog::LayOutBannerAndLeftPicture(UINT bannerId, UINT leftPictureId) {
  ShowPicture(bannerId, kBannerPicture);
  ShowPicture(leftPictureId, kLeftPicture);
  for (UINT id : PictureIds()) HideFrame(id);
  FitWidthToBanner(bannerId);
  const RECT banner = ItemRect(bannerId);
  MoveItemTo(leftPictureId, 0, banner.bottom);
  const RECT left = ItemRect(leftPictureId);
  SetTextOrigin(POINT{left.right + kTextLeftGap, banner.bottom + kTextTopGap});
  return left;
}

void CPaintedInfoDialog::EndBelow(UINT id, int gap) {
  RECT client{}, window{};
  ::GetClientRect(GetSafeHwnd(), &client);
  ::GetWindowRect(GetSafeHwnd(), &window);
  const int frame = (window.bottom - window.top) - client.bottom;
  ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, window.right - window.left,
                 ItemRect(id).bottom + gap + frame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CPaintedInfoDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT:
      if (!painted_) {
        painted_ = true;
        OnFirstPaint();
      }
      break;
    case WM_QUERYNEWPALETTE:
      BuildPalette();
      ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
      return TRUE;
    case WM_PALETTECHANGED:
      // Our own realising announces itself too.
      if (reinterpret_cast<HWND>(wParam) != GetSafeHwnd()) {
        BuildPalette();
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
      }
      return 0;
    case WM_DESTROY:
      if (palette_) {
        DeleteObject(palette_);
        palette_ = nullptr;
      }
      break;
    default:
      break;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

// ---- 403 ----

std::span<const UINT> CInternetDiskIntroDialog::PictureIds() const { return kIntroPictures; }

BOOL CInternetDiskIntroDialog::OnInitDialog() {
  CPaintedInfoDialog::OnInitDialog();
  showAtNextStart_ = IsIntroductionShownAtStart();
  captionPlace_ = POINT{-1, -1};
  if (auto* toggle = ControlOf<CBxBitmapLabelBase>(GetSafeHwnd(), kToggleId))
    toggle->SetLabelStyle(toggle->LabelStyle() | kToggleNotifies, FALSE);
  ShowToggle();
  ShowFace(kFirstUseId, kFirstUseFace);
  ShowFace(kSignUpPageId, kSignUpPageFace);
  ShowFace(kCloseId, kCloseFace);
  const RECT left = LayOutBannerAndLeftPicture(kBannerId, kLeftPictureId);
  const int top = left.bottom + kEdgeGap;
  const int closeLeft = RightAlignedLeft(kCloseId);
  MoveItemTo(kCloseId, closeLeft, top);
  const RECT page = ItemRect(kSignUpPageId);
  MoveItemTo(kSignUpPageId, closeLeft - kButtonGap - (page.right - page.left), top);
  MoveItemTo(kFirstUseId, kEdgeGap, top);
  EndBelow(kCloseId, kEdgeGap);
  if (CBxDlgItem* close = FindItem(kCloseId)) close->SetFocus();
  // The focus is placed here.
  return FALSE;
}

void CInternetDiskIntroDialog::ShowToggle() {
  ShowPicture(kToggleId, showAtNextStart_ ? kToggleOnPicture : kToggleOffPicture);
}

void CInternetDiskIntroDialog::OnFirstPaint() {
  const POINT origin = TextOrigin();
  const int y = origin.y + kToggleDrop;
  MoveItemTo(kToggleId, origin.x, y);
  if (HWND toggle = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(kToggleId))) {
    ::ShowWindow(toggle, SW_SHOW);
    const RECT r = ItemRect(kToggleId);
    captionPlace_ = POINT{r.right + kCaptionLeftGap, r.top + kCaptionTopGap};
  }
}

void CInternetDiskIntroDialog::PaintTexts(HDC dc) {
  PaintLines(dc, TextOrigin(), kIntroLines);
  if (captionPlace_.x >= 0) PaintLines(dc, captionPlace_, kToggleCaption);
}

void CInternetDiskIntroDialog::SaveToggle() const { SetIntroductionShownAtStart(showAtNextStart_); }

void CInternetDiskIntroDialog::OnFirstUse() {
  SaveToggle();
  CFirstInternetUseDialog first;
  first.m_programFound = m_programFound;
  if (first.DoModal() != kJoinChosen) return;
  const std::optional<std::string> program = win::WideToAnsi(m_programPath);
  SHELLEXECUTEINFOA info;
  info.lpFile = program ? program->c_str() : "";
  info.nShow = SW_SHOWNORMAL_SHELL;
  if (!program || program->empty() || !ShellExecuteExA(&info) ||
      info.hInstApp <= kSignUpStartFailureLimit) {
    ReportError(kSignUpNotStartedMessage, 1, nullptr);
    return;
  }
  m_joined = TRUE;
}

LRESULT CInternetDiskIntroDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case kToggleId:
        if (HIWORD(wParam) == kLabelClicked) {
          showAtNextStart_ = !showAtNextStart_;
          ShowToggle();
        }
        return 0;
      case kFirstUseId:
        OnFirstUse();
        return 0;
      case kSignUpPageId:
        SaveToggle();
        EndDialog(kSignUpPageButton);
        return 0;
      case kCloseId:
        SaveToggle();
        EndDialog(IDOK);
        return 0;
      default:
        break;
    }
  }
  return CPaintedInfoDialog::WindowProc(message, wParam, lParam);
}

// ---- 404 ----

std::span<const UINT> CInternetDiskHintDialog::PictureIds() const { return kHintPictures; }

BOOL CInternetDiskHintDialog::OnInitDialog() {
  CPaintedInfoDialog::OnInitDialog();
  ShowFace(kCloseId, kCloseFace);
  LayOutBannerAndLeftPicture(kBannerId, kLeftPictureId);
  return TRUE;
}

void CInternetDiskHintDialog::OnFirstPaint() {
  MoveItemTo(kCloseId, RightAlignedLeft(kCloseId), TextOrigin().y + kToggleDrop);
  EndBelow(kCloseId, kEdgeGap);
}

void CInternetDiskHintDialog::PaintTexts(HDC dc) { PaintLines(dc, TextOrigin(), kHintLines); }

LRESULT CInternetDiskHintDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kCloseId && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(IDOK);
    return 0;
  }
  return CPaintedInfoDialog::WindowProc(message, wParam, lParam);
}

// ---- 405 ----

BOOL CFirstInternetUseDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  ShowLabelPicture(GetSafeHwnd(), kPictureId, kFirstUsePicture);
  if (!m_programFound) {
    if (CBxDlgItem* join = FindItem(IDOK)) join->EnableWindow(FALSE);
    if (CBxDlgItem* cancel = FindItem(IDCANCEL)) cancel->SetWindowText(kCloseText);
  }
  return TRUE;
}

void CFirstInternetUseDialog::OnOK() {
  EndDialog(ReportError(kJoinQuestionMessage, kQuestionButtons, nullptr) == kAnswerYes
                ? kJoinChosen
                : kNotJoined);
}

}  // namespace core
