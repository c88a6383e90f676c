// The image edit modes (types 78, 79, 80, 97) against the image editor
// stand-in: the region input, the checks before the hand-off, and the
// edited picture coming back as one undoable step.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/DravItem.h"
#include "shell/DravItemContainer.h"
#include "interaction/ImageEditMode.h"
#include "ModeFixture.h"
#include "bwfdm/FdmStore.h"
#include "files/PictureFile.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "com/SimpleUnknown.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Timer.h"

namespace {

using modetest::ModeTest;

// The container's answer to the questions; records each one with its
// first text.
class AnsweringSink final
    : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  // The call's values are copied here, so `initial` still shows the answer the caller proposed
  // after the sink has written its own.
  struct Question {
    LONG message;
    LONG buttons;
    LONG initial;
    std::u16string text;
  };
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Two kinds of question are recorded. The three-argument one also gets `answer` written back
  // through its last argument, while the four-argument one leaves the caller's value as it was.
  // Any other event, or one with a different number of arguments, is accepted and ignored.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Arguments arrive last first.
    if (id == kEventXbwInquire && params->cArgs == 3) {
      // With three arguments, rgvarg[2] is the message, rgvarg[1] the buttons and rgvarg[0] the
      // pointer to the answer. The record has to be made before the next statement overwrites that
      // answer.
      questions.push_back(
          {params->rgvarg[2].lVal, params->rgvarg[1].lVal, *params->rgvarg[0].plVal, u""});
      *params->rgvarg[0].plVal = answer;
    } else if (id == kEventXbwInquireEx && params->cArgs == 4) {
      // The extra argument shifts the others: the message is in rgvarg[3], the buttons in
      // rgvarg[2], and rgvarg[1] is an object holding the texts.
      questions.push_back({params->rgvarg[3].lVal, params->rgvarg[2].lVal, *params->rgvarg[0].plVal,
                           FirstText(params->rgvarg[1].pdispVal)});
    }
    return S_OK;
  }
  // Goes only to three-argument questions; a test sets it before the step that asks.
  LONG answer = 0;
  std::vector<Question> questions;

 private:
  // Reads the text late bound: the key of text 1 is turned into a dispatch id, which is then
  // fetched as a property. An unknown key or a value that is not a string gives an empty text.
  static std::u16string FirstText(IDispatch* texts) {
    DISPID id = DISPID_UNKNOWN;
    const std::u16string key = InquireTextKey(1);
    LPOLESTR name = const_cast<LPOLESTR>(key.c_str());
    if (FAILED(texts->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) return u"";
    VARIANT value;
    // An initialised variant is VT_EMPTY, so if Invoke fails and leaves it alone, the type test
    // below gives an empty text and VariantClear has nothing to free.
    VariantInit(&value);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    texts->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    // The characters are copied out first, because VariantClear frees the BSTR they come from.
    std::u16string text = value.vt == VT_BSTR ? std::u16string(com::BstrView(value.bstrVal)) : u"";
    VariantClear(&value);
    return text;
  }
};

// Gives each test a document wired to an answering sink, a registry file and work folder of its
// own, and a clock that moves only when the test advances it. Whatever SetUp changes in the
// process is registered with `state_` to be put back.
class ImageEditModeTest : public ModeTest {
 protected:
  // Each change registers its way back with `state_` next to it, so a SetUp that stops at a failed
  // assertion still undoes what it had done. The base runs first because the later steps need its
  // document.
  void SetUp() override {
    ModeTest::SetUp();
    char folder[] = "/tmp/bweditmodeXXXXXX";
    // mkdtemp writes the final name over the X's, so the template must be a writable array and is
    // copied to `folder_` only after the call.
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    state_.AtEnd([this] { std::filesystem::remove_all(folder_); });
    // A registry file of the test's own; the program's is taken back after.
    state_.AtEnd([saved = std::string(std::getenv("BW_REGISTRY_FILE"))] {
      // `saved` is a copy made before the variable is changed below; the pointer from getenv need
      // not survive a setenv. The variable must already be set when the test starts, as a
      // std::string cannot be built from null.
      setenv("BW_REGISTRY_FILE", saved.c_str(), 1);
      BwRegistryReset();
    });
    setenv("BW_REGISTRY_FILE", (folder_ + "/test.reg").c_str(), 1);
    BwRegistryReset();
    // The stand-in waits a little, inverts the picture's pixels and ends.
    state_.AtEnd([] {
      unsetenv("BW_KRX_ACTION");
      unsetenv("BW_KRX_LINGER_MS");
    });
    setenv("BW_KRX_ACTION", "linger", 1);
    // Short enough for RunEditor to see the editor end. Tests that need it still running while
    // they look at the mode set a longer time before they switch.
    setenv("BW_KRX_LINGER_MS", "200", 1);
    AssociateBmg();
    answers = new AnsweringSink;
    state_.AtEnd([this] { answers->Release(); });
    // The query hands over a reference, which is held until the sink has a connection to be taken
    // off and is released through `state_`.
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    state_.AtEnd([this] { object_->Release(); });
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, answers, &cookie_), S_OK);
    state_.AtEnd([this] { OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_); });
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    // A test that leaves the document in a mode of its own ends it.
    state_.AtEnd([this] { doc->SetInputMode(1); });
  }
  // The guard is released by hand because its steps still use the document, for example to set
  // input mode 1 and to disconnect the sink. Left to its destructor, it would run only after the
  // base had torn down.
  void TearDown() override {
    state_.Release();
    ModeTest::TearDown();
  }
  // The ".bmg" file type opens pictures with the stand-in.
  void AssociateBmg() {
    const std::u16string krx =
        win::WindowsPathFromLinux(testsupport::BinDir() + "/../outside-bin/KRX");
    // The extension's default value names a file class, and that class's open command starts the
    // editor. Both the program and the %1 that takes the picture's path are quoted, so spaces in
    // either do not split the command line.
    SetValue(u".bmg", u"BwBmgFile");
    SetValue(u"BwBmgFile\\shell\\open\\command", u"\"" + krx + u"\" \"%1\"");
  }
  // Writes the key's default value, which is what a null value name means, and creates the key if
  // needed. A failed assertion leaves only this function, not its caller.
  static void SetValue(const std::u16string& key, const std::u16string& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and counts the terminating zero: the 9 characters of "BwBmgFile" make
    // (9 + 1) x 2 = 20.
    ASSERT_EQ(
        RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(opened);
  }
  // Runs the editor to its end on the test clock: the first tick finds it
  // running, a later one after it ended finishes the edit.
  static void RunEditor(CImageEditMode* mode) {
    BwAdvanceClock(ImageEditJob::kFirstTickMs);
    // The editor is a real process, so the limit is taken from the real clock. If it runs out, the
    // loop just ends and the caller's own checks report the failure.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mode->GetEditState() == CImageEditMode::kEditorRunning &&
           std::chrono::steady_clock::now() < end) {
      // Real time has to pass for the editor to get on, and test time for the job to look at it
      // again, so both move by one tick per round.
      std::this_thread::sleep_for(std::chrono::milliseconds(ImageEditJob::kTickMs));
      BwAdvanceClock(ImageEditJob::kTickMs);
    }
  }
  // A 2 x 1 picture of 24 bits as the store keeps it.
  static std::vector<uint8_t> StoredPicture() {
    // One row of two 24-bit pixels is 6 bytes, padded to a multiple of four: 8 bytes after the
    // header.
    std::vector<uint8_t> dib(picture_file::kDibHeaderBytes + 8, 0);
    // The standard bitmap header fields: its own size at 0, width at 4, height at 8, planes at 12
    // and bits per pixel at 14. The fields left at zero mean, among others, no compression.
    shared::PutU32LE(dib.data(), picture_file::kDibHeaderBytes);
    shared::PutI32LE(dib.data() + 4, 2);
    shared::PutI32LE(dib.data() + 8, 1);
    shared::PutU16LE(dib.data() + 12, 1);
    shared::PutU16LE(dib.data() + 14, 24);
    const uint8_t pixels[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    std::copy(std::begin(pixels), std::end(pixels), dib.begin() + picture_file::kDibHeaderBytes);
    std::vector<uint8_t> stored;
    EXPECT_TRUE(picture_file::DibToStoredPicture(dib, &stored));
    return stored;
  }
  // An image frame of the record length holding StoredPicture; word 0 as
  // given.
  int AppendImageFrame(uint16_t word0, MISCBLOCK* block, int length = figures::kImageHeadBytes) {
    // The picture goes into a new block first, as the frame holds only the block's number. That
    // number is also handed to the caller through `block`.
    const std::vector<uint8_t> stored = StoredPicture();
    *block = MiscBlockCreate(static_cast<uint32_t>(stored.size()), 1);
    MiscBlockOverwrite(*block, 0, static_cast<uint32_t>(stored.size()), stored.data());
    figtest::Bytes frame =
        seltest::FrameOf(15, length, figures::kFrameRectAt, FDMRECT{0, 0, 400, 300});
    // A flag that is already set lets a test see that an edit adds its own bit without losing the
    // others.
    frame[figures::kImageFlagsAt] = figures::kImageTransparent;
    shared::PutU16LE(frame.data(), word0);
    shared::PutU32LE(frame.data() + figures::kImageBlockAt, *block);
    return Append(frame);
  }
  // The buffer has a fixed size and starts zeroed, so whole buffers of the same record compare
  // equal. A test that looks at a frame's own bytes cuts the result to the record length.
  std::vector<uint8_t> Record(int figure) {
    std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
    EXPECT_GT(doc->ReadFigure(page, figure, record.data(), static_cast<int>(record.size()),
                              FDM_PART_WHOLE),
              0);
    return record;
  }
  // Gives -1 when the active list is empty, so a missing undo step fails a comparison instead of
  // reading through null.
  int NewestUndoCategory() {
    CUndoRecord* head = doc->GetUndoManager()->GetActiveList()->GetUndoHead();
    return head ? head->GetCategory() : -1;
  }
  // The states xbwImageEditing fired, in order.
  std::vector<bool> EditingStates() const {
    std::vector<bool> states;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwImageEditing) states.push_back(event.args[0].boolVal != 0);
    }
    return states;
  }
  // Gives null when the document did not end up in an image edit mode. The document holds the
  // mode, so callers fetch it anew after each further SetInputMode.
  CImageEditMode* SwitchToEdit(int type) {
    // The events of the start stay recorded.
    EXPECT_EQ(doc->SetInputMode(type), 1);
    auto* mode = dynamic_cast<CImageEditMode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return mode;
  }

  AnsweringSink* answers = nullptr;
  std::string folder_;

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
  // Declared last, so it is destroyed first: the steps it holds read the members above, such as
  // the cookie, through `this`.
  testsupport::ProcessStateGuard state_;
};

TEST_F(ImageEditModeTest, TheFactoryMakesTheImageEditModeForItsFourTypes) {
  Append(figtest::Line(-1000, 0, 1000, 0));
  SelectCurrent({0});
  // Long enough that an editor started here is still running when its mode is ended again.
  setenv("BW_KRX_LINGER_MS", "5000", 1);
  for (int type : {78, 79, 80}) {
    SCOPED_TRACE(type);
    CImageEditMode* mode = SwitchToEdit(type);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetType(), type);
    doc->SetInputMode(1);
  }
}

// Records up to 42 bytes are rewritten where they are, longer ones deleted
// and inserted again: either way the frame keeps its place among its
// neighbours, its header, bounds and attributes, and gains the
// picture-changed bit.
TEST_F(ImageEditModeTest, TypeNinetySevenReplacesTheFramesPictureInOneGroupOfCategory49) {
  // One length for each way of rewriting: 42 is the longest record changed in place, 60 goes
  // through delete and insert.
  for (int length : {42, 60}) {
    SCOPED_TRACE(length);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    // Questions and events of the first pass would otherwise be counted in the second.
    answers->questions.clear();
    sink->Clear();
    MISCBLOCK block = 0;
    // The frame is in the document before the edit starts.
    doc->GetUndoManager()->BeginOperation();
    Append(figtest::Line(-1000, 0, 1000, 0));
    // The frame lies at index 1 between two lines. Were it put back at the end instead, it would
    // move to index 2 and the check of `frame + 1` would find it there instead of the neighbour.
    const int frame = AppendImageFrame(1, &block, length);
    Append(figtest::Line(-2000, 0, 2000, 0));
    const std::vector<uint8_t> neighbour = Record(frame + 1);
    // Closing this group before the edit keeps the two apart, so the Undo below takes back only
    // the replacement and the page still has three figures.
    doc->GetUndoManager()->EndOperation();
    SelectCurrent({frame});
    const std::vector<uint8_t> before = Record(frame);
    CImageEditMode* mode = SwitchToEdit(97);
    ASSERT_EQ(mode->GetEditState(), CImageEditMode::kEditorRunning);
    // Without the maker's editor the host hears of the picture first.
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].message, 0x2020D45);
    EXPECT_EQ(answers->questions[0].buttons, 1);
    EXPECT_EQ(answers->questions[0].initial, 1);
    EXPECT_EQ(answers->questions[0].text, mode->GetJob().GetPicturePath());
    EXPECT_EQ(EditingStates(), std::vector<bool>{true});
    // Taken while the edit is running, as the folder is expected to be gone once it has finished.
    const std::filesystem::path folder =
        std::filesystem::path(*win::LinuxPathFromWindows(mode->GetJob().GetPicturePath()))
            .parent_path();

    RunEditor(mode);
    ASSERT_EQ(doc->GetFigureCount(page), 3);
    const std::vector<uint8_t> after = Record(frame);
    // Apart from the one flag, every byte has to match, including the block number at
    // kImageBlockAt: the frame must end up with the new picture under the number it had.
    std::vector<uint8_t> expected(before.begin(), before.begin() + length);
    expected[figures::kImageFlagsAt] |= figures::kImagePictureChanged;
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + length), expected)
        << "the frame keeps its record; the picture-changed bit is set";
    EXPECT_EQ(after[figures::kImageFlagsAt],
              figures::kImageTransparent | figures::kImagePictureChanged);
    EXPECT_EQ(Record(frame + 1), neighbour) << "the neighbours stay";
    std::vector<uint8_t> picture;
    ASSERT_TRUE(picture_file::ReadImageFramePicture(after.data(), &picture));
    std::vector<uint8_t> original = StoredPicture();
    ASSERT_EQ(picture.size(), original.size());
    // The stand-in inverted every pixel byte behind the head.
    for (size_t i = picture_file::kStoredHeadBytes; i < picture.size(); ++i) {
      // The cast is needed because ~ works on int: ~0x10 is -17, and only as a byte does it become
      // 0xEF.
      EXPECT_EQ(picture[i], uint8_t(~original[i])) << i;
    }
    EXPECT_EQ(NewestUndoCategory(), CImageEditMode::kReplaceUndoCategory);
    EXPECT_EQ(Current(), std::vector<int>{frame});
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(EditingStates(), (std::vector<bool>{true, false}));
    EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
    // Undo brings the old record back (the picture in a block of its own)
    // and the old picture.
    doc->GetUndoManager()->Undo(0);
    ASSERT_EQ(doc->GetFigureCount(page), 3);
    std::vector<uint8_t> undone = Record(frame);
    ASSERT_TRUE(picture_file::ReadImageFramePicture(undone.data(), &picture));
    EXPECT_EQ(picture, original);
    // The restored frame has a different block number, so the old one is put in before the records
    // are compared. This must follow the picture check above, which finds the picture through the
    // restored number.
    std::copy_n(before.begin() + figures::kImageBlockAt, 4,
                undone.begin() + figures::kImageBlockAt);
    EXPECT_EQ(std::vector<uint8_t>(undone.begin(), undone.begin() + length),
              std::vector<uint8_t>(before.begin(), before.begin() + length));
    doc->SetInputMode(1);
  }
}

TEST_F(ImageEditModeTest, TypesSeventyEightAndEightyInsertANewFrameOnTheInputPlane) {
  for (int type : {78, 80}) {
    SCOPED_TRACE(type);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(figtest::Line(-1000, 0, 1000, 0));
    SelectCurrent({0});
    // Chooses a plane by its bit, so the new frame's plane byte can be checked against the plane
    // number the pane reports.
    activePane->SetInputPlaneMask(1 << 2);
    CImageEditMode* mode = SwitchToEdit(type);
    ASSERT_EQ(mode->GetEditState(), CImageEditMode::kEditorRunning);
    RunEditor(mode);
    EXPECT_EQ(sink->CountOf(kEventXbwError), 0u);
    ASSERT_EQ(doc->GetFigureCount(page), 2);
    const std::vector<uint8_t> frame = Record(1);
    // The low 12 bits of the word at offset 2 hold the figure's kind, 15 for an image frame; the
    // mask drops the upper four bits.
    EXPECT_EQ(shared::ReadU16LE(frame.data() + 2) & 0x0FFF, 15);
    EXPECT_EQ(frame[figures::kPlaneAt], activePane->GetInputPlaneNumber());
    EXPECT_EQ(NewestUndoCategory(), CImageEditMode::kInsertUndoCategory);
    // The new frame replaces the line as the selection.
    EXPECT_EQ(Current(), std::vector<int>{1});
    doc->SetInputMode(1);
  }
}

TEST_F(ImageEditModeTest, EndingTheModeWhileTheEditorRunsChangesNothingAndRemovesTheFolder) {
  setenv("BW_KRX_LINGER_MS", "1500", 1);
  Append(figtest::Line(-1000, 0, 1000, 0));
  SelectCurrent({0});
  CImageEditMode* mode = SwitchToEdit(80);
  ASSERT_EQ(mode->GetEditState(), CImageEditMode::kEditorRunning);
  const std::filesystem::path folder =
      std::filesystem::path(*win::LinuxPathFromWindows(mode->GetJob().GetPicturePath()))
          .parent_path();
  ASSERT_TRUE(std::filesystem::exists(folder));
  const int history = doc->GetUndoManager()->GetHistoryCount();
  doc->SetInputMode(1);
  EXPECT_EQ(EditingStates(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), history);
  // Gives a timer left over from the ended job ample time to fire; the figure count would show a
  // late insertion.
  BwAdvanceClock(10000);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
}

TEST_F(ImageEditModeTest, TheRegionIgnoresTheFirstCornersRowAndColumnAndShiftSquaresIt) {
  setenv("BW_KRX_LINGER_MS", "1500", 1);
  CImageEditMode* mode = SwitchToEdit(79);
  ASSERT_EQ(mode->GetEditState(), CImageEditMode::kWaitingForCorner);
  mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
  ASSERT_EQ(mode->GetEditState(), CImageEditMode::kDraggingRegion);
  EXPECT_EQ(Args(kEventGuidance).back(), 9);
  // Against the first corner (0, 0), the first point gives a region without width and the second
  // one without height. Both presses leave the drag going.
  for (const POINT& ignored : {POINT{0, 500}, POINT{800, 0}}) {
    mode->OnLButtonDown(modetest::kLeft, page, ignored.x, ignored.y);
    EXPECT_EQ(mode->GetEditState(), CImageEditMode::kDraggingRegion);
  }
  const int32_t wide = activePane->ClientToDocLengthX(120);
  const int32_t tall = activePane->ClientToDocLengthY(40);
  // The region is about 120 x 40 pixels and is drawn toward negative y, so squaring has to cope
  // with a side of either sign.
  mode->OnLButtonDown(modetest::kLeft | MK_SHIFT, page, wide, -tall);
  ASSERT_EQ(mode->GetEditState(), CImageEditMode::kEditorRunning);
  std::vector<uint8_t> dib;
  ASSERT_TRUE(picture_file::ReadBitmapFile(mode->GetJob().GetPicturePath().c_str(), &dib));
  const int32_t width = shared::ReadI32LE(dib.data() + 4);
  // More than 40 rules out that the shorter side was used for the square. The exact width is left
  // open because the lengths were converted from pixels and back.
  EXPECT_GT(width, 40);
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), width) << "a square";
}

// Ctrl starts a region at the corner the document remembers from the last
// one; a plain press starts at the point and is remembered in turn. A
// second press on the first corner's column is ignored, which shows where
// the region starts.
TEST_F(ImageEditModeTest, CtrlStartsTheRegionAtTheRememberedCorner) {
  setenv("BW_KRX_LINGER_MS", "1500", 1);
  const UINT ctrl = modetest::kLeft | MK_CONTROL;
  CImageEditMode* mode = SwitchToEdit(79);
  // Nothing remembered yet: Ctrl starts at the point.
  mode->OnLButtonDown(ctrl, page, 1000, 2000);
  // The region began at x = 1000, so this press shares its column and is ignored; the corner
  // (1000, 2000) is remembered all the same.
  mode->OnLButtonDown(modetest::kLeft, page, 1000, 9000);
  EXPECT_EQ(mode->GetEditState(), CImageEditMode::kDraggingRegion);
  doc->SetInputMode(1);

  mode = SwitchToEdit(79);
  mode->OnLButtonDown(ctrl, page, 5000, 5000);
  // From (5000, 5000) this press would span a full region and start the editor. It is ignored only
  // because the region began at x = 1000, which also shows that the memory outlives the mode.
  mode->OnLButtonDown(modetest::kLeft, page, 1000, 9000);
  EXPECT_EQ(mode->GetEditState(), CImageEditMode::kDraggingRegion)
      << "the region starts at the remembered (1000, 2000)";
  // A right press drops the region but not the mode, which waits for a first corner again.
  mode->OnRButtonDown(0, page, 0, 0);
  ASSERT_EQ(mode->GetEditState(), CImageEditMode::kWaitingForCorner);
  mode->OnLButtonDown(modetest::kLeft, page, 5000, 5000);
  mode->OnLButtonDown(modetest::kLeft, page, 1000, 9000);
  EXPECT_EQ(mode->GetEditState(), CImageEditMode::kEditorRunning)
      << "without Ctrl the region starts at (5000, 5000)";
  doc->SetInputMode(1);

  mode = SwitchToEdit(79);
  mode->OnLButtonDown(ctrl, page, 1000, 2000);
  // Here the column is 5000: the press is ignored if Ctrl took the remembered (5000, 5000), and
  // would start the editor if the region had begun at the pressed (1000, 2000).
  mode->OnLButtonDown(modetest::kLeft, page, 5000, 9000);
  EXPECT_EQ(mode->GetEditState(), CImageEditMode::kDraggingRegion)
      << "the plain press was remembered";
}

TEST_F(ImageEditModeTest, TheViewsControlsHideWhileTheModeRunsAndComeBackAfter) {
  modetest::ShownControl control(page);
  CDravItemContainer* container = doc->GetItemContainer();
  ASSERT_NE(container, nullptr);
  container->AddItem(&control);
  view->SetEmbeddedControlsWord(1);
  doc->UpdateEmbeddedControls(1);
  EXPECT_TRUE(control.shown);
  SwitchToEdit(79);
  EXPECT_FALSE(control.shown);
  // The mode clears the view's word while it runs and has to put back the former value, 1, when it
  // ends.
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 0);
  doc->SetInputMode(1);
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 1);
  EXPECT_TRUE(control.shown);
  // The control is a local object, so it must leave the container before the test returns.
  container->RemoveItem(&control);
}

TEST_F(ImageEditModeTest, ARegionOverThe3100PixelsAsksAndAnyAnswerButFiveEndsUnedited) {
  struct Case {
    int32_t pixels;
    LONG answer;
    bool asked;
    bool edits;
  };
  // The case that edits comes last because the sink is not cleared between cases: its start event
  // would otherwise be counted in the cases that expect none.
  const Case cases[] = {{3200, 0, true, false}, {3200, 1, true, false}, {3000, 0, false, true}};
  setenv("BW_KRX_LINGER_MS", "1500", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " " << c.answer);
    answers->questions.clear();
    answers->answer = c.answer;
    CImageEditMode* mode = SwitchToEdit(79);
    mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
    mode->OnLButtonDown(modetest::kLeft, page, activePane->ClientToDocLengthX(c.pixels),
                        activePane->ClientToDocLengthY(10));
    // The host hears of the picture (0x2020D45) only when it goes to the
    // editor.
    std::erase_if(answers->questions, [](const AnsweringSink::Question& q) {
      return q.message == CImageEditMode::kEditorMissingMessage;
    });
    ASSERT_EQ(answers->questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(answers->questions[0].message, 0x20210F0);
      EXPECT_EQ(answers->questions[0].buttons, 1);
      // 5 is the value proposed by the caller, recorded before the sink replaced it with 0 or 1.
      EXPECT_EQ(answers->questions[0].initial, 5);
    }
    EXPECT_EQ(mode->GetEditState(),
              c.edits ? CImageEditMode::kEditorRunning : CImageEditMode::kFinished);
    // Counted before the mode is ended below, since ending it while the editor runs fires a second
    // event.
    EXPECT_EQ(sink->CountOf(kEventXbwImageEditing), c.edits ? 1u : 0u);
    EXPECT_EQ(doc->GetFigureCount(page), 0);
    doc->SetInputMode(1);
  }
}

TEST_F(ImageEditModeTest, AProtectedFrameBeepsAndEndsTheMode) {
  MISCBLOCK block = 0;
  const int frame = AppendImageFrame(0x0200 | 1, &block);
  SelectCurrent({frame});
  // The counter is not reset for the test, so only its growth is compared.
  const unsigned beeps = BwMessageBeepCount();
  CImageEditMode* mode = SwitchToEdit(97);
  EXPECT_EQ(BwMessageBeepCount() - beeps, 1u);
  EXPECT_EQ(mode->GetEditState(), CImageEditMode::kFinished);
  EXPECT_FALSE(mode->GetJob().IsPolling());
  EXPECT_EQ(sink->CountOf(kEventXbwImageEditing), 0u);
}

// The new picture is the 200 x 200 pixel square the user sees around the
// pane's centre, whatever the zoom.
TEST_F(ImageEditModeTest, ANewPictureIs200PixelsSquareAtTheZoomOfThePane) {
  setenv("BW_KRX_LINGER_MS", "1500", 1);
  for (int zoom : {1000, 2000, 500}) {
    SCOPED_TRACE(zoom);
    activePane->SetZoom(zoom);
    // Without this, a pane that kept its old zoom would let the size checks pass three times at
    // the same scale.
    ASSERT_EQ(activePane->GetZoom(), zoom);
    CImageEditMode* mode = SwitchToEdit(78);
    ASSERT_EQ(mode->GetEditState(), CImageEditMode::kEditorRunning);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(picture_file::ReadBitmapFile(mode->GetJob().GetPicturePath().c_str(), &dib));
    EXPECT_EQ(shared::ReadI32LE(dib.data() + 4), 200);
    EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), 200);
    doc->SetInputMode(1);
  }
}

TEST_F(ImageEditModeTest, ANewPictureOnAPageOf30000FiguresRaises0x2020BAF) {
  const figtest::Bytes line = figtest::Line(0, 0, 10, 0);
  for (int i = 0; i < 30000; ++i) {
    ASSERT_EQ(doc->AppendFigure(page, const_cast<uint8_t*>(line.data())), 1);
  }
  // The error is raised while the document switches modes, so the switch itself runs inside the
  // call that catches the code. The checks below show that it came before any figure was added or
  // any editing event fired.
  EXPECT_EQ(seltest::RaisedCode([&] { doc->SetInputMode(78); }), 0x2020BAFu);
  EXPECT_EQ(doc->GetFigureCount(page), 30000);
  EXPECT_EQ(sink->CountOf(kEventXbwImageEditing), 0u);
}

}  // namespace
