// The picture, video and telop frame commands: the dialogs they fill from
// the selected frame's control (answered for the user), the new frames
// they ask the component for, and the changes put on a new edit item's
// control inside one document backup step.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "MediaFrameCommands.h"
#include "OleObjectCommands.h"
#include "PictureFrameDialog.h"
#include "TelopFrameDialog.h"
#include "VideoFrameDialog.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::kMissing;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;

// Texts of the two message records that SetUp installs. The tests tell by them which message was
// shown.
constexpr char16_t kNoObjectText[] = u"no frame made";
constexpr char16_t kNoFrameText[] = u"no frame selected";

const char16_t* const kPictureProperties[] = {u"Picture", u"ClipFile", u"Mstretch", u"Style"};
// In the order in which a telop change must put them. The fake records put names in capitals, so
// the test converts these before it compares.
const char16_t* const kTelopProperties[] = {u"MaqText",   u"Behavior",     u"Direction",
                                            u"loop",      u"ScrollAmount", u"Delay",
                                            u"ForeColor", u"BackColor"};

// What a dialog showed when it opened (the dialog objects are not copied).
struct TelopShown {
  uint32_t command = 0;
  std::u16string caption;
  uint32_t helpContext = 0;
  std::u16string text;
  int32_t behavior = 0, direction = 0, loop = 0, scrollAmount = 0, delay = 0;
  int32_t foreColor = 0, backColor = 0;
};
TelopShown ShownBy(const core::CTelopFrameDialog& d) {
  // Filled by position, so the order must match the fields of TelopShown. Two integers swapped
  // here would still compile and only show up as wrong values in the tests.
  return {d.m_command,  d.m_caption,   d.m_helpContext, d.m_text,
          d.m_behavior, d.m_direction, d.m_loop,        d.m_scrollAmount,
          d.m_delay,    d.m_foreColor, d.m_backColor};
}
// The picture dialog's values copied out while it is open, before the reply overwrites them.
struct PictureShown {
  uint32_t command = 0;
  int32_t flag = 0;
  std::u16string picturePath, clipPath;
  int32_t clipStyle = 0;
  bool keepProportions = false;
};
PictureShown ShownBy(const core::CPictureFrameDialog& d) {
  return {d.m_command, d.m_flag, d.m_picturePath, d.m_clipPath, d.m_clipStyle, d.m_keepProportions};
}
struct VideoShown {
  int32_t flag = 0;
  std::u16string moviePath;
};
VideoShown ShownBy(const core::CVideoFrameDialog& d) { return {d.m_flag, d.m_moviePath}; }

// Stands in for a document with embedded frames and for the user who answers the dialogs. A change
// command finds the selected frame through OLEObjects, fills a dialog from its control, and puts
// the answers on the control of a separate edit item. A new-frame command calls an Add method on
// OLEObjects instead. The fakes write to one shared log, so a test can check the order of calls
// made on different objects.
class MediaFrameCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x02020B18, 4, u"Error", kNoObjectText, 0xB18, 1, u"", 0},
        {0x02030BF6, 4, u"Error", kNoFrameText, 0xBF6, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    oleObjects = &Object();
    // The handlers here capture the fixture, not the object, so a test can change selected or made
    // later and the next call answers the new value. A null pointer is answered as Nothing.
    document->On(u"OLEObjects",
                 [this](const auto&, SprValue* result) { AnswerObject(result, oleObjects); });
    for (const char16_t* name : {u"xbwBackupStart", u"xbwBackupFinalize", u"xbwBackupRecover"}) {
      Log(*document, name);
    }
    range = &Object();
    document->ObjectProperty(u"Range", range);
    Log(*range, u"ClearSelect");
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    // The displayed page. The new-frame tests expect this 3 as the first argument of the Add
    // calls.
    pane->Property(u"ViewPage", LongValue(3));
    oleObjects->On(u"SelectedOLEObject",
                   [this](const auto&, SprValue* result) { AnswerObject(result, selected); });
    made = &Object();
    Log(*made, u"DoVerb");
    for (const char16_t* name : {u"AddPictureFrame", u"AddVideoFrame", u"AddTelopFrame"}) {
      oleObjects->On(name, [this](const auto&, SprValue* result) { AnswerObject(result, made); });
    }
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      // Noted before the reply runs, so a cancelled dialog counts as shown too. Without a reply
      // the answer is IDCANCEL, which makes cancelling the default for each test.
      shownIds.push_back(dialog.GetTemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    // The responder captures this fixture and must be gone before the fixture is.
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  void Log(FakeScriptObject& object, const char16_t* name) {
    // Installs a handler that only notes the name. A later On for the same member takes its place,
    // which is how a test makes such a call fail.
    object.On(name, [this, name](const auto&, SprValue*) { log.emplace_back(name); });
  }
  // A selected frame of the class whose control shows the properties;
  // its edit item's control takes puts of the same properties.
  void SelectFrame(const char16_t* progId, std::map<std::u16string, shared::ScriptValue> shown) {
    // Every selection gets new objects, so their recorded puts and calls start empty. Selecting
    // once before a loop, by contrast, lets the calls add up over the runs.
    selected = &Object();
    selected->Property(u"ProgID", TextValue(progId));
    control = &Object();
    editControl = &Object();
    item = &Object();
    Log(*control, u"Stop");
    for (auto& [name, value] : shown) {
      control->Property(name, value);
      // Holds the name with an empty value, so a property the command never put cannot be mistaken
      // for one copied from the original control.
      editControl->Property(name, shared::ScriptValue());
    }
    selected->ObjectProperty(u"xbwObject", control);
    item->ObjectProperty(u"xbwObject", editControl);
    selected->On(u"xbwCreateEditItem",
                 [this](const auto&, SprValue* result) { AnswerObject(result, item); });
    // Releasing is asked of the selected frame, updating of the edit item. A test that expects a
    // release must therefore look for both names in the shared log.
    Log(*selected, u"xbwReleaseEditItem");
    Log(*item, u"xbwUpdateOnEdit");
  }
  void SelectTelop(int32_t delay, int32_t direction) {
    // Only the delay and the direction vary, as these are converted on their way to the dialog and
    // back. The other values are fixed and are expected to come through unchanged.
    SelectFrame(u"BW.ImitateMarqueeCtrl.1", {{u"MaqText", TextValue(u"お知らせ")},
                                             {u"Behavior", LongValue(2)},
                                             {u"Direction", LongValue(direction)},
                                             {u"loop", LongValue(3)},
                                             {u"ScrollAmount", LongValue(8)},
                                             {u"Delay", LongValue(delay)},
                                             {u"ForeColor", LongValue(0xFF)},
                                             {u"BackColor", LongValue(0xFF00)}});
  }
  void SelectPicture() {
    SelectFrame(u"BW.PictureCtrl.1", {{u"Picture", TextValue(u"Z:\\a.png")},
                                      {u"ClipFile", TextValue(u"Z:\\star.clp")},
                                      {u"Mstretch", coretest::BooleanValue(true)},
                                      {u"Style", LongValue(2)}});
  }
  void SelectMovie() { SelectFrame(u"BW.MovieCtrl.1", {{u"FileName", TextValue(u"Z:\\m.avi")}}); }
  template <typename Dialog, typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      // The cast is to a reference, so a command that opens another kind of dialog throws here
      // instead of being answered wrongly.
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }
  // The values put on the edit item's control, by name.
  const shared::ScriptValue& Put(const char16_t* name) { return editControl->Get(name); }
  // Collects the argument of each xbwUpdateOnEdit call on the current edit item, in order. The
  // tests expect 1 for a telop; a picture gives 0 when fitted to the selection and 2 otherwise.
  std::vector<int32_t> UpdateModes() {
    std::vector<int32_t> modes;
    for (const coretest::FakeCall* call : item->CallsOf(u"xbwUpdateOnEdit")) {
      modes.push_back(call->args.at(0).ToLong());
    }
    return modes;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* oleObjects = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  // Null means that nothing is selected, the state each test starts in.
  FakeScriptObject* selected = nullptr;
  FakeScriptObject* control = nullptr;
  FakeScriptObject* editControl = nullptr;
  FakeScriptObject* item = nullptr;
  // What the Add methods answer. Set to null, it plays a component that made no frame.
  FakeScriptObject* made = nullptr;
  // Call names from all logged objects in one sequence.
  std::vector<std::u16string> log;
  // The user's answer to the next dialog. It stays in force for later commands until replaced.
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

// The telop's pause is kept in milliseconds and shown in hundredths of a
// second; its direction is shown as the first direction for -1 only.
TEST_F(MediaFrameCommands, ATelopChangeShowsAndWritesBackDelayAndDirectionAsTheDialogTakesThem) {
  struct Case {
    int32_t delay, direction;
    int32_t shownDelay, shownDirection;
    int32_t writtenDelay, writtenDirection;
  };
  // A delay of 250 is shown as 25 and written back as 250. The negative -30 is shown undivided and
  // written back times ten, as -300. Direction -1 is shown and written as 0, while 4 becomes 1, so
  // pressing OK without editing can still change the stored direction.
  const Case cases[] = {
      {250, 1, 25, 1, 250, 1},
      {0, -1, 0, 0, 0, 0},
      {-30, 4, -30, 1, -300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << "/" << c.direction);
    SelectTelop(c.delay, c.direction);
    log.clear();
    // The reply keeps a reference to this local after the loop body ends, so each pass has to
    // install its own reply before it runs the command.
    TelopShown offered;
    Reply<core::CTelopFrameDialog>([&](core::CTelopFrameDialog& d) { offered = ShownBy(d); });
    EXPECT_EQ(core::RunCommand(1791), shared::kCommandDone);
    EXPECT_EQ(offered.caption, u"ﾃﾛｯﾌﾟ枠の変更");
    EXPECT_EQ(offered.helpContext, 20232u);
    EXPECT_EQ(offered.text, u"お知らせ");
    EXPECT_EQ(offered.behavior, 2);
    EXPECT_EQ(offered.direction, c.shownDirection);
    EXPECT_EQ(offered.loop, 3);
    EXPECT_EQ(offered.scrollAmount, 8);
    EXPECT_EQ(offered.delay, c.shownDelay);
    EXPECT_EQ(offered.foreColor, 0xFF);
    EXPECT_EQ(offered.backColor, 0xFF00);
    // The control is stopped before it is read; the change is one step.
    EXPECT_EQ(log, (std::vector<std::u16string>{u"Stop", u"xbwBackupStart", u"xbwUpdateOnEdit",
                                                u"xbwBackupFinalize"}));
    std::vector<std::u16string> expectedPuts;
    for (const char16_t* name : kTelopProperties) {
      std::u16string upper(name);
      // Converts only the letters a to z, which is enough for these names: loop becomes LOOP.
      for (char16_t& ch : upper) ch = ch >= u'a' && ch <= u'z' ? ch - u'a' + u'A' : ch;
      expectedPuts.push_back(upper);
    }
    // Compares the whole list, so an extra, missing or reordered put fails.
    EXPECT_EQ(editControl->puts, expectedPuts);
    EXPECT_EQ(Put(u"Delay").ToLong(), c.writtenDelay);
    EXPECT_EQ(Put(u"Direction").ToLong(), c.writtenDirection);
    EXPECT_EQ(TextOf(Put(u"MaqText")), u"お知らせ");
    // Exactly one update, made with mode 1.
    EXPECT_EQ(UpdateModes(), std::vector<int32_t>{1});
  }
}

TEST_F(MediaFrameCommands, ATelopThatCannotStopOrIsCancelledIsLeftAlone) {
  // Nothing selected.
  EXPECT_EQ(core::RunCommand(1791), shared::kCommandCancelled);
  EXPECT_TRUE(shownIds.empty());
  SelectTelop(100, 1);
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(1791), shared::kCommandCancelled);
  EXPECT_EQ(shownIds, std::vector<UINT>{119});
  EXPECT_TRUE(editControl->puts.empty());
  // A control that cannot stop: reported, no dialog.
  control->On(u"Stop", [](const auto&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  shownIds.clear();
  EXPECT_EQ(core::RunCommand(1791), shared::kCommandCancelled);
  // The failed Stop is reported in one box, and the dialog never opens.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(shownIds.empty());
}

TEST_F(MediaFrameCommands, ANewTelopOpensWithTheDefaultsAndPassesThePauseInSeconds) {
  TelopShown offered;
  Reply<core::CTelopFrameDialog>([&](core::CTelopFrameDialog& d) {
    offered = ShownBy(d);
    d.m_text = u"本日休業";
  });
  EXPECT_EQ(core::RunCommand(251), shared::kCommandDone);
  EXPECT_EQ(offered.command, 251u);
  EXPECT_EQ(offered.text, u"");
  EXPECT_EQ(offered.behavior, 0);
  EXPECT_EQ(offered.direction, 0);
  // The default loop value is -1, and the component receives it unchanged.
  EXPECT_EQ(offered.loop, -1);
  EXPECT_EQ(offered.scrollAmount, 6);
  EXPECT_EQ(offered.delay, 9);
  EXPECT_EQ(offered.foreColor, 0);
  EXPECT_EQ(offered.backColor, 0xFFFFFF);
  EXPECT_EQ(offered.caption, u"ﾃﾛｯﾌﾟ枠の作成");
  EXPECT_EQ(offered.helpContext, 20231u);
  // Making a frame clears the selection and logs no backup step, unlike a change to an existing
  // one.
  EXPECT_EQ(log, std::vector<std::u16string>{u"ClearSelect"});
  const auto adds = oleObjects->CallsOf(u"AddTelopFrame");
  ASSERT_EQ(adds.size(), 1u);
  const std::vector<shared::ScriptValue>& args = adds[0]->args;
  ASSERT_EQ(args.size(), 13u);
  EXPECT_EQ(args[0].ToLong(), 3);
  // Arguments 1 to 4 are omitted, which leaves them to the component.
  for (size_t i = 1; i <= 4; ++i) EXPECT_TRUE(args[i].IsMissing()) << i;
  EXPECT_EQ(TextOf(args[5]), u"本日休業");
  // Reads arguments 6 to 12 as integers. The pause is argument 10: the dialog's 9 hundredths are
  // passed as 0.09 seconds, which reads as 0 here and is therefore checked as a real number below.
  EXPECT_EQ(IntegersOf(*adds[0], 6), (std::vector<int32_t>{0, 0, -1, 6, 0, 0, 0xFFFFFF}));
  EXPECT_DOUBLE_EQ(args[10].ToReal(), 0.09);
  // A component that refuses the frame: its error is reported, not made.
  oleObjects->On(u"AddTelopFrame",
                 [](const auto&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  EXPECT_EQ(core::RunCommand(251), shared::kCommandCancelled);
  EXPECT_EQ(boxes.size(), 1u);
  // Cancelled: nothing asked of the component.
  reply = nullptr;
  // The earlier runs logged ClearSelect. Emptied, the log shows that a cancelled dialog does not
  // even clear the selection.
  log.clear();
  EXPECT_EQ(core::RunCommand(251), shared::kCommandCancelled);
  EXPECT_TRUE(log.empty());
}

TEST_F(MediaFrameCommands, NewPictureAndVideoFramesAreAskedOfTheComponent) {
  Reply<core::CPictureFrameDialog>([](core::CPictureFrameDialog& d) {
    d.m_picturePath = u"Z:\\b.png";
    d.m_clipPath = u"Z:\\heart.clp";
    d.m_clipStyle = 5;
    d.m_keepProportions = true;
  });
  EXPECT_EQ(core::RunCommand(252), shared::kCommandDone);
  const auto pictures = oleObjects->CallsOf(u"AddPictureFrame");
  ASSERT_EQ(pictures.size(), 1u);
  const std::vector<shared::ScriptValue>& p = pictures[0]->args;
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p[0].ToLong(), 3);
  for (size_t i = 1; i <= 4; ++i) EXPECT_TRUE(p[i].IsMissing()) << i;
  EXPECT_EQ(TextOf(p[5]), u"Z:\\b.png");
  EXPECT_EQ(TextOf(p[6]), u"Z:\\heart.clp");
  // Kept proportions: not stretched.
  EXPECT_FALSE(p[7].ToBoolean());
  EXPECT_EQ(p[8].ToLong(), 5);

  Reply<core::CVideoFrameDialog>([](core::CVideoFrameDialog& d) { d.m_moviePath = u"Z:\\n.avi"; });
  EXPECT_EQ(core::RunCommand(250), shared::kCommandDone);
  const auto videos = oleObjects->CallsOf(u"AddVideoFrame");
  ASSERT_EQ(videos.size(), 1u);
  const std::vector<shared::ScriptValue>& v = videos[0]->args;
  ASSERT_EQ(v.size(), 9u);
  EXPECT_TRUE(v[5].ToBoolean());
  EXPECT_EQ(v[6].ToLong(), 0);
  EXPECT_EQ(TextOf(v[7]), u"Z:\\n.avi");
  EXPECT_EQ(v[8].ToLong(), 6);
  // The new video starts: its default verb.
  const auto verbs = made->CallsOf(u"DoVerb");
  ASSERT_EQ(verbs.size(), 1u);
  // kMissing stands for an omitted argument, so the verb was not passed as a number.
  EXPECT_EQ(IntegersOf(*verbs[0]), std::vector<int32_t>{kMissing});
  EXPECT_TRUE(boxes.empty());

  // No frame made: said, the command still done.
  made = nullptr;
  reply = [](CDialog&) -> INT_PTR { return IDOK; };
  EXPECT_EQ(core::RunCommand(252), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(250), shared::kCommandDone);
  // One message for each command. Only a cancelled dialog, tried next, makes these commands answer
  // cancelled.
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{kNoObjectText, kNoObjectText}));
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(252), shared::kCommandCancelled);
  EXPECT_EQ(core::RunCommand(250), shared::kCommandCancelled);
}

TEST_F(MediaFrameCommands, APictureChangeShowsTheControlsValuesAndPutsTheChosenOnes) {
  EXPECT_EQ(core::RunCommand(1788), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kNoFrameText});
  EXPECT_TRUE(shownIds.empty());
  SelectPicture();
  for (const bool fit : {false, true}) {
    SCOPED_TRACE(fit);
    // The frame is selected once for both passes, so the update call of the first pass would
    // otherwise be counted in the second.
    item->calls.clear();
    PictureShown offered;
    Reply<core::CPictureFrameDialog>([&](core::CPictureFrameDialog& d) {
      offered = ShownBy(d);
      // The reply leaves the clip path alone, so the old path must come back in ClipFile, while
      // the changed values replace theirs.
      d.m_picturePath = u"Z:\\c.png";
      d.m_keepProportions = true;
      d.m_clipStyle = 7;
      d.m_fitToSelection = fit;
    });
    EXPECT_EQ(core::RunCommand(1788), shared::kCommandDone);
    EXPECT_EQ(offered.command, 1788u);
    EXPECT_EQ(offered.flag, 1);
    EXPECT_EQ(offered.picturePath, u"Z:\\a.png");
    EXPECT_EQ(offered.clipPath, u"Z:\\star.clp");
    EXPECT_EQ(offered.clipStyle, 2);
    // Stretched: proportions not kept.
    EXPECT_FALSE(offered.keepProportions);
    EXPECT_EQ(TextOf(Put(u"Picture")), u"Z:\\c.png");
    EXPECT_EQ(TextOf(Put(u"ClipFile")), u"Z:\\star.clp");
    // The dialog's flag is the opposite of Mstretch: keeping proportions puts false, just as the
    // stretched control was offered as not kept.
    EXPECT_FALSE(Put(u"Mstretch").ToBoolean());
    EXPECT_EQ(Put(u"Style").ToLong(), 7);
    EXPECT_EQ(UpdateModes(), std::vector<int32_t>{fit ? 0 : 2});
  }
  // The replace event's flag reaches the dialog as it came.
  PictureShown offered;
  Reply<core::CPictureFrameDialog>([&](core::CPictureFrameDialog& d) { offered = ShownBy(d); });
  // The second argument of RunCommand arrives as the dialog's flag. The runs above omit it and get
  // 1.
  EXPECT_EQ(core::RunCommand(1788, 2), shared::kCommandDone);
  EXPECT_EQ(offered.flag, 2);
}

// The video properties serve movie frames only; the replace event's flag
// reaches the dialog.
TEST_F(MediaFrameCommands, TheVideoChangeLeavesOtherFramesAloneAndTakesTheFlagItRunsWith) {
  // A picture frame, and a class that differs in case only.
  for (const char16_t* progId : {u"BW.PictureCtrl.1", u"bw.moviectrl.1"}) {
    SCOPED_TRACE(std::string(progId, progId + std::char_traits<char16_t>::length(progId)));
    // Both frames do have a FileName, so it is the class that makes the command pass them over,
    // not a missing property. The comparison is exact, which is why the lower-case name is refused
    // too.
    SelectFrame(progId, {{u"FileName", TextValue(u"Z:\\m.avi")}});
    EXPECT_EQ(core::RunCommand(1792), shared::kCommandDone);
    EXPECT_TRUE(shownIds.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(boxes.empty());
  }
  // Selected once for both flags, so the final check sees the update modes of both runs together.
  SelectMovie();
  for (const int32_t flag : {1, 2}) {
    SCOPED_TRACE(flag);
    VideoShown offered;
    Reply<core::CVideoFrameDialog>([&](core::CVideoFrameDialog& d) {
      offered = ShownBy(d);
      d.m_moviePath = u"Z:\\o.avi";
      d.m_fitToSelection = true;
    });
    EXPECT_EQ(core::RunCommand(1792, flag), shared::kCommandDone);
    EXPECT_EQ(offered.flag, flag);
    EXPECT_EQ(offered.moviePath, u"Z:\\m.avi");
    EXPECT_EQ(TextOf(Put(u"FileName")), u"Z:\\o.avi");
  }
  // Fitting to the selection gives mode 0, as it does for a picture.
  EXPECT_EQ(UpdateModes(), (std::vector<int32_t>{0, 0}));
}

// A put the control refuses stops the change: the backup begun for it is
// recovered (taking back the puts already made and ending the backup)
// before the edit item is let go, and the command answers 2.
TEST_F(MediaFrameCommands, AFailedPutRecoversTheBackupThenReleasesTheEditItem) {
  struct Case {
    uint32_t command;
    const char16_t* failing;
    std::vector<std::u16string> putBefore;
  };
  // The puts that succeed before the failing one. Delay is the sixth telop property, so five names
  // precede it.
  const Case cases[] = {
      {1788, u"ClipFile", {u"PICTURE"}},
      {1791, u"Delay", {u"MAQTEXT", u"BEHAVIOR", u"DIRECTION", u"LOOP", u"SCROLLAMOUNT"}},
      {1792, u"FileName", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (c.command == 1788) SelectPicture();
    if (c.command == 1791) SelectTelop(90, 1);
    if (c.command == 1792) SelectMovie();
    // Overrides just the one property on the edit item's control. The values the dialog reads come
    // from the other control, so the failure strikes only after the backup has started.
    editControl->On(c.failing, [](const auto&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
    reply = [](CDialog&) -> INT_PTR { return IDOK; };
    log.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandCancelled);
    std::vector<std::u16string> expected;
    // Of the three commands only the telop change stops its control first.
    if (c.command == 1791) expected.push_back(u"Stop");
    for (const char16_t* step : {u"xbwBackupStart", u"xbwBackupRecover", u"xbwReleaseEditItem"}) {
      expected.push_back(step);
    }
    EXPECT_EQ(log, expected);
    // The refused put is recorded as well, hence the one more: for Delay that makes 6. Nothing may
    // be put after it.
    EXPECT_EQ(editControl->puts.size(), c.putBefore.size() + 1);
    // A refused put shows no message, unlike a control that fails to stop.
    EXPECT_TRUE(boxes.empty());
  }
}

}  // namespace
