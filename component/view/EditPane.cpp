#include "EditPane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PaneFigureView.h"
#include "PaneSnapFinder.h"
#include "PaneTargets.h"
#include "shared/DocumentError.h"
#include "shared/PageSetRecord.h"
#include "win/Input.h"
#include "win/Paint.h"

namespace {

constexpr int64_t kPixelsPerInch = 96;
constexpr int64_t kDocUnitsPerInch = 1016;  // 25.4 mm of 1/40 mm
constexpr int64_t kZoomBase = 1000;
constexpr double kDocUnitsPerMm = 40.0;
constexpr int kPlacementGap = 8;     // pixels between the whole paper and the client edge
constexpr int kScrollFraction = 10;  // a key-scroll step is a tenth of the client size
constexpr int kPaperShadow = 3;
constexpr COLORREF kDeskColour = 0x808080;
constexpr COLORREF kPaperEdgeColour = 0x000000;
constexpr COLORREF kPaperShadowColour = 0x404040;
constexpr COLORREF kMarginFrameColour = 0xC0C0C0;
constexpr COLORREF kPaperColour = 0xFFFFFF;
constexpr int16_t kMinZoom = 10;
constexpr int16_t kMaxZoom = 32000;
constexpr int64_t kClientPixelLimit = int64_t{1} << 30;

// Scroll codes and their direction (x, y) in steps.
struct EditPaneScrollStep {
  int code;
  int dx;
  int dy;
};
constexpr EditPaneScrollStep kEditPaneScrollSteps[] = {
    {12, 0, -1},  {13, 0, 1},  {14, -1, 0}, {15, 1, 0},
    {16, -1, -1}, {17, -1, 1}, {18, 1, -1}, {19, 1, 1},
};

int64_t DivRound(int64_t num, int64_t den) {
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// Client pixels of a document length at a zoom, held to the pixel limit.
int32_t DocLengthToClientAtZoom64(int64_t length, int16_t zoom) {
  const int64_t pixels = DivRound(length * zoom * kPixelsPerInch, kZoomBase * kDocUnitsPerInch);
  return static_cast<int32_t>(std::clamp(pixels, -kClientPixelLimit, kClientPixelLimit));
}

int32_t EditPaneHeldToLong(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

BEGIN_MESSAGE_MAP(CEditPane, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CEditPane::~CEditPane() {
  if (m_hWnd) DestroyWindow();
}

void CEditPane::Bind(CDravView* view, CDravDoc* document, CDravControlApp* app,
                     const PanePageFacts& facts) {
  view_ = view;
  document_ = document;
  app_ = app;
  facts_ = facts;
}

CDravView* CEditPane::GetViewControl() const {
  if (!view_ || !document_) ThrowDocumentError(kErrNotConnected);
  return view_;
}

CDravDoc* CEditPane::GetDocument() const {
  if (!view_ || !document_) ThrowDocumentError(kErrNotConnected);
  return document_;
}

bool CEditPane::CreateCompanion() {
  companion_.reset(new (std::nothrow) HandleListTable());
  return companion_ != nullptr;
}

bool CEditPane::CreatePaneWindow(HWND parent, DWORD style) {
  RECT client{};
  ::GetClientRect(parent, &client);
  if (!CreateEx(0, nullptr, nullptr, style, 0, 0, client.right, client.bottom, parent, 0)) {
    return false;
  }
  if (!IsPlaced()) PlacePage();
  return true;
}

void CEditPane::SetDisplayState(const PaneDisplayState& state) {
  state_ = state;
  Repaint();
}

int CEditPane::SetCurrentPage(int16_t page) {
  if (page < 1 || page >= facts_.slotCount) return 0;
  state_.previousPage = state_.currentPage;
  state_.currentPage = page;
  Repaint();
  return 1;
}

// The special page is the last slot; the pages end before it.
int CEditPane::GetPageClass() const {
  const int32_t specialPage = facts_.slotCount - 1;
  return static_cast<int>(
      ClassifyPage(state_.currentPage, facts_.backPages, specialPage, specialPage));
}

uint16_t CEditPane::GetInputPlaneMask() const {
  return GetPageClass() == static_cast<int>(PageClass::kPage) ? state_.inputPlaneNormal
                                                              : state_.inputPlaneBack;
}

int CEditPane::GetInputPlaneNumber() const {
  const uint16_t mask = GetInputPlaneMask();
  int number = 0;
  for (int bit = 0; bit < 16; ++bit) {
    if (mask >> bit & 1) number = bit + 1;
  }
  return number;
}

void CEditPane::SetInputPlaneMask(uint16_t mask) {
  (GetPageClass() == static_cast<int>(PageClass::kPage) ? state_.inputPlaneNormal
                                                        : state_.inputPlaneBack) = mask;
}

uint16_t CEditPane::GetViewPlaneMask() const {
  return GetPageClass() == static_cast<int>(PageClass::kPage) ? state_.viewPlanesNormal
                                                              : state_.viewPlanesBack;
}

uint16_t CEditPane::GetSelectPlanes() const {
  return GetPageClass() == static_cast<int>(PageClass::kPage) ? state_.selectPlanesNormal
                                                              : state_.selectPlanesBack;
}

int CEditPane::IsPlaneSelectable(int plane) const {
  if (plane < shared::kFirstPlane || plane > shared::kLastPlane) return 0;
  return (GetSelectPlanes() & shared::PlaneBit(plane)) ? 1 : 0;
}

void CEditPane::ShowPopupPalette(int kind, FDMPOINT point) {
  popupShown_ = true;
  popupKind_ = kind;
  popupPoint_ = point;
}

void CEditPane::SetZoom(int16_t zoom) {
  state_.previousZoom = state_.zoom;
  state_.zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  layoutChanged_ = true;
  Repaint();
}

void CEditPane::SetZoomSpecial(uint8_t code) {
  state_.previousSpecialZoom = state_.specialZoom;
  state_.specialZoom = code;
}

void CEditPane::SetScrollBarWords(int32_t first, int32_t second) {
  state_.scrollBars = first;
  state_.scrollBarsSecond = second;
}

COLORREF CEditPane::GetBackgroundColor() const {
  return state_.useBackColour == 1 ? state_.backColour : kPaperColour;
}

void CEditPane::SetSwitch(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void CEditPane::Repaint() {
  if (m_hWnd) Invalidate(TRUE);
}

bool CEditPane::IsPlaced() const {
  const RECT& v = state_.visible;
  return !(v.left == PaneDisplayState::kUnplaced && v.top == PaneDisplayState::kUnplaced &&
           v.right == PaneDisplayState::kUnplaced && v.bottom == PaneDisplayState::kUnplaced);
}

int32_t CEditPane::DocToClientLength(int32_t length) const { return DocToClientPixels(length); }

int32_t CEditPane::DocToClientPixels(int64_t length) const {
  return DocLengthToClientAtZoom64(length, state_.zoom);
}

int32_t CEditPane::DocLengthToClientAtZoom(int32_t length, int16_t zoom) {
  return DocLengthToClientAtZoom64(length, zoom);
}

int64_t CEditPane::ClientToDocUnits(int32_t pixels) const {
  return DivRound(int64_t{pixels} * kZoomBase * kDocUnitsPerInch,
                  int64_t{state_.zoom} * kPixelsPerInch);
}

int32_t CEditPane::ClientToDocLength(int32_t pixels) const {
  return EditPaneHeldToLong(ClientToDocUnits(pixels));
}

int32_t CEditPane::ClientToDocX(int32_t x) const {
  return EditPaneHeldToLong(state_.visible.left + ClientToDocUnits(x));
}
int32_t CEditPane::ClientToDocY(int32_t y) const {
  return EditPaneHeldToLong(state_.visible.top + ClientToDocUnits(y));
}

void CEditPane::ClientToDocPoint(POINT* point) const {
  point->x = ClientToDocX(point->x);
  point->y = ClientToDocY(point->y);
}

int32_t CEditPane::DocToClientX(int32_t x) const {
  return DocToClientPixels(int64_t{x} - state_.visible.left);
}
int32_t CEditPane::DocToClientY(int32_t y) const {
  return DocToClientPixels(int64_t{y} - state_.visible.top);
}

int32_t CEditPane::ScreenMmToDocLength(double millimetres) const {
  return static_cast<int32_t>(millimetres * kDocUnitsPerMm * kZoomBase / state_.zoom);
}

void CEditPane::PlacePage() {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  const FDMRECT& paper = facts_.paper;
  const int64_t paperWidth = paper.right - paper.left;
  const int64_t paperHeight = paper.bottom - paper.top;
  if (state_.specialZoom == kSpecialZoomWholePaper && paperWidth > 0 && paperHeight > 0) {
    const int64_t roomX = std::max<int64_t>(client.right - 2 * kPlacementGap, 1);
    const int64_t roomY = std::max<int64_t>(client.bottom - 2 * kPlacementGap, 1);
    const int64_t scale = kZoomBase * kDocUnitsPerInch;
    const int64_t zoomX = roomX * scale / (paperWidth * kPixelsPerInch);
    const int64_t zoomY = roomY * scale / (paperHeight * kPixelsPerInch);
    state_.zoom =
        static_cast<int16_t>(std::clamp<int64_t>(std::min(zoomX, zoomY), kMinZoom, kMaxZoom));
    const int32_t width = ClientToDocLength(client.right);
    const int32_t height = ClientToDocLength(client.bottom);
    state_.visible.left = paper.left - static_cast<int32_t>((width - paperWidth) / 2);
    state_.visible.top = paper.top - static_cast<int32_t>((height - paperHeight) / 2);
  } else {
    state_.visible.left = paper.left;
    state_.visible.top = paper.top;
  }
  state_.visible.right = state_.visible.left + ClientToDocLength(client.right);
  state_.visible.bottom = state_.visible.top + ClientToDocLength(client.bottom);
  Repaint();
}

bool CEditPane::KeyScroll(int code, int) {
  const auto* step = std::find_if(std::begin(kEditPaneScrollSteps), std::end(kEditPaneScrollSteps),
                                  [code](const EditPaneScrollStep& s) { return s.code == code; });
  if (step == std::end(kEditPaneScrollSteps)) return false;
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  const int32_t dx =
      step->dx * ClientToDocLength(std::max<LONG>(client.right / kScrollFraction, 1));
  const int32_t dy =
      step->dy * ClientToDocLength(std::max<LONG>(client.bottom / kScrollFraction, 1));
  state_.visible.left += dx;
  state_.visible.right += dx;
  state_.visible.top += dy;
  state_.visible.bottom += dy;
  Repaint();
  return true;
}

void CEditPane::OnSize(UINT, int, int) {
  layoutChanged_ = true;
  if (!IsPlaced()) {
    PlacePage();
  } else {
    RECT client{};
    GetClientRect(&client);
    state_.visible.right = state_.visible.left + ClientToDocLength(client.right);
    state_.visible.bottom = state_.visible.top + ClientToDocLength(client.bottom);
  }
}

BOOL CEditPane::OnEraseBkgnd(CDC*) { return TRUE; }

void CEditPane::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client{};
  GetClientRect(&client);
  if (kind_ != kKindHidden) {
    FillSolid(dc, client, state_.deskTop ? kDeskColour : GetBackgroundColor());
    PaintPaper(dc);
  }
  EndPaint(m_hWnd, &paint);
}

void CEditPane::PaintPaper(HDC dc) {
  if (!IsPlaced()) return;
  const FDMRECT& paper = facts_.paper;
  const RECT sheet{DocToClientX(paper.left), DocToClientY(paper.top), DocToClientX(paper.right),
                   DocToClientY(paper.bottom)};
  if (state_.deskTop) {
    const RECT shadow{sheet.left + kPaperShadow, sheet.top + kPaperShadow,
                      sheet.right + kPaperShadow, sheet.bottom + kPaperShadow};
    FillSolid(dc, shadow, kPaperShadowColour);
  }
  FillSolid(dc, sheet, GetBackgroundColor());
  FrameSolid(dc, sheet, kPaperEdgeColour);
  if (state_.marginFrame) {
    const FDMRECT& area = facts_.printable;
    const RECT frame{DocToClientX(area.left), DocToClientY(area.top), DocToClientX(area.right),
                     DocToClientY(area.bottom)};
    if (frame.right > frame.left && frame.bottom > frame.top) {
      FrameSolid(dc, frame, kMarginFrameColour);
    }
  }
}

namespace {

// The store's view drawing modes of the pane's drawing modes 1 and 2.
constexpr int16_t kEditPaneKeepDrawingMode = -1;
constexpr int32_t kEditPaneStoreModeOutline = 1;
constexpr int32_t kEditPaneStoreModeSecond = 49;

int32_t StoreDrawingModeOf(int16_t mode) {
  if (mode == 1) return kEditPaneStoreModeOutline;
  if (mode == 2) return kEditPaneStoreModeSecond;
  return 0;
}

}  // namespace

void CEditPane::InvalidateAll() { Repaint(); }

void CEditPane::InvalidateDocRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!m_hWnd) return;
  const RECT pixels{DocToClientX(left), DocToClientY(top), DocToClientX(right),
                    DocToClientY(bottom)};
  const RECT widened = WidenInvalidRect(pixels);
  InvalidateRect(&widened, TRUE);
}

void CEditPane::DrawFigureRecord(const uint8_t* record) {
  if (!record) return;
  ++drawnRecords_;
  PaneFigureView view(this);
  view.Draw(record);
}

namespace {

// A background is dark below this weighted brightness (30 R + 59 G + 11 B).
constexpr uint32_t kDarkBackgroundLimit = 12801;

}  // namespace

int CEditPane::GetBackgroundIndex() const {
  const COLORREF colour = GetBackgroundColor();
  const uint32_t brightness =
      30 * GetRValue(colour) + 59 * GetGValue(colour) + 11 * GetBValue(colour);
  return brightness < kDarkBackgroundLimit ? 1 : 0;
}

void CEditPane::SetBackEditState(uint16_t mode, uint16_t flag) {
  backEditMode_ = mode;
  backEditFlag_ = flag;
}

int CEditPane::UpdatePageRect(int page, const FDMRECT& rect) {
  if (page != trackedPage_) return 0;
  InvalidateDocRect(rect.left, rect.top, rect.right, rect.bottom);
  return 1;
}

void CEditPane::SetDrawingMode(int16_t mode) {
  if (mode != kEditPaneKeepDrawingMode) state_.draftMode = mode;
  storeDrawingMode_ = StoreDrawingModeOf(state_.draftMode);
}

void CEditPane::UpdatePaneWindows() {
  if (m_hWnd) UpdateWindow();
}

void CEditPane::ResetDisplayState(int kind) {
  lastResetKind_ = kind;
  state_.visible = RECT{PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced,
                        PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced};
  PlacePage();
  Repaint();
}

void CEditPane::ApplyPagePlaneSettings(uint16_t inputPlanes, uint16_t viewPlanes,
                                       uint16_t selectPlanes, uint16_t backPages) {
  const bool normalPage = GetPageClass() == static_cast<int>(PageClass::kPage);
  (normalPage ? state_.inputPlaneNormal : state_.inputPlaneBack) = inputPlanes;
  (normalPage ? state_.viewPlanesNormal : state_.viewPlanesBack) = viewPlanes;
  (normalPage ? state_.selectPlanesNormal : state_.selectPlanesBack) = selectPlanes;
  state_.backPagesShown = backPages;
  Repaint();
}

namespace {

bool EditPaneTabHeld() { return (GetKeyState(VK_TAB) & 0x8000) != 0; }

}  // namespace

int CEditPane::SnapPoint(POINT* point, CMouseMode* mode, int force, int flag) {
  if (!point || !mode) return 0;
  if (force || flag) ForgetSnapMark();
  if (kind_ == kKindSlideShow) return 0;
  const bool ownKinds = (snapKinds_ & kSnapOn) != 0;
  if (!snapFinder_) return 0;
  if (!force && !snapFinder_->ModeWantsPointSnap(mode, snapKinds_ & kSnapOn)) return 0;
  const uint32_t kinds = ownKinds ? snapKinds_ : snapFinder_->GetDefaultSnapKinds();
  if (!(kinds & kSnapOn) || EditPaneTabHeld()) return 0;
  POINT found = *point;
  const bool snapped = snapFinder_->FindSnapPoint(state_.currentPage, &found, kinds, force != 0);
  if (!ownKinds) {
    snapMark_ = snapped ? POINTS{static_cast<SHORT>(DocToClientX(found.x)),
                                 static_cast<SHORT>(DocToClientY(found.y))}
                        : POINTS{-1, -1};
  }
  if (!snapped) return 0;
  *point = found;
  return 1;
}
