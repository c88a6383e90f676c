// The links' road through the host as far as the host reaches it: a host
// document linked twice to one file of the stand-in embedding server, and
// its OLE object collection ("Document.OLEObjects") read and changed by the
// members the core's links items call, in the order the links dialog calls
// them for a selection of both rows (lock, unlock, break).
//
// Not built yet: the links dialog 30998 from the host. The links command
// has no command number in the core's command table, no menu, macro
// request or component method runs it, and the core exports only its COM
// entry points, so the host has no way to open the dialog. The dialog's
// half of the road (the command over a real document control, fed clicks,
// texts, picture, method 10004) is the core's links command road test.
#include <gtest/gtest.h>

#include <string>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "StandInServerFile.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"

namespace {

constexpr int32_t kLinked = 1;
constexpr int32_t kStatic = 3;

class LinksRoad : public hosttest::RoadTest {};

IScriptObject* ObjectProperty(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, name, &value)) << "reading a member";
  IScriptObject* held = value.GetObject();
  return held;
}

int32_t LongProperty(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, name, &value)) << "reading a number";
  return value.ToLong();
}

std::u16string TextProperty(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, name, &value)) << "reading a text";
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

double RealProperty(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, name, &value)) << "reading a measure";
  return SprToReal(&value);
}

void PutBoolean(IScriptObject* object, const char16_t* name, bool on) {
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(on);
  const shared::ScriptArg* args[] = {&arg};
  EXPECT_TRUE(shared::PutPropertyByName(object, name, 1, args));
}

// The collection's object at a 1-based position, as the links items fetch it.
IScriptObject* ItemAt(IScriptObject* objects, int32_t position) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(position);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::CallMethodByName(objects, u"Item", &value, 1, args));
  IScriptObject* held = value.GetObject();
  return held;
}

TEST_F(LinksRoad, TwoLinksToOneServerFileAreLockedUnlockedAndBrokenThroughTheDocument) {
  DWORD cookie = 0;
  ASSERT_EQ(RegisterStandInEmbedServer(&cookie), S_OK);
  state_.AtEnd([cookie] { CoRevokeClassObject(cookie); });
  const std::u16string file = testsupport::WriteObjectFile("links-road.sie", "linked twice");

  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  // The user clicks into the document: its view becomes the active one.
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();
  IScriptObject* objects = ObjectProperty(road.drawing, u"OLEObjects");
  ASSERT_NE(objects, nullptr);

  // The user inserts the file twice as a link.
  for (int n = 0; n < 2; ++n) {
    const shared::ScriptArg page = shared::ScriptArg::InitLong(1);
    const shared::ScriptArg& missing = shared::GetMissingArg();
    const shared::ScriptArg name = shared::ScriptArg::InitWideString(file.c_str());
    const shared::ScriptArg link = shared::ScriptArg::InitBool(true);
    const shared::ScriptArg* args[] = {&page, &missing, &missing, &missing, &missing, &name, &link};
    shared::OwnedScriptValue made;
    ASSERT_EQ(shared::TryCallMethodByName(objects, u"AddFromFile", &made, 7, args), shared::kCallDone);
  }
  ASSERT_EQ(LongProperty(objects, u"Count"), 2);
  IScriptObject* links[2] = {ItemAt(objects, 1), ItemAt(objects, 2)};
  ASSERT_NE(links[0], nullptr);
  ASSERT_NE(links[1], nullptr);

  // What the dialog's rows are made of: two links to the one file, updated
  // automatically ("自動"), unlocked, of the server's type.
  for (IScriptObject* link : links) {
    EXPECT_EQ(LongProperty(link, u"OLEType"), kLinked);
    EXPECT_EQ(TextProperty(link, u"LinkFileName"), file);
    EXPECT_TRUE(LongProperty(link, u"AutoUpdate"));
    EXPECT_FALSE(LongProperty(link, u"LinkLock"));
  }

  // Lock on both, then off again: each link keeps its automatic update.
  for (bool lock : {true, false}) {
    for (IScriptObject* link : links) PutBoolean(link, u"LinkLock", lock);
    for (IScriptObject* link : links) {
      EXPECT_EQ(LongProperty(link, u"LinkLock") != 0, lock);
      EXPECT_TRUE(LongProperty(link, u"AutoUpdate"));
    }
  }

  // Where the links stand.
  struct Frame {
    double left;
    double width;
  } frames[2];
  for (int32_t n : {0, 1}) {
    frames[n] = {RealProperty(links[n], u"left"), RealProperty(links[n], u"Width")};
    EXPECT_GT(frames[n].width, 0.0);
  }

  // The break answered yes, on both: each link gives its frame to a static
  // copy of itself.
  for (IScriptObject* link : links) {
    shared::OwnedScriptValue none;
    EXPECT_TRUE(shared::CallMethodByName(link, u"BreakLink", &none, 0, nullptr));
  }
  for (IScriptObject* link : links) link->Release();
  // The links stay with the document for its undo; the copies come after
  // them, and the page's two frames hold them: each copy stands where its
  // link stood, at the link's size.
  ASSERT_EQ(LongProperty(objects, u"Count"), 4);
  EXPECT_EQ(hosttest::SelectAllFigures(road.drawing), 2);
  for (int32_t n : {0, 1}) {
    IScriptObject* copy = ItemAt(objects, 3 + n);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(LongProperty(copy, u"OLEType"), kStatic);
    shared::OwnedScriptValue name;
    EXPECT_NE(shared::TryGetPropertyByName(copy, u"LinkFileName", &name), shared::kCallDone)
        << "a broken link has no source";
    EXPECT_EQ(RealProperty(copy, u"left"), frames[n].left);
    EXPECT_EQ(RealProperty(copy, u"Width"), frames[n].width);
    copy->Release();
  }

  objects->Release();
  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
