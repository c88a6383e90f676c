// Copy and paste through the host, as a user does it: the host's document
// window shows the store's sample figures; the user picks the selection
// tool, clicks the navy line, copies it (the component's EC 2022) and pastes
// it (EC 2023), which puts the copy at the centre of the visible area,
// selected, in one paste group; the clipboard's document storage, written
// to a file, is read by olefile; the document's undo (EC 2031) takes the
// copy away again. The window is written as PNGs and read back with libpng.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "com/OleClipboard.h"
#include "com/Storage.h"
#include "shared/ByNameCalls.h"
#include "win/Clipboard.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using hosttest::Click;

// The streams olefile reads in the file, "<name> <size>" a line.
class ClipboardRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
    EmptyTheClipboard();
  }
  void TearDown() override {
    EmptyTheClipboard();
    state_.Release();
  }
  static void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  // The clipboard's "Dravik９ドキュメント" storage copied into a compound
  // file at path.
  static bool WriteClipboardStorage(const std::string& path) {
    IDataObject* data = nullptr;
    if (OleGetClipboard(&data) != S_OK || !data) return false;
    FORMATETC request{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Dravik９ドキュメント")),
                      nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM medium{};
    const bool got = SUCCEEDED(data->GetData(&request, &medium)) && medium.tymed == TYMED_ISTORAGE;
    data->Release();
    if (!got) return false;
    const std::u16string name(path.begin(), path.end());
    IStorage* file = nullptr;
    bool written = SUCCEEDED(StgCreateDocfile(
        name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &file));
    written = written && SUCCEEDED(medium.pstg->CopyTo(0, nullptr, nullptr, file)) &&
              SUCCEEDED(file->Commit(STGC_DEFAULT));
    if (file) file->Release();
    ReleaseStgMedium(&medium);
    return written;
  }

  testsupport::ProcessStateGuard state_;
};

TEST_F(ClipboardRoad, AClickedLineIsCopiedPastedAndTheCopyUndone) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "clipboard-road-before.png");
  const std::vector<POINT> navy = hosttest::PixelsOf(before, hosttest::kSampleNavy);
  ASSERT_GT(navy.size(), 40u);
  const POINT onLine = navy[navy.size() / 8];
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  hosttest::ComponentCommand(drawing, 6011);
  Click(hosttest::OnScreen(window, onLine));
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);

  hosttest::ComponentCommand(drawing, 2022);
  const std::string path = testsupport::TempRoot() + "/clipboard-road.cfb";
  ASSERT_TRUE(WriteClipboardStorage(path));
  const testsupport::ProgramResult listed = hosttest::OlefileStreams(path);
  ASSERT_EQ(listed.exitCode, 0) << listed.output;
  // The document of version "DravikV9.0" keeps its figures in the stream
  // "VFK": the one copied line, a record of a few dozen bytes and more.
  ASSERT_EQ(listed.output.rfind("VFK ", 0), 0u) << listed.output;
  EXPECT_GT(std::stoi(listed.output.substr(4)), 32) << listed.output;

  hosttest::ComponentCommand(drawing, 2023);
  EXPECT_EQ(hosttest::SelectedCount(drawing), 1);
  const testsupport::Picture pasted =
      hosttest::RedrawnWindowPicture(window, "clipboard-road-pasted.png");
  // The copy is a second navy line of the same length elsewhere.
  const std::vector<POINT> navyAfter = hosttest::PixelsOf(pasted, hosttest::kSampleNavy);
  EXPECT_GE(navyAfter.size(), navy.size() + navy.size() / 8);
  EXPECT_GT(testsupport::DifferentPixels(before, pasted), 20u);

  // One undo takes the copy away: the same picture again.
  hosttest::ComponentCommand(drawing, 2031);
  hosttest::ExpectWindowShows(window, before, "clipboard-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
