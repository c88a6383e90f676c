// The animated GIF settings dialog (359) made from the core's template over
// a document of the test: the size it starts with when the document stored
// none, the delay it shows for none, the pages exchanged when read, the
// ratio kept while typing, the settings the document keeps after OK, pages
// outside the document refused, the browser page it writes and hands to
// the browser, its temporary files going with it, and the preview picture
// shown and shown again after a refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/controls/BWEditValue10.h"
#include "../../core/controls/BuiltInCtrl.h"
#include "../../core/framework/BxDlgItem.h"
#include "AnimatedGifDialog.h"
#include "FrameTestSupport.h"
#include "MessageLibrary.h"
#include "PictureFiles.h"
#include "ProcessHandles.h"
#include "RecordingScriptObject.h"
#include "ReferencePicture.h"
#include "ShellLaunches.h"
#include "WebLinks.h"
#include "WindowPicture.h"
#include "com/Variant.h"
#include "outside/PictureControlClass.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "zidu/OleControlContainer.h"

namespace animated_gif_dialog_test {

using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using Dialog = core::CAnimatedGifDialog;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::optional<std::string> LocalPath(const std::u16string& windowsPath) {
  return win::LinuxPathFromWindows(windowsPath);
}

bool Exists(const std::u16string& windowsPath) {
  const std::optional<std::string> local = LocalPath(windowsPath);
  return local && std::filesystem::exists(*local);
}

// The arguments of one SaveGIFAnimation call, as numbers after the path.
struct SaveCall {
  std::u16string path;
  std::vector<int32_t> numbers;
};

// The places of the picture size among SaveGIFAnimation's numbers.
constexpr size_t kSavedHeight = 5;
constexpr size_t kSavedWidth = 6;

// The colours of the page picture the test's document draws.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kPaperEdge = RGB(128, 128, 128);
constexpr COLORREF kFigure = RGB(200, 20, 60);
constexpr COLORREF kLine = RGB(30, 60, 200);

// A page as the component draws it into the GIF: white paper with a grey
// edge, a red figure over its middle half and a blue line across its top
// eighth.
picturefiles::Bytes PagePicture(int width, int height) {
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t& at = indices[static_cast<size_t>(y) * width + x];
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
        at = 1;
      } else if (y == height / 8) {
        at = 3;
      } else if (x >= width / 4 && x < width * 3 / 4 && y >= height / 4 && y < height * 3 / 4) {
        at = 2;
      }
    }
  }
  return picturefiles::Gif(width, height, {kPaper, kPaperEdge, kFigure, kLine}, indices, -1);
}

class AnimatedGifDialog : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x02020E23, 4, u"Error", u"pages outside", 0xE23, 1, u"", 0},
        {0x02030A29, 4, u"Error", u"not written", 0xA29, 1, u"", 0},
        {0x0203119F, 4, u"Error", u"not opened", 0x119F, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    for (const char16_t* name :
         {u"AGifWidth", u"AGifHeight", u"AGifDelay", u"AGifStartPage", u"AGifEndPage"}) {
      document->Property(name, LongValue(0));
    }
    for (const char16_t* name : {u"AGifTransparent", u"AGifRatio", u"AGifMinimumRect"}) {
      document->Property(name, BooleanValue(false));
    }
    document->On(u"AGifMinimumWidth", [this](const auto&, SprValue* result) {
      frametest::AnswerLong(result, minimumWidth);
    });
    document->On(u"AGifMinimumHeight", [this](const auto&, SprValue* result) {
      frametest::AnswerLong(result, minimumHeight);
    });
    document->On(u"StartFigurePageNumber",
                 [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1); });
    document->On(u"LastFigurePageNumber",
                 [this](const std::vector<const SprValue*>& args, SprValue* result) {
                   const bool figureCheck = SprToInteger(args.at(0)) == 1;
                   frametest::AnswerLong(result, figureCheck ? figureCheckAnswer : lastPage);
                 });
    // The component draws the picture: here the page picture of the size
    // asked for.
    document->On(
        u"SaveGIFAnimation", [this](const std::vector<const SprValue*>& args, SprValue* result) {
          SaveCall call{coretest::TextOf(*args.at(0)), {}};
          for (size_t i = 1; i < args.size(); ++i) call.numbers.push_back(SprToInteger(args[i]));
          if (const std::optional<std::string> local = LocalPath(call.path)) {
            picturefiles::Write(
                *local, PagePicture(call.numbers.at(kSavedWidth), call.numbers.at(kSavedHeight)));
          }
          saves.push_back(call);
          frametest::AnswerLong(result, drawAnswer);
        });
    pageSetup = &Object();
    document->ObjectProperty(u"PageSetup", pageSetup);
    // The page setup's style record names the paper and its margins.
    shared::ScriptValue style;
    style.InitRecord();
    const auto put = [&style](const char16_t* name, shared::ScriptValue value) {
      shared::OwnedScriptValue key;
      key.InitFromScriptString(shared::CScriptString(name));
      shared::AssignRuntimeSlot(style, key, value);
    };
    put(u"PaperName", TextValue(u"Wide"));
    put(u"TopMargin", bindingtest::DoubleValue(10));
    put(u"BottomMargin", bindingtest::DoubleValue(10));
    put(u"LeftMargin", bindingtest::DoubleValue(20));
    put(u"RightMargin", bindingtest::DoubleValue(20));
    pageSetup->Property(u"TextDrawingStyle", style);
    // The paper "Wide", 440 x 220 with the margins above: 400 x 200 inside.
    FakeScriptObject& engine = Global(u"MacroEngine");
    engine.On(u"CreateObject", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (coretest::TextOf(*args.at(0)) == u"BW.PaperInformations.1") papers.ToObjectValue(result);
    });
    papers.idHandlers[2] = [this](const RecordedCall& call, SprValue* result) {
      if (coretest::TextOf(call.args.at(0)) == u"Wide") paper.ToObjectValue(result);
    };
    paper.idHandlers[5] = [](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(440);
    };
    paper.idHandlers[6] = [](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(220);
    };
  }
  void TearDown() override {
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
    core::ReleaseProcessHandles();
    FrameTest::TearDown();
  }

  Dialog& Open() {
    dialog_ = std::make_unique<Dialog>();
    EXPECT_TRUE(dialog_->CreateFromTemplate(core::kAnimatedGifDialogId, nullptr));
    ShowWindow(Window(), SW_SHOW);
    Pump();
    return *dialog_;
  }
  HWND Window() const { return dialog_->GetSafeHwnd(); }
  LONG Field(UINT id) {
    LONG value = 0;
    if (IBxCtrl* part = FindNativeControl(GetDlgItem(Window(), static_cast<int>(id))))
      part->GetProperty(kValueEditValue, VT_I4, &value);
    return value;
  }
  // Types a number into a field, a key at a time, as the user does.
  void Type(UINT id, const char* digits) {
    HWND edit = GetDlgItem(Window(), static_cast<int>(id));
    SetFocus(edit);
    for (const char* d = digits; *d; ++d)
      SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(*d), 0);
    Pump();
  }
  bool Checked(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  void Click(UINT id) {
    SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    Pump();
  }
  // Checks or unchecks a box (a radio button unchecks its partner) as a
  // click does.
  void Check(UINT id, bool on) {
    const UINT partner = id == Dialog::kMinimumAreaId ? Dialog::kPaperSizeId
                         : id == Dialog::kPaperSizeId ? Dialog::kMinimumAreaId
                                                      : 0;
    if (CBxDlgItem* other = partner ? dialog_->FindItem(partner) : nullptr)
      other->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
    if (CBxDlgItem* item = dialog_->FindItem(id))
      item->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    Click(id);
  }
  HWND Preview() { return GetDlgItem(Window(), static_cast<int>(Dialog::kPreviewId)); }
  SIZE PreviewBox() {
    RECT r{};
    GetClientRect(Preview(), &r);
    return SIZE{r.right, r.bottom};
  }
  // The part of the preview box the page picture covers in what the user
  // sees: the paper's pixels, the figure's and the line's.
  RECT ShownPage(const testsupport::Picture& seen) {
    const SIZE box = PreviewBox();
    RECT page{box.cx, box.cy, 0, 0};
    for (int y = 0; y < box.cy; ++y) {
      for (int x = 0; x < box.cx; ++x) {
        const uint32_t pixel = testsupport::WindowPicturePixel(Preview(), seen, x, y);
        const COLORREF colour = RGB(pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF);
        if (colour != kPaperEdge && colour != kFigure && colour != kLine && colour != kPaper)
          continue;
        page.left = std::min<LONG>(page.left, x);
        page.top = std::min<LONG>(page.top, y);
        page.right = std::max<LONG>(page.right, x + 1);
        page.bottom = std::max<LONG>(page.bottom, y + 1);
      }
    }
    return page;
  }
  int32_t Stored(const char16_t* name) { return document->Get(name).ToLong(); }
  // The picture file the preview control was given, read back from it.
  std::u16string ShownPicture() {
    COleControlContainer* container = dialog_->GetControlContainer();
    COleControlSite* site = container ? container->FindItem(Dialog::kPreviewId) : nullptr;
    IDispatch* control = site ? site->GetControlDispatch() : nullptr;
    if (!control) return u"(no control)";
    VARIANT file;
    VariantInit(&file);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    std::u16string shown;
    if (SUCCEEDED(control->Invoke(outside::kPictureFileMember, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                  &none, &file, nullptr, nullptr)) &&
        file.vt == VT_BSTR && file.bstrVal) {
      shown.assign(file.bstrVal, SysStringLen(file.bstrVal));
    }
    VariantClear(&file);
    return shown;
  }

  outside::PictureControlClass pictureControl;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* pageSetup = nullptr;
  RecordingScriptObject papers, paper;
  int32_t minimumWidth = 120;
  int32_t minimumHeight = 60;
  int32_t lastPage = 3;
  int32_t figureCheckAnswer = 3;
  int32_t drawAnswer = 1;
  std::vector<SaveCall> saves;
  std::unique_ptr<Dialog> dialog_;
};

TEST_F(AnimatedGifDialog, WithoutAStoredSizeItStartsWithTheSmallestAreaFittedIntoThePreview) {
  struct Case {
    int32_t width, height;
    bool fitsAsItIs;
  };
  // A small area keeps its size; a wide one takes the box's width and its
  // own proportion.
  const Case cases[] = {{120, 60, true}, {4000, 2000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    minimumWidth = c.width;
    minimumHeight = c.height;
    saves.clear();
    Dialog& dialog = Open();
    EXPECT_TRUE(Checked(Dialog::kMinimumAreaId));
    EXPECT_FALSE(Checked(Dialog::kPaperSizeId));
    EXPECT_TRUE(Checked(Dialog::kKeepRatioId));
    const SIZE box = PreviewBox();
    ASSERT_GT(box.cx, 120);
    ASSERT_GT(box.cy, 60);
    const LONG expectedWidth = c.fitsAsItIs ? c.width : box.cx;
    const LONG expectedHeight = c.fitsAsItIs ? c.height : box.cx / 2;
    EXPECT_EQ(Field(Dialog::kWidthId), expectedWidth);
    EXPECT_EQ(Field(Dialog::kHeightId), expectedHeight);
    // The pages of the smallest area went to the document first.
    EXPECT_EQ(Stored(u"AGifStartPage"), 1);
    EXPECT_EQ(Stored(u"AGifEndPage"), 3);
    // The preview was drawn at that size into the temporary picture, which
    // the picture control shows.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].path.ends_with(u"\\~TmpDrav.gif"))
        << win::WideToAnsiLenient(saves[0].path);
    EXPECT_EQ(saves[0].numbers[5], expectedHeight);
    EXPECT_EQ(saves[0].numbers[6], expectedWidth);
    EXPECT_FALSE(dialog.m_gifPath.empty());
    EXPECT_EQ(ShownPicture(), dialog.m_gifPath);
    dialog.DestroyWindow();
  }
}

TEST_F(AnimatedGifDialog, EachFieldTakesOnlyItsRangeAndDigits) {
  Open();
  struct Case {
    const char* what;
    UINT id;
    LONG lower, upper, digits;
  };
  // Digits 0: the field keeps the value edit's own count.
  const Case cases[] = {
      {"first page", Dialog::kFirstPageId, 1, 99, 0}, {"last page", Dialog::kLastPageId, 1, 99, 0},
      {"width", Dialog::kWidthId, 1, 999, 3},         {"height", Dialog::kHeightId, 1, 999, 3},
      {"delay", Dialog::kDelayId, 0, 500, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IBxCtrl* part = FindNativeControl(GetDlgItem(Window(), static_cast<int>(c.id)));
    ASSERT_NE(part, nullptr);
    LONG lower = -1, upper = -1, digits = -1;
    ASSERT_EQ(part->GetProperty(kValueEditLower, VT_I4, &lower), S_OK);
    ASSERT_EQ(part->GetProperty(kValueEditUpper, VT_I4, &upper), S_OK);
    ASSERT_EQ(part->GetProperty(kValueEditDigits, VT_I4, &digits), S_OK);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    if (c.digits != 0) EXPECT_EQ(digits, c.digits);
  }
}

TEST_F(AnimatedGifDialog, AStoredDelayOfZeroIsShownAsFiftyAndAStoredSizeKept) {
  document->Property(u"AGifWidth", LongValue(160));
  document->Property(u"AGifHeight", LongValue(90));
  document->Property(u"AGifTransparent", BooleanValue(true));
  Open();
  // What the user sees: the page drawn at 160 x 90 in the preview.
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(Window(), "gif-settings");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(
      testsupport::WindowClientPicture(Window(), picture), "dialogs/animated_gif_settings.png"));
  EXPECT_EQ(Field(Dialog::kDelayId), 50);
  EXPECT_EQ(Field(Dialog::kWidthId), 160);
  EXPECT_EQ(Field(Dialog::kHeightId), 90);
  EXPECT_FALSE(Checked(Dialog::kMinimumAreaId));
  EXPECT_TRUE(Checked(Dialog::kPaperSizeId));
  EXPECT_FALSE(Checked(Dialog::kKeepRatioId));
  EXPECT_TRUE(Checked(Dialog::kTransparentId));
  ASSERT_EQ(saves.size(), 1u);
  // Pages 1 to 3, transparent with white, the paper, 90 high, 160 wide,
  // delay 50.
  EXPECT_EQ(saves[0].numbers, (std::vector<int32_t>{1, 3, 1, 0xFFFFFF, 0, 90, 160, 50}));
}

TEST_F(AnimatedGifDialog, ThePreviewShowsTheDrawnPageAndShowsItAgainAfterARefresh) {
  document->Property(u"AGifWidth", LongValue(160));
  document->Property(u"AGifHeight", LongValue(90));
  Open();
  const SIZE box = PreviewBox();
  ASSERT_GT(box.cx, 160);
  ASSERT_GT(box.cy, 90);
  // The page at its own size in the middle of the box, its figure at the
  // middle of the page.
  const testsupport::Picture first = testsupport::WrittenWindowPicture(Window(), "gif-preview-1");
  const RECT page = ShownPage(first);
  EXPECT_EQ(page.right - page.left, 160);
  EXPECT_EQ(page.bottom - page.top, 90);
  EXPECT_EQ(page.left, (box.cx - 160) / 2);
  EXPECT_EQ(page.top, (box.cy - 90) / 2);
  EXPECT_EQ(testsupport::WindowPicturePixel(Preview(), first, box.cx / 2, box.cy / 2) & 0xFFFFFF,
            0xC8143Cu);

  // A new size drawn into the same picture file shows at once.
  Type(Dialog::kWidthId, "60");
  Type(Dialog::kHeightId, "40");
  Click(Dialog::kRefreshId);
  const testsupport::Picture second = testsupport::WrittenWindowPicture(Window(), "gif-preview-2");
  const RECT smaller = ShownPage(second);
  EXPECT_EQ(smaller.right - smaller.left, 60);
  EXPECT_EQ(smaller.bottom - smaller.top, 40);
  EXPECT_EQ(smaller.left, (box.cx - 60) / 2);
}

TEST_F(AnimatedGifDialog, ALastPageBeforeTheFirstIsExchangedWhenTheFieldsAreRead) {
  lastPage = 9;
  figureCheckAnswer = 9;
  Open();
  Type(Dialog::kFirstPageId, "7");
  Type(Dialog::kLastPageId, "3");
  saves.clear();
  Click(Dialog::kRefreshId);
  EXPECT_EQ(Field(Dialog::kFirstPageId), 3);
  EXPECT_EQ(Field(Dialog::kLastPageId), 7);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].numbers[0], 3);
  EXPECT_EQ(saves[0].numbers[1], 7);
}

TEST_F(AnimatedGifDialog, WithTheRatioKeptTheOtherSideFollowsTheTypedOne) {
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(100));
  Open();
  // The paper's printable part is 400 x 200: 2 to 1. The smallest area is
  // 120 x 60, also 2 to 1, but 3 to 1 below shows which one is used.
  minimumWidth = 300;
  minimumHeight = 100;
  Check(Dialog::kKeepRatioId, true);
  EXPECT_EQ(Field(Dialog::kHeightId), 50);
  Type(Dialog::kWidthId, "400");
  EXPECT_EQ(Field(Dialog::kWidthId), 400);
  EXPECT_EQ(Field(Dialog::kHeightId), 200);
  Type(Dialog::kHeightId, "150");
  EXPECT_EQ(Field(Dialog::kWidthId), 300);
  // With the smallest area the ratio is the area's.
  Check(Dialog::kMinimumAreaId, true);
  Type(Dialog::kWidthId, "600");
  EXPECT_EQ(Field(Dialog::kHeightId), 200);
  // Switched off, the sides are free.
  Check(Dialog::kKeepRatioId, false);
  Type(Dialog::kWidthId, "90");
  EXPECT_EQ(Field(Dialog::kHeightId), 200);
}

TEST_F(AnimatedGifDialog, OkKeepsTheSettingsInTheDocumentAndEnds) {
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  document->Property(u"AGifDelay", LongValue(20));
  Dialog& dialog = Open();
  Type(Dialog::kWidthId, "240");
  Type(Dialog::kHeightId, "120");
  Type(Dialog::kDelayId, "75");
  Check(Dialog::kTransparentId, true);
  Check(Dialog::kKeepRatioId, true);
  Type(Dialog::kHeightId, "120");
  Click(IDOK);
  EXPECT_EQ(Stored(u"AGifWidth"), 240);
  EXPECT_EQ(Stored(u"AGifHeight"), 120);
  EXPECT_EQ(Stored(u"AGifDelay"), 75);
  EXPECT_TRUE(document->Get(u"AGifTransparent").ToBoolean());
  EXPECT_TRUE(document->Get(u"AGifRatio").ToBoolean());
  EXPECT_FALSE(document->Get(u"AGifMinimumRect").ToBoolean());
  EXPECT_EQ(dialog.m_transparentColor, 0xFFFFFF);
  EXPECT_EQ(dialog.m_firstPage, 1);
  EXPECT_EQ(dialog.m_lastPage, 3);
}

TEST_F(AnimatedGifDialog, PagesOutsideADocumentWithoutFiguresAreRefusedAndTheDialogStays) {
  struct Case {
    int32_t figureCheck;
    const char* first;
    bool refused;
  };
  // Page 5 lies beyond the last page 3; only a document without figures
  // (-9) refuses it.
  const Case cases[] = {{-9, "5", true}, {3, "5", false}, {-9, "2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.figureCheck << ", first page " << c.first);
    figureCheckAnswer = c.figureCheck;
    boxes.clear();
    document->Property(u"AGifWidth", LongValue(100));
    document->Property(u"AGifHeight", LongValue(80));
    Open();
    Type(Dialog::kFirstPageId, c.first);
    Type(Dialog::kLastPageId, "6");
    Type(Dialog::kWidthId, "111");
    Click(IDOK);
    EXPECT_EQ(Stored(u"AGifWidth"), c.refused ? 100 : 111);
    EXPECT_EQ(Texts(), c.refused ? std::vector<std::u16string>{u"pages outside"}
                                 : std::vector<std::u16string>{});
    EXPECT_EQ(IsWindow(Window()) && IsWindowVisible(Window()), c.refused ? TRUE : FALSE);
    if (c.refused) {
      EXPECT_EQ(GetFocus(), GetDlgItem(Window(), static_cast<int>(Dialog::kFirstPageId)));
    }
    dialog_->DestroyWindow();
  }
}

TEST_F(AnimatedGifDialog, AFailedPreviewRefusesTheFieldsOfADocumentWithoutFigures) {
  drawAnswer = 0;
  figureCheckAnswer = -9;
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  Dialog& dialog = Open();
  EXPECT_TRUE(dialog.m_previewFailed);
  Click(IDOK);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"pages outside"});
  EXPECT_EQ(Stored(u"AGifWidth"), 100);
}

TEST_F(AnimatedGifDialog, TheBrowserCheckWritesThePictureTagAndHandsThePageToTheBrowser) {
  shelltest::ShellLaunches launches;
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  Dialog& dialog = Open();
  Type(Dialog::kWidthId, "200");
  Type(Dialog::kHeightId, "150");
  saves.clear();
  Click(Dialog::kBrowserId);
  // The preview was drawn again with the fields' size.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].numbers[5], 150);
  EXPECT_EQ(saves[0].numbers[6], 200);
  ASSERT_TRUE(dialog.m_htmlPath.ends_with(u"\\~TmpDrav.htm"));
  const std::optional<std::string> local = LocalPath(dialog.m_htmlPath);
  ASSERT_TRUE(local);
  std::ifstream in(*local, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "<IMG SRC=\"~TmpDrav.gif\" WIDTH=\"200\" HEIGHT=\"150\">");
  const auto started = launches.Take();
  ASSERT_TRUE(started);
  EXPECT_EQ(*started, std::vector<std::string>{win::WideToAnsiLenient(dialog.m_htmlPath)});
  EXPECT_TRUE(Texts().empty());
}

TEST_F(AnimatedGifDialog, WithoutAProgramForPagesTheBrowserCheckIsReported) {
  shelltest::ShellLaunches launches;
  launches.ForgetPages();
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  Dialog& dialog = Open();
  Click(Dialog::kBrowserId);
  EXPECT_TRUE(Exists(dialog.m_htmlPath));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not opened"});
  EXPECT_TRUE(launches.NothingStarted());
  EXPECT_TRUE(IsWindow(Window()));
}

// A page type whose command names a browser the shell has no program for
// (a blank command): the missing program is reported once, not again for
// the page itself.
TEST_F(AnimatedGifDialog, ABrowserWithoutAProgramIsReportedOnce) {
  shelltest::ShellLaunches launches;
  win::RegWriteString(HKEY_CLASSES_ROOT, u".htm", nullptr, u"BwBlankPage");
  win::RegWriteString(HKEY_CLASSES_ROOT, u"BwBlankPage\\shell\\open\\command", nullptr, u"  ");
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  Dialog& dialog = Open();
  Click(Dialog::kBrowserId);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BwBlankPage");
  EXPECT_TRUE(Exists(dialog.m_htmlPath));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not opened"});
  EXPECT_TRUE(launches.NothingStarted());
  EXPECT_TRUE(IsWindow(Window()));
}

// A page that cannot be written (a folder stands where it goes) is
// reported; no browser is started and the dialog stays.
TEST_F(AnimatedGifDialog, APageThatCannotBeWrittenIsReportedAndNothingStarted) {
  shelltest::ShellLaunches launches;
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  Dialog& dialog = Open();
  std::u16string page = dialog.m_gifPath;
  ASSERT_TRUE(page.ends_with(u"~TmpDrav.gif"));
  page.replace(page.size() - 3, 3, u"htm");
  const std::optional<std::string> local = LocalPath(page);
  ASSERT_TRUE(local);
  std::filesystem::create_directories(*local);
  Click(Dialog::kBrowserId);
  std::filesystem::remove_all(*local);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not written"});
  EXPECT_TRUE(launches.NothingStarted());
  EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(AnimatedGifDialog, ThePictureGoesWithTheWindowAndThePageWithTheDialog) {
  shelltest::ShellLaunches launches;
  document->Property(u"AGifWidth", LongValue(100));
  document->Property(u"AGifHeight", LongValue(80));
  Dialog& dialog = Open();
  Click(Dialog::kBrowserId);
  launches.Take();
  const std::u16string picture = dialog.m_gifPath;
  const std::u16string page = dialog.m_htmlPath;
  ASSERT_TRUE(Exists(picture));
  ASSERT_TRUE(Exists(page));
  dialog.DestroyWindow();
  EXPECT_FALSE(Exists(picture));
  EXPECT_TRUE(Exists(page));
  dialog_.reset();
  EXPECT_FALSE(Exists(page));
}

}  // namespace animated_gif_dialog_test
