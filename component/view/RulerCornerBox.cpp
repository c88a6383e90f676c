#include "RulerCornerBox.h"

#include "DravControlApp.h"
#include "DravDoc.h"
#include "EditPane.h"
#include "PaneBevel.h"
#include "PaneRuler.h"
#include "resources/resource.h"

namespace {

// The bevel lies two (highlight) and three (shadow) pixels inside the
// edges; the cross mark keeps three pixels from the top and left and four
// from the bottom and right.
constexpr int kHighlightInset = 2;
constexpr int kShadowInset = 3;
constexpr int kCrossNear = 3;
constexpr int kCrossFar = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CRulerCornerBox, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CRulerCornerBox::CreateBox(HWND parent, UINT id, DWORD style) {
  return CreateEx(0, nullptr, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent, id);
}

int CRulerCornerBox::OnCreate(CREATESTRUCTW*) {
  if (Default() == -1) return -1;
  tip_.CreateFromResource(m_hWnd, IDS_TIP_MOVE_ORIGIN);
  return 0;
}

void CRulerCornerBox::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  const CDravDoc* document = pane_->Store() ? pane_->GetDocument() : nullptr;
  if (document && pane_->GetApp()) {
    const RulerColours colours = ReadRulerColours(*pane_->GetApp());
    RECT c{};
    ::GetClientRect(m_hWnd, &c);
    FillPaneRect(dc, c, colours.background);
    const int hl = kHighlightInset;
    const int sh = kShadowInset;
    DrawPaneLine(dc, c.left + hl, c.top + hl, c.right - sh, c.top + hl, colours.highlight);
    DrawPaneLine(dc, c.left + hl, c.top + hl, c.left + hl, c.bottom - sh, colours.highlight);
    DrawPaneLine(dc, c.left + hl, c.bottom - sh, c.right - sh + 1, c.bottom - sh, colours.edge);
    DrawPaneLine(dc, c.right - sh, c.top + hl, c.right - sh, c.bottom - sh, colours.edge);
    const int x = c.right / 2 - 1;
    const int y = c.bottom / 2 - 1;
    DrawPaneLine(dc, x, c.top + kCrossNear, x, c.bottom - kCrossFar, colours.tick, PS_DOT);
    DrawPaneLine(dc, c.left + kCrossNear, y, c.right - kCrossFar, y, colours.tick, PS_DOT);
    if (!document->IsSlideMode()) tip_.RaiseOnce();
  }
  EndPaint(m_hWnd, &paint);
}
