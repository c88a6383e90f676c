// The drawing component's file members handed to the core through the
// host: the host gives each document control its document object as the
// control's host object, so that while the document hands its public file
// members to the core (xbwDravik) the core's function runs on the host's
// document, around the control's own file work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "HostCore.h"
#include "HostObject.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "shared/ByNameCalls.h"
#include "win/Paths.h"

namespace {

using shared::ScriptArg;

class FileHandOffRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    plan_ = testsupport::TempRoot() + "/handoff-plan.bdd";
    std::remove(plan_.c_str());
    state_.AtEnd([this] { std::remove(plan_.c_str()); });
  }

  // The host's document object of the first window, and its control.
  static host::HostObject& HostDocument(host::HostCore& core) {
    return *static_cast<host::HostObject*>(core.Root().Property(u"Document").payload.object);
  }
  static IScriptObject* Drawing(host::HostCore& core) {
    IScriptObject* drawing = nullptr;
    IOleObject* control = core.DocumentControl(0);
    if (control) control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing));
    return drawing;
  }

  std::string plan_;
};

// The host document's saved state is its control's, read and put through
// the document's member as the core does.
bool Saved(host::HostObject& document) {
  shared::OwnedScriptValue saved;
  EXPECT_TRUE(shared::GetPropertyByName(&document, u"Saved", &saved));
  return saved.ToBoolean();
}

void MarkChanged(host::HostObject& document) {
  const ScriptArg no = ScriptArg::InitBool(false);
  const ScriptArg* args[] = {&no};
  EXPECT_TRUE(shared::PutPropertyByName(&document, u"Saved", 1, args));
}

TEST_F(FileHandOffRoad, AddReachesTheCoreWithTheHostsDocument) {
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  hosttest::PumpMessages();
  host::HostObject& document = HostDocument(core);
  IScriptObject* drawing = Drawing(core);
  ASSERT_NE(drawing, nullptr);
  MarkChanged(document);
  shared::OwnedScriptValue result;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"xbwAdd", &result, 0, nullptr));
  // The core's XBWADD marked the host's document saved: the control found
  // it as its host object.
  EXPECT_TRUE(Saved(document));
  drawing->Release();
}

TEST_F(FileHandOffRoad, SaveAsWhileHandingOffWritesTheFileThroughTheCore) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  hosttest::PumpMessages();
  host::HostObject& document = HostDocument(core);
  IScriptObject* drawing = Drawing(core);
  ASSERT_NE(drawing, nullptr);
  const ScriptArg on = ScriptArg::InitBool(true);
  const ScriptArg* onArgs[] = {&on};
  ASSERT_TRUE(shared::PutPropertyByName(drawing, u"xbwDravik", 1, onArgs));
  MarkChanged(document);

  const std::u16string path = win::WindowsPathFromLinux(plan_);
  const ScriptArg name = ScriptArg::InitWideString(path.c_str());
  const ScriptArg* args[] = {&name};
  shared::OwnedScriptValue result;
  ASSERT_TRUE(shared::CallMethodByName(drawing, u"SaveAs", &result, 1, args));

  // The control wrote a compound file.
  std::ifstream file(plan_, std::ios::binary);
  ASSERT_TRUE(file.good());
  unsigned char head[8] = {};
  file.read(reinterpret_cast<char*>(head), sizeof head);
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  EXPECT_TRUE(std::equal(head, head + 8, signature));
  // What only the application does ran around it: the host's document is
  // saved.
  EXPECT_TRUE(Saved(document));
  file.close();

  // Loaded back the same way, the document is saved and runs under its
  // file's moniker.
  MarkChanged(document);
  shared::OwnedScriptValue loaded;
  ASSERT_TRUE(shared::CallMethodByName(drawing, u"Load", &loaded, 1, args));
  EXPECT_EQ(loaded.ToLong(), 0);
  EXPECT_TRUE(Saved(document));
  EXPECT_TRUE(hosttest::RunsUnderFileName(path));
  drawing->Release();
}

}  // namespace
