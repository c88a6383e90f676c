#include "SplitterBox.h"

#include "DravControlApp.h"
#include "DravDoc.h"
#include "EditPane.h"
#include "PaneBevel.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CSplitterBox, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CSplitterBox::CreateBox(HWND parent, UINT id, DWORD style) {
  return CreateEx(0, nullptr, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent, id);
}

int CSplitterBox::OnCreate(CREATESTRUCTW*) {
  if (Default() == -1) return -1;
  tip_.CreateFromResource(m_hWnd, IDS_TIP_MOVE_SPLIT);
  return 0;
}

// Both orientations paint alike: a raised face.
void CSplitterBox::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (CDravControlApp* app = pane_->GetApp()) {
    face_ = app->GetSystemColour(COLOR_BTNFACE);
    shadow_ = app->GetSystemColour(COLOR_BTNSHADOW);
    highlight_ = app->GetSystemColour(COLOR_BTNHIGHLIGHT);
    line_ = app->GetSystemColour(COLOR_3DDKSHADOW);
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  FillPaneRect(dc, client, face_);
  DrawPaneLine(dc, client.left, client.top, client.left, client.bottom, highlight_);
  DrawPaneLine(dc, client.left, client.top, client.right, client.top, highlight_);
  DrawPaneLine(dc, client.left, client.bottom - 1, client.right, client.bottom - 1, shadow_);
  DrawPaneLine(dc, client.right - 1, client.top, client.right - 1, client.bottom, shadow_);
  EndPaint(m_hWnd, &paint);
  const CDravDoc* document = pane_->Store() ? pane_->GetDocument() : nullptr;
  if (document && !document->IsSlideMode()) tip_.RaiseOnce();
}
