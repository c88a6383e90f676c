// Replacing a line colour through the host, as a user does it in the
// replace dialog: the search set asks for the sample page's navy lines
// (every other value -1), the replace set gives a new colour, and the
// component's EC 2080 with scope 0 (the current page) asks once whether to
// replace on the page; the user agrees. Every navy line of the page, the
// navy circle inside the group too, takes the new colour in one undo step:
// one undo (EC 2031) gives the page back as it was. The window is written
// as PNGs and read back with libpng.
#include <gtest/gtest.h>

#include <vector>

#include "HostCore.h"
#include "HostRoad.h"
#include "ReferencePicture.h"
#include "win/Window.h"

namespace {

// The question before replacing on the current page, and the answer that
// goes on.
constexpr int32_t kAskCurrentPage = 0x2021258;
constexpr LONG kGoOn = 5;
// The sample's navy as the records keep it (0x00BBGGRR), and the new
// colour: in the records and as the picture holds it (0x00RRGGBB).
constexpr int32_t kNavyRecord = 0x803000;
constexpr int32_t kNewRecord = 0x0000C0;
constexpr uint32_t kNewPicture = 0xC00000;

using AttributeReplaceRoad = hosttest::RoadTest;

// Puts the values on one of the drawing's attribute sets by name.
void PutBorder(IScriptObject* drawing, const char16_t* set, int32_t style, double weight,
               int32_t colour) {
  shared::OwnedScriptValue holder;
  ASSERT_TRUE(shared::GetPropertyByName(drawing, set, &holder));
  IScriptObject* border = holder.GetObject();
  ASSERT_NE(border, nullptr);
  const shared::ScriptArg values[] = {shared::ScriptArg::InitLong(style),
                                      shared::ScriptArg::InitDouble(weight),
                                      shared::ScriptArg::InitLong(colour)};
  const char16_t* names[] = {u"LineStyle", u"Weight", u"Color"};
  for (int i = 0; i < 3; ++i) {
    const shared::ScriptArg* args[] = {&values[i]};
    EXPECT_TRUE(shared::PutPropertyByName(border, names[i], 1, args)) << i;
  }
  border->Release();
}

// EC(number, scope, options) as the replace dialog sends it.
void ReplaceCommand(IScriptObject* drawing, int32_t number, int32_t scope, int32_t options) {
  const shared::ScriptArg args[] = {shared::ScriptArg::InitLong(number),
                                    shared::ScriptArg::InitLong(scope),
                                    shared::ScriptArg::InitLong(options)};
  const shared::ScriptArg* pointers[] = {&args[0], &args[1], &args[2]};
  shared::OwnedScriptValue result;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"EC", &result, 3, pointers));
}

TEST_F(AttributeReplaceRoad, TheNavyLinesOfThePageTakeTheNewColourInOneUndoStep) {
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "replace-road-before.png");
  const size_t navy = hosttest::PixelsOf(before, hosttest::kSampleNavy).size();
  ASSERT_GT(navy, 40u);
  ASSERT_TRUE(hosttest::PixelsOf(before, kNewPicture).empty());
  const size_t crimson = hosttest::PixelsOf(before, hosttest::kSampleCrimson).size();

  std::vector<int32_t> asked;
  core.ObserveComponentEvents([&](host::ControlSite&, std::u16string_view name, DISPPARAMS& p) {
    if (name != u"xbwInquire" || p.cArgs != 3) return;
    // Arguments arrive last first: the answer, the button set, the message.
    asked.push_back(p.rgvarg[2].lVal);
    if (p.rgvarg[0].vt == (VT_BYREF | VT_I4)) *p.rgvarg[0].plVal = kGoOn;
  });
  PutBorder(drawing, u"SearchBorder", -1, -1.0, kNavyRecord);
  PutBorder(drawing, u"ReplaceBorder", -1, -1.0, kNewRecord);
  ReplaceCommand(drawing, 2080, 0, 0);
  core.ObserveComponentEvents(nullptr);
  EXPECT_EQ(asked, std::vector<int32_t>{kAskCurrentPage});

  const testsupport::Picture replaced =
      hosttest::RedrawnWindowPicture(window, "replace-road-replaced.png");
  EXPECT_TRUE(hosttest::PixelsOf(replaced, hosttest::kSampleNavy).empty());
  EXPECT_EQ(hosttest::PixelsOf(replaced, kNewPicture).size(), navy);
  EXPECT_EQ(hosttest::PixelsOf(replaced, hosttest::kSampleCrimson).size(), crimson);

  hosttest::ComponentCommand(drawing, 2031);
  hosttest::ExpectWindowShows(window, before, "replace-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
