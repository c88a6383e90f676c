// The control container: outside controls taken out of a dialog template,
// made in the dialog's container from its initialisation data, the window
// objects of the dialog's code wired to their sites, and the controls that
// draw themselves painted in their site windows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/ViewObject.h"
#include "outside/RecordingControl.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/Window.h"
#include "zidu/Dialog.h"
#include "zidu/ModuleState.h"
#include "zidu/OleControlContainer.h"
#include "zidu/Wnd.h"

namespace {

constexpr CLSID kClass = com::MakeGuid("6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E11");
constexpr char16_t kClassText[] = u"{6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E11}";
constexpr CLSID kOtherClass = com::MakeGuid("6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E12");
constexpr char16_t kOtherClassText[] = u"{6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E12}";

BwDialogItem Item(DWORD id, const char16_t* cls, WORD ordinal, short x, short y, short cx, short cy,
                  const char16_t* text = u"") {
  BwDialogItem item;
  item.id = id;
  item.style = WS_VISIBLE;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  if (cls) {
    item.windowClass = BwDialogName{false, 0, cls};
  } else {
    item.windowClass = BwDialogName{true, ordinal, {}};
  }
  item.title = BwDialogName{false, 0, text};
  return item;
}

// A dialog of an OK button (0x80), the outside control 200 of kClass, an
// edit (0x81) and a second outside control 201 of `second`.
std::vector<BYTE> Template(const char16_t* second = kOtherClassText) {
  BwDialogTemplate t;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 200;
  t.cy = 100;
  t.pointSize = 9;
  t.face = u"MS UI Gothic";
  t.items.push_back(Item(IDOK, nullptr, 0x80, 5, 5, 40, 14, u"OK"));
  t.items.push_back(Item(200, kClassText, 0, 10, 30, 60, 20, u"first"));
  t.items.push_back(Item(300, nullptr, 0x81, 80, 30, 60, 12));
  t.items.push_back(Item(201, second, 0, 10, 60, 40, 20));
  return BwWriteDialogTemplate(t);
}

void PutRecord(std::vector<BYTE>& data, WORD id, WORD message, std::vector<BYTE> body) {
  const DWORD length = static_cast<DWORD>(body.size());
  BYTE head[8];
  std::memcpy(head, &id, 2);
  std::memcpy(head + 2, &message, 2);
  std::memcpy(head + 4, &length, 4);
  data.insert(data.end(), head, head + 8);
  data.insert(data.end(), body.begin(), body.end());
}

class OleControlContainerTest : public ::testing::Test {
 protected:
  // Makes the dialog window from the template without its outside
  // controls, owned by `dialog`.
  void MakeDialog(COccDialogInfo& info) {
    const std::vector<BYTE>& use = info.newTemplate.empty() ? template_ : info.newTemplate;
    HWND hwnd = ::CreateDialogIndirectParamW(
        nullptr, reinterpret_cast<const DLGTEMPLATE*>(use.data()), nullptr, nullptr, 0);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(dialog.SubclassWindow(hwnd));
  }

  outside::RecordingControlClass first_{kClass};
  outside::RecordingControlClass second_{kOtherClass};
  std::vector<BYTE> template_ = Template();
  COccManager manager;
  CWnd dialog;
};

TEST_F(OleControlContainerTest, PreCreateDialogTakesTheClassIdItemsOutOfTheTemplate) {
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  ASSERT_EQ(info.items.size(), 2u);
  EXPECT_EQ(info.items[0].id, 200u);
  EXPECT_EQ(info.items[0].clsid, kClass);
  EXPECT_EQ(info.items[0].text, u"first");
  EXPECT_EQ(info.items[0].x, 10);
  EXPECT_EQ(info.items[0].cy, 20);
  EXPECT_EQ(info.items[1].id, 201u);
  EXPECT_EQ(info.items[1].clsid, kOtherClass);
  BwDialogTemplate rest;
  ASSERT_TRUE(BwParseDialogTemplate(info.newTemplate.data(), info.newTemplate.size(), &rest));
  ASSERT_EQ(rest.items.size(), 2u);
  EXPECT_EQ(rest.items[0].id, static_cast<DWORD>(IDOK));
  EXPECT_EQ(rest.items[1].id, 300u);
  manager.PostCreateDialog(&info);
  EXPECT_TRUE(info.newTemplate.empty());
  EXPECT_EQ(info.items.size(), 2u);  // kept for the controls' creation

  // A template without outside controls goes on unchanged.
  BwDialogTemplate plain;
  plain.style = WS_POPUP;
  plain.items.push_back(Item(IDOK, nullptr, 0x80, 5, 5, 40, 14, u"OK"));
  const std::vector<BYTE> bytes = BwWriteDialogTemplate(plain);
  COccDialogInfo none;
  ASSERT_TRUE(manager.PreCreateDialog(&none, bytes.data(), bytes.size()));
  EXPECT_TRUE(none.newTemplate.empty());
  EXPECT_TRUE(none.items.empty());
}

TEST_F(OleControlContainerTest, PreCreateDialogRefusesBadTemplatesAndLeavesTheInfo) {
  COccDialogInfo info;
  info.items.push_back(COccDialogItem{7});
  const std::vector<BYTE> badClass = Template(u"{not a class id}");
  EXPECT_FALSE(manager.PreCreateDialog(&info, badClass.data(), badClass.size()));
  EXPECT_FALSE(manager.PreCreateDialog(&info, template_.data(), template_.size() - 10));
  ASSERT_EQ(info.items.size(), 1u);
  EXPECT_EQ(info.items[0].id, 7u);
}

TEST_F(OleControlContainerTest, CreateDlgControlsMakesEachControlInItsSiteAtItsPlace) {
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  MakeDialog(info);
  EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, 200), nullptr);  // not made by the window layer
  std::vector<BYTE> data;
  PutRecord(data, 300, 0x0180, {'a', 0});  // a record for the dialog itself
  data.insert(data.end(), {0, 0});
  ASSERT_TRUE(manager.CreateDlgControls(&dialog, data, &info));

  COleControlContainer* container = dialog.GetControlContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->SiteCount(), 2u);
  ASSERT_EQ(first_.Made().size(), 1u);
  ASSERT_EQ(second_.Made().size(), 1u);
  COleControlSite* site = container->FindItem(200);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetControlDispatch(), static_cast<IDispatch*>(first_.Last()));
  EXPECT_EQ(container->FindItem(201)->GetControlDispatch(),
            static_cast<IDispatch*>(second_.Last()));
  EXPECT_EQ(container->FindItem(300), nullptr);
  HWND window = ::GetDlgItem(dialog.m_hWnd, 200);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(site->GetWindow(), window);
  EXPECT_EQ(container->SiteOfWindow(window), site);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);  // free for the dialog's code
  // At its place in dialog units of the dialog's font.
  RECT expected{10, 30, 70, 50};
  ::MapDialogRect(dialog.m_hWnd, &expected);
  RECT got{};
  ::GetWindowRect(window, &got);
  POINT origin{0, 0};
  ::ClientToScreen(dialog.m_hWnd, &origin);
  EXPECT_EQ(got.left - origin.x, expected.left);
  EXPECT_EQ(got.top - origin.y, expected.top);
  EXPECT_EQ(got.right - got.left, expected.right - expected.left);
  EXPECT_EQ(got.bottom - got.top, expected.bottom - expected.top);
  std::u16string text(16, u'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), 16)));
  EXPECT_EQ(text, u"first");

  // The sites go with the dialog's window.
  ::DestroyWindow(dialog.m_hWnd);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(dialog.GetControlContainer(), nullptr);
}

TEST_F(OleControlContainerTest, CreateDlgControlsRefusesDataThatPassesItsEnd) {
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  MakeDialog(info);
  std::vector<BYTE> data;
  PutRecord(data, 200, kOccLoadFromStream, {1, 2, 3, 4});
  data.insert(data.end(), {0, 0});
  // The length of the record says 5 more bytes than there are.
  std::vector<BYTE> tooLong = data;
  tooLong[4] = 9;
  // No end record.
  std::vector<BYTE> unended(data.begin(), data.end() - 2);
  for (const std::vector<BYTE>* bad : {&tooLong, &unended}) {
    // A copy of exactly its own size, so that ASan sees any read past it.
    std::vector<BYTE> exact(*bad);
    exact.shrink_to_fit();
    EXPECT_FALSE(manager.CreateDlgControls(&dialog, exact, &info));
  }
  EXPECT_TRUE(first_.Made().empty());
  EXPECT_EQ(dialog.GetControlContainer(), nullptr);
  EXPECT_TRUE(manager.CreateDlgControls(&dialog, data, &info));
  EXPECT_EQ(first_.Made().size(), 1u);
}

TEST_F(OleControlContainerTest, AClassNobodyServesFailsTheDialogsControls) {
  const CLSID unserved = com::MakeGuid("6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E13");
  const std::vector<BYTE> bytes = Template(u"{6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E13}");
  template_ = bytes;
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, bytes.data(), bytes.size()));
  ASSERT_EQ(info.items[1].clsid, unserved);
  MakeDialog(info);
  EXPECT_FALSE(manager.CreateDlgControls(&dialog, {}, &info));
  // The control before it was made; the unserved one left nothing.
  ASSERT_NE(dialog.GetControlContainer(), nullptr);
  EXPECT_NE(dialog.GetControlContainer()->FindItem(200), nullptr);
  EXPECT_EQ(dialog.GetControlContainer()->FindItem(201), nullptr);
  EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, 201), nullptr);
}

TEST_F(OleControlContainerTest, AWindowObjectReachesItsControlThroughTheSite) {
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  MakeDialog(info);
  ASSERT_TRUE(manager.CreateDlgControls(&dialog, {}, &info));
  COleControlContainer* container = dialog.GetControlContainer();

  // Subclassing the window of a hosted control wires the object.
  CWnd wired;
  ASSERT_TRUE(wired.SubclassWindow(::GetDlgItem(dialog.m_hWnd, 200)));
  EXPECT_EQ(wired.GetControlSite(), container->FindItem(200));
  EXPECT_EQ(wired.GetControlUnknown(), static_cast<IDispatch*>(first_.Last()));
  wired.SetProperty(14, VT_I4, 3L);
  LONG value = 0;
  wired.GetProperty(14, VT_I4, &value);
  EXPECT_EQ(value, 3);

  // A control whose window moved to another parent: subclassing finds no
  // site; the dialog's container finds it by its control id.
  CWnd holder;
  ASSERT_TRUE(holder.CreateEx(0, nullptr, u"holder", WS_CHILD, 0, 0, 50, 50, dialog.m_hWnd, 9));
  HWND moved = ::GetDlgItem(dialog.m_hWnd, 201);
  ::SetParent(moved, holder.m_hWnd);
  CWnd reparented;
  ASSERT_TRUE(reparented.SubclassWindow(moved));
  EXPECT_EQ(reparented.GetControlUnknown(), nullptr);
  reparented.AttachControlSite(&holder);  // no container there
  EXPECT_EQ(reparented.GetControlUnknown(), nullptr);
  // The dialog's data exchange still finds its window.
  CDataExchange dx(&dialog, FALSE);
  EXPECT_EQ(dx.PrepareCtrl(201), moved);
  bool thrown = false;
  try {
    dx.PrepareCtrl(202);
  } catch (CNotSupportedException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  reparented.AttachControlSite(&dialog);
  EXPECT_EQ(reparented.GetControlSite(), container->FindItem(201));
  EXPECT_EQ(reparented.GetControlUnknown(), static_cast<IDispatch*>(second_.Last()));

  // A window no site holds stays without a control.
  CWnd edit;
  ASSERT_TRUE(edit.SubclassWindow(::GetDlgItem(dialog.m_hWnd, 300)));
  edit.AttachControlSite(&dialog);
  EXPECT_EQ(edit.GetControlUnknown(), nullptr);
  EXPECT_EQ(edit.GetControlSite(), nullptr);
  edit.UnsubclassWindow();
  wired.UnsubclassWindow();
  reparented.UnsubclassWindow();
}

TEST_F(OleControlContainerTest, EnablingGivesTheModuleTheLibrarysManager) {
  AFX_MODULE_STATE state;
  AFX_MANAGE_STATE(&state);
  EXPECT_EQ(AfxGetOccManager(), nullptr);
  AfxEnableControlContainer();
  EXPECT_EQ(AfxGetOccManager(), AfxGetLibraryOccManager());
  EXPECT_EQ(AfxSetOccManager(&manager), AfxGetLibraryOccManager());
  EXPECT_EQ(AfxGetOccManager(), &manager);
  AfxEnableControlContainer(nullptr);
  EXPECT_EQ(AfxGetOccManager(), AfxGetLibraryOccManager());
}

// An object that only attached a hosted control's window: its site goes
// with the dialog's container, and the object must not keep it, nor its
// own container across a detach.
TEST_F(OleControlContainerTest, AnAttachedObjectLetsGoOfTheSiteAndItsContainer) {
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  MakeDialog(info);
  ASSERT_TRUE(manager.CreateDlgControls(&dialog, {}, &info));
  CWnd attached;
  ASSERT_TRUE(attached.Attach(::GetDlgItem(dialog.m_hWnd, 200)));
  ASSERT_NE(attached.GetControlSite(), nullptr);
  EXPECT_EQ(attached.GetControlUnknown(), static_cast<IDispatch*>(first_.Last()));

  // The dialog goes while the object still holds the window.
  dialog.DestroyWindow();
  EXPECT_EQ(attached.GetControlSite(), nullptr);
  attached.Detach();
  EXPECT_EQ(attached.GetControlSite(), nullptr);
  EXPECT_EQ(attached.GetControlUnknown(), nullptr);

  // A container the object made for one window is not the next window's.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP, 0, 0, 100, 100, nullptr, 0));
  HWND hostWindow = host.Detach();
  CWnd plain;
  ASSERT_TRUE(plain.Attach(hostWindow));
  ASSERT_TRUE(plain.InitControlContainer());
  const RECT rect{0, 0, 20, 20};
  COleControlSite* site =
      plain.GetControlContainer()->CreateControl(kClass, u"", WS_CHILD, rect, 5);
  ASSERT_NE(site, nullptr);
  HWND siteWindow = site->GetWindow();
  plain.Detach();
  EXPECT_EQ(plain.GetControlContainer(), nullptr);
  EXPECT_FALSE(::IsWindow(siteWindow));
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP, 0, 0, 100, 100, nullptr, 0));
  HWND otherWindow = other.Detach();
  ASSERT_TRUE(plain.Attach(otherWindow));
  ASSERT_TRUE(plain.InitControlContainer());
  EXPECT_EQ(plain.GetControlContainer()->SiteCount(), 0u);
  EXPECT_EQ(plain.GetControlContainer()->m_pWnd, &plain);
  plain.Detach();
  ::DestroyWindow(otherWindow);
  ::DestroyWindow(hostWindow);
}

// A site keeps the handle of its window after the window was destroyed:
// the data exchange must not hand that out.
TEST_F(OleControlContainerTest, TheDataExchangeRefusesADestroyedControlWindow) {
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  MakeDialog(info);
  ASSERT_TRUE(manager.CreateDlgControls(&dialog, {}, &info));
  CWnd holder;
  ASSERT_TRUE(holder.CreateEx(0, nullptr, u"holder", WS_CHILD, 0, 0, 50, 50, dialog.m_hWnd, 9));
  HWND moved = ::GetDlgItem(dialog.m_hWnd, 201);
  ::SetParent(moved, holder.m_hWnd);
  holder.DestroyWindow();
  ASSERT_FALSE(::IsWindow(moved));
  CDataExchange dx(&dialog, FALSE);
  bool thrown = false;
  try {
    dx.PrepareCtrl(201);
  } catch (CNotSupportedException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

constexpr DWORD kStaticEdge = 0x00020000;

// The outside controls' windows take the template's extended styles and
// their places in the dialog's order of windows: walking the windows goes
// in template order, as tab order and groups need.
TEST_F(OleControlContainerTest, OutsideControlsKeepTheirExtendedStyleAndTemplateOrder) {
  BwDialogTemplate t;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 200;
  t.cy = 100;
  t.pointSize = 9;
  t.face = u"MS UI Gothic";
  struct Entry {
    DWORD id;
    const char16_t* cls;  // null: an edit
    DWORD exStyle;
  };
  const Entry entries[] = {
      {200, kClassText, WS_EX_CLIENTEDGE},  // outside first
      {201, kOtherClassText, 0},            // outside right after it
      {300, nullptr, 0},                    // a template window
      {202, kClassText, kStaticEdge},       // outside between two
      {301, nullptr, 0},
      {302, nullptr, 0},
      {203, kOtherClassText, WS_EX_CLIENTEDGE}  // outside last
  };
  for (const Entry& e : entries) {
    BwDialogItem item = Item(e.id, e.cls, 0x81, 5, 5, 40, 12);
    item.exStyle = e.exStyle;
    t.items.push_back(item);
  }
  template_ = BwWriteDialogTemplate(t);
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, template_.data(), template_.size()));
  MakeDialog(info);
  ASSERT_TRUE(manager.CreateDlgControls(&dialog, {}, &info));

  std::vector<int> order;
  for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    order.push_back(::GetDlgCtrlID(child));
  EXPECT_EQ(order, (std::vector<int>{200, 201, 300, 202, 301, 302, 203}));
  for (const Entry& e : entries) {
    if (e.cls == nullptr) continue;
    SCOPED_TRACE(e.id);
    HWND control = ::GetDlgItem(dialog.m_hWnd, static_cast<int>(e.id));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(control, GWL_EXSTYLE)) &
                  (WS_EX_CLIENTEDGE | kStaticEdge),
              e.exStyle);
  }
}

constexpr CLSID kEventClass = com::MakeGuid("6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E13");
constexpr char16_t kEventClassText[] = u"{6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E13}";

// A window whose event-sink map handles event 3 of control 200.
class EventWindow : public CWnd {
 public:
  std::vector<std::pair<LONG, LONG>> heard;
  BOOL OnThird(DISPPARAMS* params) {
    if (params->cArgs != 2) return FALSE;
    heard.emplace_back(params->rgvarg[1].lVal, params->rgvarg[0].lVal);
    return TRUE;
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(EventWindow, CWnd)
ON_EVENT(EventWindow, 200, 3, OnThird)
END_EVENTSINK_MAP()

// The site connects to the control's outgoing interface: the control's
// events reach the container window's event-sink map by the control's
// id, in the caller's order; events it has no handler for pass; the
// connection ends with the site.
TEST(OleControlEvents, TheControlsEventsReachTheContainersSinkMap) {
  outside::RecordingControlClass registration{kEventClass};
  BwDialogTemplate t;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 100;
  t.cy = 60;
  t.pointSize = 9;
  t.face = u"MS UI Gothic";
  t.items.push_back(Item(200, kEventClassText, 0, 10, 10, 40, 20));
  const std::vector<BYTE> bytes = BwWriteDialogTemplate(t);
  COccManager manager;
  COccDialogInfo info;
  ASSERT_TRUE(manager.PreCreateDialog(&info, bytes.data(), bytes.size()));
  HWND hwnd = ::CreateDialogIndirectParamW(
      nullptr, reinterpret_cast<const DLGTEMPLATE*>(info.newTemplate.data()), nullptr, nullptr, 0);
  ASSERT_NE(hwnd, nullptr);
  EventWindow window;
  ASSERT_TRUE(window.SubclassWindow(hwnd));
  ASSERT_TRUE(manager.CreateDlgControls(&window, {}, &info));
  outside::RecordingControl* control = registration.Last();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->EventSinkCount(), 1u);
  auto numbers = [](LONG first, LONG second) {
    VARIANT a;
    VARIANT b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = b.vt = VT_I4;
    a.lVal = first;
    b.lVal = second;
    return std::vector<VARIANT>{a, b};
  };

  EXPECT_EQ(control->FireEvent(3, numbers(7, 11)), S_OK);
  EXPECT_EQ(control->FireEvent(4, numbers(1, 2)), S_OK);
  EXPECT_EQ(window.heard, (std::vector<std::pair<LONG, LONG>>{{7, 11}}));

  ::DestroyWindow(hwnd);
  EXPECT_EQ(control->EventSinkCount(), 0u);
  EXPECT_EQ(control->FireEvent(3, numbers(1, 1)), S_OK);
  EXPECT_EQ(window.heard.size(), 1u);
}

// A control that draws itself: it fills the bounds it is given with its
// colour and notes each drawing; it tells its advised view sink when the
// colour changes.
class DrawnControl final
    : public com::PairUnknown<IDispatch, IID_IDispatch, IViewObject, IID_IViewObject> {
 public:
  COLORREF colour = RGB(10, 120, 200);
  std::vector<RECTL> drawn;

  void Recolour(COLORREF next) {
    colour = next;
    advise_.SendOnViewChange(DVASPECT_CONTENT);
  }
  bool Advised() const {
    IAdviseSink* sink = nullptr;
    advise_.Get(nullptr, nullptr, &sink);
    if (sink) sink->Release();
    return sink != nullptr;
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
               BOOL (*)(ULONG_PTR), ULONG_PTR) override {
    if (aspect != DVASPECT_CONTENT || !dc || !bounds) return E_INVALIDARG;
    drawn.push_back(*bounds);
    const RECT box{bounds->left, bounds->top, bounds->right, bounds->bottom};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
    return S_OK;
  }
  HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override {
    return advise_.Set(aspects, flags, sink);
  }
  HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override {
    return advise_.Get(aspects, flags, sink);
  }

 private:
  com::ViewAdviseSlot advise_;
};

// Serves one DrawnControl under kDrawnClass for its life, and keeps it.
constexpr CLSID kDrawnClass = com::MakeGuid("6B1D2E33-5A40-4C1B-8E21-7F3A0C9D4E14");

class DrawnControlClass final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  DrawnControl* made = nullptr;
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    if (made) made->Release();
    made = new DrawnControl;
    return made->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  ~DrawnControlClass() override {
    if (made) made->Release();
  }
};

// The pixel of a window's client area as the window layer shows it.
COLORREF ShownPixel(HWND window, int x, int y) {
  HDC dc = ::GetDC(window);
  const COLORREF pixel = ::GetPixel(dc, x, y);
  ::ReleaseDC(window, dc);
  return pixel;
}

void PaintPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

TEST_F(OleControlContainerTest, AControlThatDrawsItselfIsPaintedInItsSiteWindowAndAgainOnAChange) {
  auto* served = new DrawnControlClass;
  DWORD cookie = 0;
  ASSERT_EQ(::CoRegisterClassObject(kDrawnClass, served, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
            S_OK);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, 0));
  ASSERT_TRUE(host.InitControlContainer());
  const RECT place{10, 20, 50, 45};
  COleControlSite* site =
      host.GetControlContainer()->CreateControl(kDrawnClass, u"", WS_CHILD | WS_VISIBLE, place, 7);
  ASSERT_NE(site, nullptr);
  DrawnControl* control = served->made;
  ASSERT_NE(control, nullptr);
  control->AddRef();
  EXPECT_TRUE(control->Advised());
  HWND window = site->GetWindow();

  PaintPending();
  // Drawn over the whole client area of its window.
  ASSERT_FALSE(control->drawn.empty());
  const RECTL& bounds = control->drawn.back();
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, 40);
  EXPECT_EQ(bounds.bottom, 25);
  EXPECT_EQ(ShownPixel(window, 0, 0), RGB(10, 120, 200));
  EXPECT_EQ(ShownPixel(window, 39, 24), RGB(10, 120, 200));

  // A window object that subclasses the window still lets it be drawn.
  CWnd wired;
  ASSERT_TRUE(wired.SubclassWindow(window));
  // A change of the control's picture paints the window again.
  const size_t before = control->drawn.size();
  control->Recolour(RGB(220, 40, 0));
  RECT pending{};
  EXPECT_TRUE(::GetUpdateRect(window, &pending, FALSE));
  PaintPending();
  EXPECT_EQ(control->drawn.size(), before + 1);
  EXPECT_EQ(ShownPixel(window, 20, 12), RGB(220, 40, 0));
  wired.UnsubclassWindow();

  // The site goes with its window: the control keeps no sink of it, and a
  // change later paints nothing.
  host.DestroyWindow();
  EXPECT_FALSE(control->Advised());
  control->Recolour(RGB(0, 0, 0));
  // The class's reference is all that is left.
  EXPECT_EQ(control->Release(), 1u);
  ::CoRevokeClassObject(cookie);
  served->Release();
}

}  // namespace
