/*
 * Shows an icon with an optional label of up to two lines in a sunken box. Putting the label, its
 * switch, the icon file or the index rebuilds picture_, a METAFILEPICT block that records the
 * icon, the label and a few comments describing their source. Paint converts that metafile to an
 * enhanced one and plays it centred, and property 9 gives out a duplicate. Loading the property
 * set fills the fields without building. The control owns picture_ and its metafile, and frees
 * both before each rebuild and on destruction.
 */
#include "DispIcon.h"

#include <algorithm>
#include <string>

#include "com/DataObject.h"
#include "win/Clipboard.h"
#include "win/Font.h"
#include "win/GlobalMemory.h"
#include "win/Image.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zidu/ModuleState.h"

namespace {

// Where the icon comes from when its own file or index gives none: the
// standard object icon, then the program manager's.
struct IconSource {
  const char16_t* file;
  LONG index;
};
constexpr IconSource kFallbackIcons[] = {{u"OLE2.DLL", 0}, {u"PROGMAN.EXE", 27}};

// Written between the icon and the label, so it divides the two in the metafile's records.
constexpr char kIconOnlyComment[] = "Icononly";
constexpr int kLabelPoints = 9;
constexpr char16_t kLabelFace[] = u"標準ゴシック";
// METAFILEPICT extents count hundredths of a millimetre, 2540 to the inch.
constexpr int kHimetricPerInch = 2540;

// Rounds halves away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. The product is formed
// in 64 bits so that it cannot overflow, and a zero denominator gives -1.
int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Characters are never split: a surrogate pair counts as one.
size_t NextCharacter(std::u16string_view text, size_t at) {
  if (at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
      text[at + 1] <= 0xDFFF) {
    return at + 2;
  }
  // At the end of the text this gives size() + 1, which ends the loop in TakeLine.
  return at + 1;
}

SIZE TextSize(HDC dc, std::u16string_view text) {
  SIZE size{0, 0};
  if (!text.empty()) {
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  }
  return size;
}

void TrimTrailingBlanks(std::u16string& line) {
  while (!line.empty() && IsBlank(line.back())) line.pop_back();
}

// Takes the next line off the front of rest.
std::u16string TakeLine(HDC dc, std::u16string_view& rest, LONG limit) {
  // Skips the blank at which the line before was cut, so that the next one does not start with it.
  size_t start = 0;
  while (start < rest.size() && IsBlank(rest[start])) ++start;
  rest.remove_prefix(start);
  if (TextSize(dc, rest).cx <= limit) {
    std::u16string line(rest);
    rest = {};
    TrimTrailingBlanks(line);
    return line;
  }
  // The end of the longest run of characters that fits; at least one
  // character, so that every line takes something.
  size_t fits = NextCharacter(rest, 0);
  // Measures the whole prefix each time instead of adding up character widths. When the first
  // character is also the last, next starts beyond the size and the loop does not run.
  for (size_t next = NextCharacter(rest, fits); next <= rest.size();
       next = NextCharacter(rest, next)) {
    if (TextSize(dc, rest.substr(0, next)).cx > limit) break;
    fits = next;
    if (next == rest.size()) break;
  }
  // Prefers to cut at the last space that fits: if 12 characters of "Quarterly report" fit, the
  // space at 9 gives "Quarterly" and leaves " report". Without a space the word itself is cut at
  // fits.
  const size_t space = rest.substr(0, fits).find_last_of(u' ');
  const size_t cut = space != std::u16string_view::npos && space > 0 ? space : fits;
  std::u16string line(rest.substr(0, cut));
  rest.remove_prefix(cut);
  TrimTrailingBlanks(line);
  return line;
}

// The caller owns the icon and has to destroy it.
HICON ExtractFrom(const CString& file, LONG index) {
  const std::string name = win::WideToAnsiLenient(file.str());
  HICON icon = ExtractIconA(AfxGetInstanceHandle(), name.c_str(), static_cast<UINT>(index));
  // Values up to 1 mean "no icon" ("not an icon source").
  return reinterpret_cast<ULONG_PTR>(icon) > 1 ? icon : nullptr;
}

void WriteComment(HDC meta, const std::string& text) {
  // Each comment keeps its terminating zero.
  Escape(meta, MFCOMMENT, static_cast<int>(text.size() + 1), text.c_str(), nullptr);
}

void FillBand(HDC dc, const RECT& band, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &band, brush);
  DeleteObject(brush);
}

}  // namespace

// What accessibility clients see of the icon display: a read-only graphic
// named by its label.
class CBxDispIconAccessible : public CBxAccessible {
 public:
  explicit CBxDispIconAccessible(CBxDispIcon& control) : control_(control) {}

  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_INVALIDARG;
    *name = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    // The label is the name even while addLabel_ keeps it out of the picture. An empty label gives
    // an empty BSTR, not null.
    const std::u16string& label = control_.IconLabel().str();
    *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
    return *name ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_INVALIDARG;
    VariantInit(role);
    if (!IsValidChild(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_GRAPHIC;
    return S_OK;
  }

  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_INVALIDARG;
    VariantInit(state);
    if (!IsValidChild(child)) return E_INVALIDARG;
    HWND hwnd = control_.GetSafeHwnd();
    // The states add up; without a window the answer is read-only, unavailable and invisible
    // together.
    LONG bits = STATE_SYSTEM_READONLY;
    if (hwnd && ::GetFocus() == hwnd) bits |= STATE_SYSTEM_FOCUSED;
    if (!hwnd || !::IsWindowEnabled(hwnd)) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!hwnd || !::IsWindowVisible(hwnd)) bits |= STATE_SYSTEM_INVISIBLE;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
  }

 private:
  // The control owns this object through accessible_, so the reference stays good as long as the
  // control does.
  CBxDispIcon& control_;
};

BEGIN_MESSAGE_MAP(CBxDispIcon, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInput)
END_MESSAGE_MAP()

CBxDispIcon::CBxDispIcon() : accessible_(std::make_unique<CBxDispIconAccessible>(*this)) {
  StockPart().SetEventMask(kEventNoCaptureOrFocus);
}

CBxDispIcon::~CBxDispIcon() { ReleasePicture(); }

CBxAccessible& CBxDispIcon::Accessible() { return *accessible_; }

LRESULT CBxDispIcon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    Paint();
    return 0;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

HRESULT CBxDispIcon::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case 1:
      *value = BxLongVariant(addLabel_);
      return S_OK;
    case 2:
      *value = BxTextVariant(iconLabel_);
      return S_OK;
    case 3:
      *value = BxTextVariant(iconFileName_);
      return S_OK;
    case 4:
      *value = BxLongVariant(iconIndex_);
      return S_OK;
    case 6:
      *value = BxLongVariant(displayIcon_);
      return S_OK;
    case 9:
      // A copy of the picture the caller owns; null while there is none.
      VariantInit(value);
      value->vt = VT_BYREF;
      value->byref = picture_ ? OleDuplicateData(picture_, CF_METAFILEPICT, 0) : nullptr;
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// The picture is rebuilt before the window is invalidated, so the next paint shows the new one. It
// is also rebuilt without a window, which lets property 9 answer before there is one.
HRESULT CBxDispIcon::Changed(bool rebuild) {
  if (rebuild) RebuildPicture();
  if (GetSafeHwnd()) Invalidate(TRUE);
  return S_OK;
}

HRESULT CBxDispIcon::PutOwnProperty(DISPID id, const VARIANT& value) {
  switch (id) {
    case 1: {
      const BOOL add = BxVariantLong(value);
      if (add == addLabel_) return S_OK;
      addLabel_ = add;
      return Changed(true);
    }
    case 2:
      // The same text again still rebuilds.
      iconLabel_ = BxVariantText(value);
      return Changed(true);
    case 3:
      iconFileName_ = BxVariantText(value);
      return Changed(true);
    case 4: {
      const LONG index = BxVariantLong(value);
      if (index == iconIndex_) return S_OK;
      iconIndex_ = index;
      return Changed(true);
    }
    // This number decides in Paint whether the picture is shown, and the picture itself stays the
    // same, so nothing is rebuilt. Values other than 1 leave the box empty.
    case 6: {
      const LONG display = BxVariantLong(value);
      if (display == displayIcon_) return S_OK;
      displayIcon_ = display;
      return Changed(false);
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

void CBxDispIcon::DoPropExchange(CPropExchange* px) {
  // The set is read when the control is loaded and never written; loading
  // builds no picture (the dialog's first setting of 1 to 4 does).
  if (!px->IsLoading()) return;
  if (!StockPart().ExchangeVersionAndStock(px, kPropertyVersion)) return;
  BOOL addLabel = FALSE;
  CString file;
  LONG index = 0;
  CString label;
  BOOL zoom = FALSE;
  LONG display = 1;
  BOOL focus = TRUE;
  // Each read names its default: a set lacking these properties gives icon 0 of OLE2.DLL, shown
  // without a label.
  PX_Bool(px, u"AddLabel", addLabel, FALSE);
  PX_String(px, u"IconFileName", file, u"OLE2.DLL");
  PX_Long(px, u"IconIndex", index, 0);
  PX_String(px, u"IconLabel", label, u"");
  PX_Bool(px, u"Zoom", zoom, FALSE);
  PX_Long(px, u"DisplayIcon", display, 1);
  PX_Bool(px, u"Focus", focus, TRUE);
  addLabel_ = addLabel;
  iconFileName_ = file;
  iconIndex_ = index;
  iconLabel_ = label;
  displayIcon_ = display;
}

// The font must already be selected into dc, since both the limit and the lines are measured with
// it. Text left after the second line is dropped; label is a view of the caller's text, which
// stays unchanged.
CBxDispIcon::LabelLines CBxDispIcon::SplitLabel(HDC dc, std::u16string_view label) {
  const LONG limit = TextSize(dc, kWidestLine).cx;
  LabelLines lines;
  lines.first = TakeLine(dc, label, limit);
  lines.second = TakeLine(dc, label, limit);
  return lines;
}

void CBxDispIcon::ReleasePicture() {
  if (!picture_) return;
  // The metafile handle is stored inside the block, and freeing the block does not delete it, so
  // it has to go first.
  if (auto* held = static_cast<METAFILEPICT*>(GlobalLock(picture_))) {
    if (held->hMF) DeleteMetaFile(held->hMF);
    GlobalUnlock(picture_);
  }
  GlobalFree(picture_);
  picture_ = nullptr;
}

void CBxDispIcon::RebuildPicture() {
  // Released first, so that a failure in a later step leaves picture_ null: Paint then draws the
  // bare box and property 9 answers null.
  ReleasePicture();
  HICON icon = ExtractFrom(iconFileName_, iconIndex_);
  for (const IconSource& fallback : kFallbackIcons) {
    if (icon) break;
    icon = ExtractFrom(CString(fallback.file), fallback.index);
  }
  if (!icon) return;

  // The label is measured on the screen because a metafile DC cannot measure text.
  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  // At 96 dpi the 9 points become 12 pixels; the negative height asks for the size of the
  // characters rather than of the cell, and the width is set to 6.
  const int points = MulDivRound(kLabelPoints, dpiY, 72);
  LOGFONTW description{};
  description.lfHeight = -points;
  description.lfWidth = points / 2;
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = SHIFTJIS_CHARSET;
  // The copy takes the terminating zero along, and the name must fit the 32 units of lfFaceName.
  std::copy(std::begin(kLabelFace), std::end(kLabelFace), description.lfFaceName);
  HFONT font = CreateFontIndirectW(&description);

  // With the label switched off, the lines, their sizes and the label comment at the end are all
  // empty.
  const std::u16string label = addLabel_ ? iconLabel_.str() : std::u16string();
  // Has to precede SplitLabel, which measures with the selected font.
  HGDIOBJ previous = SelectObject(screen, font);
  const LabelLines lines = SplitLabel(screen, label);
  const SIZE first = TextSize(screen, lines.first);
  const SIZE second = TextSize(screen, lines.second);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);

  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  const int width = std::max({iconWidth, static_cast<int>(first.cx), static_cast<int>(second.cx)}) + 8;
  const int height = iconHeight + first.cy + 10 + (lines.second.empty() ? 2 : second.cy + 4);

  HDC meta = CreateMetaFileW(nullptr);
  SetWindowOrgEx(meta, 0, 0, nullptr);
  // The extent in pixels lets a player stretch the records to a place of another size.
  SetWindowExtEx(meta, width, height, nullptr);
  DrawIcon(meta, (width - iconWidth) / 2, 4, icon);
  WriteComment(meta, kIconOnlyComment);
  SetBkMode(meta, TRANSPARENT);
  if (!lines.first.empty()) {
    SelectObject(meta, font);
    SetTextColor(meta, RGB(0, 0, 0));
    SetBkColor(meta, RGB(0, 0, 0));
    SetTextAlign(meta, TA_TOP | TA_CENTER);
    // With TA_CENTER the x position is the middle of the line, while the box needs its left edge.
    // The sizes are those taken on the screen earlier.
    const auto writeLine = [&](const std::u16string& line, SIZE size, int y) {
      if (size.cx <= 0) return;
      const RECT box{width / 2 - size.cx / 2, y, width / 2 - size.cx / 2 + size.cx, y + size.cy};
      ExtTextOutW(meta, width / 2, y, 0, &box, line.data(), static_cast<UINT>(line.size()),
                  nullptr);
    };
    writeLine(lines.first, first, iconHeight + 8);
    // For a 32 pixel icon and 12 pixel lines, the first line runs from 40 to 52 and the second
    // from 54 to 66, within the height of 70.
    writeLine(lines.second, second, iconHeight + first.cy + 10);
  }
  WriteComment(meta, win::WideToAnsiLenient(iconFileName_.str()));
  WriteComment(meta, std::to_string(iconIndex_));
  WriteComment(meta, win::WideToAnsiLenient(label));
  // Closing ends the recording and frees the metafile DC, so the font that was selected into it
  // can be deleted next.
  HMETAFILE metafile = CloseMetaFile(meta);
  DeleteObject(font);
  DestroyIcon(icon);
  if (!metafile) return;

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, sizeof(METAFILEPICT));
  auto* picture = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  // Until picture_ takes the block over, the metafile belongs to this method and is deleted here
  // on failure.
  if (!picture) {
    if (block) GlobalFree(block);
    DeleteMetaFile(metafile);
    return;
  }
  picture->mm = MM_ANISOTROPIC;
  // 68 pixels at 96 dpi become 1799, which Paint turns back into 68 at the same resolution.
  picture->xExt = MulDivRound(width, kHimetricPerInch, dpiX);
  picture->yExt = MulDivRound(height, kHimetricPerInch, dpiY);
  picture->hMF = metafile;
  GlobalUnlock(block);
  picture_ = block;
}

void CBxDispIcon::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // The restore at the end undoes both clippings before the DC goes back.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // A sunken box two pixels deep: white along the right and bottom, black
  // along the top and left.
  FillBand(dc, RECT{client.right - 2, client.top, client.right, client.bottom}, RGB(255, 255, 255));
  FillBand(dc, RECT{client.left, client.bottom - 2, client.right, client.bottom}, RGB(255, 255, 255));
  FillBand(dc, RECT{client.left, client.top, client.right, client.top + 2}, RGB(0, 0, 0));
  FillBand(dc, RECT{client.left, client.top, client.left + 2, client.bottom}, RGB(0, 0, 0));
  const METAFILEPICT* picture =
      displayIcon_ == 1 && picture_ ? static_cast<METAFILEPICT*>(GlobalLock(picture_)) : nullptr;
  if (picture) {
    const int width = MulDivRound(picture->xExt, GetDeviceCaps(dc, LOGPIXELSX), kHimetricPerInch);
    const int height = MulDivRound(picture->yExt, GetDeviceCaps(dc, LOGPIXELSY), kHimetricPerInch);
    const int left = client.left + (client.right - client.left - width) / 2;
    // A picture too high for the box starts at the top and loses its lower part: 70 in a client of
    // 50 gives 0, not -10. A too wide one is cut equally on both sides.
    const int top = client.top + std::max(0, static_cast<int>(client.bottom - client.top - height) / 2);
    const RECT place{left, top, left + width, top + height};
    // The first call asks for the size, the second fetches the bits. If either step or the
    // conversion fails, just the box is seen.
    const UINT size = GetMetaFileBitsEx(picture->hMF, 0, nullptr);
    std::vector<BYTE> bits(size);
    if (size && GetMetaFileBitsEx(picture->hMF, size, bits.data()) == size) {
      // The conversion takes the mapping mode and the extents from picture, so the block must stay
      // locked until here.
      if (HENHMETAFILE enhanced = SetWinMetaFileBits(size, bits.data(), dc, picture)) {
        IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
        PlayEnhMetaFile(dc, enhanced, &place);
        DeleteEnhMetaFile(enhanced);
      }
    }
    GlobalUnlock(picture_);
  }
  RestoreDC(dc, saved);
  ::EndPaint(hwnd, &paint);
}
