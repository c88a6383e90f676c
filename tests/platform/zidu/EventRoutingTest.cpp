// The class library's routing of control events through OnCmdMsg
// (CN_EVENT) to event-sink maps, its property exchange over an archive,
// and attaching, subclassing and giving back a window.
#include <gtest/gtest.h>

#include <vector>

#include "ProcessStateGuard.h"
#include "win/Windows.h"
#include "zidu/PropExchange.h"
#include "zidu/Wnd.h"

namespace {

class CSinkBase : public CWnd {
 public:
  std::vector<int> seen;
  BOOL OnBaseClick(DISPPARAMS*) {
    seen.push_back(1);
    return TRUE;
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CSinkBase, CWnd)
ON_EVENT(CSinkBase, 7, -600, OnBaseClick)
END_EVENTSINK_MAP()

class CSink : public CSinkBase {
 public:
  BOOL OnKey(DISPPARAMS* params) {
    seen.push_back(2);
    // The key arrives by reference: the handler may change it.
    *params->rgvarg[0].piVal = 0;
    return TRUE;
  }
  BOOL OnRefused(DISPPARAMS*) { return FALSE; }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CSink, CSinkBase)
ON_EVENT(CSink, 7, -603, OnKey)
ON_EVENT(CSink, 8, -600, OnRefused)
END_EVENTSINK_MAP()

BOOL Route(CCmdTarget& target, UINT id, DISPID dispid, DISPPARAMS* params) {
  AFX_EVENT event;
  event.m_dispid = dispid;
  event.m_pDispParams = params;
  return target.OnCmdMsg(id, CN_EVENT, &event, nullptr);
}

TEST(EventRouting, EventsFindTheEntryOfTheirControlAndNumberInTheClassOrItsBase) {
  CSink sink;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  SHORT key = 'A';
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_I2 | VT_BYREF;
  byRef.piVal = &key;
  DISPPARAMS keyParams{&byRef, nullptr, 1, 0};

  EXPECT_TRUE(Route(sink, 7, -600, &none));       // the base's entry
  EXPECT_TRUE(Route(sink, 7, -603, &keyParams));  // the class's own
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(Route(sink, 9, -600, &none));  // no entry for that control
  EXPECT_FALSE(Route(sink, 7, -601, &none));  // nor for that event
  EXPECT_FALSE(Route(sink, 8, -600, &none));  // the handler declined
  EXPECT_EQ(sink.seen, (std::vector<int>{1, 2}));
  // Other codes are not events.
  EXPECT_FALSE(sink.OnCmdMsg(7, 0, nullptr, nullptr));
}

TEST(PropExchange, ValuesStoredInOrderLoadBackAndAShortArchiveStopsAtItsEnd) {
  CArchive out;
  CArchivePropExchange store(out);
  LONG number = -5;
  short small = 300;
  BOOL flag = TRUE;
  CString text(u"日本語");
  DWORD colour = 0x80000005;
  CFontDesc font{CString(u"ＭＳ ゴシック"), 90000};
  DWORD version = 0;
  store.ExchangeVersion(version, 0x10002, TRUE);
  PX_Long(&store, u"a", number);
  PX_Short(&store, u"b", small);
  PX_Bool(&store, u"c", flag);
  PX_String(&store, u"d", text);
  PX_Color(&store, u"e", colour);
  PX_Font(&store, u"f", font);
  const std::vector<BYTE> bytes = out.Stored();
  // version 4, long 4, short 2, bool 4, text 4 + 3 * 2, colour 4, font 4 + 7 * 2 + 4.
  EXPECT_EQ(bytes.size(), 4u + 4 + 2 + 4 + 10 + 4 + 22);

  CArchive in(bytes);
  CArchivePropExchange load(in);
  LONG number2 = 0;
  short small2 = 0;
  BOOL flag2 = FALSE;
  CString text2;
  DWORD colour2 = 0;
  CFontDesc font2;
  DWORD version2 = 0;
  load.ExchangeVersion(version2, 1, TRUE);
  PX_Long(&load, u"a", number2);
  PX_Short(&load, u"b", small2);
  PX_Bool(&load, u"c", flag2);
  PX_String(&load, u"d", text2);
  PX_Color(&load, u"e", colour2);
  PX_Font(&load, u"f", font2);
  EXPECT_EQ(version2, 0x10002u);
  EXPECT_EQ(load.GetVersion(), 0x10002u);
  EXPECT_EQ(number2, -5);
  EXPECT_EQ(small2, 300);
  EXPECT_TRUE(flag2);
  EXPECT_EQ(text2.str(), u"日本語");
  EXPECT_EQ(colour2, 0x80000005u);
  EXPECT_EQ(font2.face.str(), u"ＭＳ ゴシック");
  EXPECT_EQ(font2.sizeTenThousandths, 90000);

  // A text whose count passes the data, and a long cut short, end the load.
  for (std::vector<BYTE> cut :
       {std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, std::vector<BYTE>{1, 2, 3}}) {
    CArchive shortIn(cut);
    CArchivePropExchange shortLoad(shortIn);
    CString got(u"kept");
    bool ended = false;
    try {
      if (cut.size() == 3) {
        LONG n = 7;
        PX_Long(&shortLoad, u"a", n);
      } else {
        PX_String(&shortLoad, u"d", got);
      }
    } catch (CException* e) {
      ended = e->IsKindOf(RUNTIME_CLASS(CFileException)) &&
              static_cast<CFileException*>(e)->m_cause == CFileException::endOfFile;
      e->Delete();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(got.str(), u"kept");
  }
}

class CCountingWnd : public CWnd {
 public:
  int pings = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 3) ++pings;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(WndAttach, AttachSubclassAndGiveBackAWindow) {
  testsupport::ProcessStateGuard guard;
  guard.AtEnd([] { BwResetWindows(); });
  HWND list = CreateWindowExW(0, u"ListBox", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_TRUE(list);
  const auto original = GetWindowLongPtrW(list, GWLP_WNDPROC);
  {
    CCountingWnd attached;
    ASSERT_TRUE(attached.Attach(list));
    EXPECT_EQ(CWnd::FromHandlePermanent(list), &attached);
    // Attaching alone leaves the window's procedure: no message reaches it.
    SendMessageW(list, WM_APP + 3, 0, 0);
    EXPECT_EQ(attached.pings, 0);
    CCountingWnd other;
    EXPECT_FALSE(other.Attach(list));
    EXPECT_EQ(attached.Detach(), list);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr);
  }
  {
    CCountingWnd sub;
    ASSERT_TRUE(sub.SubclassWindow(list));
    SendMessageW(list, WM_APP + 3, 0, 0);
    EXPECT_EQ(sub.pings, 1);
    // The list box still answers through the former procedure.
    SendMessageW(list, 0x0180 /* LB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(u"x"));
    EXPECT_EQ(SendMessageW(list, 0x018B /* LB_GETCOUNT */, 0, 0), 1);
    EXPECT_EQ(sub.UnsubclassWindow(), list);
  }
  EXPECT_EQ(GetWindowLongPtrW(list, GWLP_WNDPROC), original);
  EXPECT_TRUE(IsWindow(list));
  EXPECT_EQ(SendMessageW(list, 0x018B, 0, 0), 1);
}

// A block goes as its byte count and its bytes; a count past the data ends
// the load before anything is made and leaves the block as it was.
TEST(PropExchange, ABlockIsItsByteCountAndItsBytes) {
  CArchive out;
  CArchivePropExchange store(out);
  std::vector<BYTE> block = {0x61, 0x00, 0x62};
  std::vector<BYTE> empty;
  PX_Blob(&store, u"a", block);
  PX_Blob(&store, u"b", empty);
  EXPECT_EQ(out.Stored(), (std::vector<BYTE>{3, 0, 0, 0, 0x61, 0x00, 0x62, 0, 0, 0, 0}));

  CArchive in(out.Stored());
  CArchivePropExchange load(in);
  std::vector<BYTE> first = {9};
  std::vector<BYTE> second = {9};
  EXPECT_TRUE(PX_Blob(&load, u"a", first));
  EXPECT_TRUE(PX_Blob(&load, u"b", second));
  EXPECT_EQ(first, block);
  EXPECT_TRUE(second.empty());

  const std::vector<BYTE> cut = {5, 0, 0, 0, 1, 2};
  CArchive shortIn(cut);
  CArchivePropExchange shortLoad(shortIn);
  std::vector<BYTE> kept = {7};
  bool ended = false;
  try {
    PX_Blob(&shortLoad, u"a", kept);
  } catch (CException* e) {
    ended = true;
    e->Delete();
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(kept, std::vector<BYTE>{7});
}

}  // namespace
