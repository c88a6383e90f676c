// The file viewer client: connecting to the stand-in viewer, its answers to
// the viewer's events, the document it adds while none is open, the
// failures it counts, and the scale of the GIF picture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TemplateViewerTestSupport.h"
#include "com/ConnectionPoint.h"
#include "win/ByteOrder.h"

namespace templateviewertest {

namespace {

// The client's event sink, as the viewer reaches it.
IFileViewerEvents* SinkOf(ff::CFileViewerClient* client) {
  void* sink = nullptr;
  EXPECT_EQ(client->ExternalQueryInterface(&IID_IFileViewerEvents, &sink), S_OK);
  return static_cast<IFileViewerEvents*>(sink);
}

}  // namespace

TEST(FileViewerClientScale, TheGifShowsTheLongerSideAt150Points) {
  struct Case {
    double width;
    double height;
    int scale;
  };
  const Case cases[] = {
      {595, 842, 150 * 100 / 842},  // portrait: the height
      {842, 595, 150 * 100 / 842},  // landscape: the width
      {300, 300, 50},               // square: the width
      {150, 75, 100},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(ff::PictureScale(c.width, c.height), c.scale);
  }
}

// Without the viewer registered no client is had, and both template
// commands end cancelled before anything: no report of a stock file that
// cannot be written, no group list.
TEST_F(TemplateViewerTest, WithoutTheViewerNoClientIsMadeAndTheCommandsEndAtOnce) {
  viewerClass_.reset();
  EXPECT_EQ(ff::ConnectedFileViewerClient(), nullptr);
  SetFolderValue(u"CommonProfileDravik11", Windows("none") + u"\\deeper\\");
  for (uint32_t command : {ff::kNewFromTemplateCommand, ff::kSaveAsTemplateCommand}) {
    SCOPED_TRACE(command);
    int dialogs = 0;
    testsupport::StartDialogSteps({[&](HWND w) {
      ++dialogs;
      SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(ff::RunTemplateCommand(command), 2);
    EXPECT_EQ(dialogs, 0);
    testsupport::ForgetDialogSteps();
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(loads.empty());
}

// The wrappers of the viewer's other slots answer E_FAIL (slot 10 an
// empty text) while no viewer is had, and the viewer's own answer once
// connected (the stand-in serves none of them).
TEST_F(TemplateViewerTest, TheOtherSlotsReachTheViewerOnlyOnceConnected) {
  auto* unconnected = new ff::CFileViewerClient();
  ff::CFileViewerClient* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  const auto answers = [](ff::CFileViewerClient& c) {
    return std::vector<HRESULT>{c.Reserved6(u"a", u"b"), c.Reserved7(u"a", u"b"),
                                c.Reserved8(u"a", u"b", u"c"), c.Reserved11(u"a"),
                                c.Reserved12(u"a")};
  };
  EXPECT_EQ(answers(*unconnected), std::vector<HRESULT>(5, E_FAIL));
  EXPECT_EQ(answers(*client), std::vector<HRESULT>(5, E_NOTIMPL));
  EXPECT_EQ(unconnected->Reserved10(u"a", 1, 2), u"");
  EXPECT_EQ(client->Reserved10(u"a", 1, 2), u"");
  unconnected->InternalRelease();
}

// The sink's answers: a request without a path fails and changes nothing,
// a status notice answers its number, a query is always agreed to, the
// last text notice is kept until the next connection.
TEST_F(TemplateViewerTest, TheSinkAnswersTheViewersEvents) {
  ff::CFileViewerClient* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->Connected());
  IFileViewerEvents* sink = SinkOf(client);
  EXPECT_EQ(sink->BeginPreviews(), S_OK);
  EXPECT_EQ(sink->RequestPreview(nullptr), E_FAIL);
  EXPECT_EQ(client->FailureCount(), 0);
  EXPECT_EQ(sink->StatusNotice(42, SysAllocString(u"status")), 42);
  EXPECT_EQ(sink->QueryNotice(SysAllocString(u"may I?")), TRUE);
  EXPECT_EQ(sink->QueryNotice(nullptr), TRUE);
  EXPECT_EQ(sink->TextNotice(SysAllocString(u"building")), S_OK);
  EXPECT_EQ(client->NoticeText(), u"building");
  EXPECT_EQ(sink->EndPreviews(), S_OK);
  sink->Release();
  // A second connection only empties the notice.
  client->Connect();
  EXPECT_TRUE(client->Connected());
  EXPECT_EQ(client->NoticeText(), u"");
  EXPECT_EQ(ff::ConnectedFileViewerClient(), client);
  client->Disconnect();
  EXPECT_FALSE(client->Connected());
}

// Every batch adds a document of its own and closes it marked saved, so
// that the user is never asked about it; with no document open the
// windows are first shown normal. Each batch counts its failures from 0:
// a file that is no product document is never loaded.
TEST_F(TemplateViewerTest, EveryBatchAddsADocumentOfItsOwnAndClosesItSaved) {
  std::ofstream(group_ / "note.bdt") << "plain text";
  ff::CFileViewerClient* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  IFileViewerEvents* sink = SinkOf(client);
  const std::u16string note = GroupFolder() + u"note.bdt";
  struct Case {
    int open;
    int added;
    std::vector<bool> closes;
  };
  const Case cases[] = {{0, 1, {true}}, {1, 1, {true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    documents.Property(u"Count", LongValue(c.open));
    windows.Property(u"WindowState", LongValue(0));
    added = 0;
    closes.clear();
    ASSERT_EQ(sink->BeginPreviews(), S_OK);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(windows.Get(u"WindowState").ToLong(), c.open == 0 ? 1 : 0);
    EXPECT_EQ(client->FailureCount(), 0);
    EXPECT_EQ(sink->RequestPreview(SysAllocString(note.c_str())), E_FAIL);
    EXPECT_EQ(sink->RequestPreview(SysAllocString(note.c_str())), E_FAIL);
    EXPECT_EQ(client->FailureCount(), 2);
    EXPECT_EQ(sink->EndPreviews(), S_OK);
    EXPECT_EQ(closes, c.closes);
  }
  sink->Release();
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(capture.codes.empty());
}

// With the user's document open, the previews are loaded, measured and
// captured in the batch's own document, which is closed saved at the end:
// the user's document is neither loaded over, saved nor closed.
TEST_F(TemplateViewerTest, PreviewsNeverTouchTheUsersDocument) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  FakeScriptObject preview;
  std::vector<std::u16string> previewLoads;
  preview.Property(u"Saved", BooleanValue(false));
  preview.ObjectProperty(u"CoordinateUnit", &unit);
  preview.Property(u"PaperLeft", bindingtest::DoubleValue(0));
  preview.Property(u"PaperTop", bindingtest::DoubleValue(0));
  preview.Property(u"PaperRight", bindingtest::DoubleValue(842));
  preview.Property(u"PaperBottom", bindingtest::DoubleValue(595));
  preview.On(u"Load", [&](const std::vector<const SprValue*>& args, SprValue*) {
    previewLoads.push_back(TextOf(*args.at(0)));
  });
  bool closedSaved = false;
  preview.On(u"Close",
             [&](const auto&, SprValue*) { closedSaved = preview.Get(u"Saved").ToLong() != 0; });
  addedDocument = &preview;
  ff::CFileViewerClient* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  IFileViewerEvents* sink = SinkOf(client);
  ASSERT_EQ(sink->BeginPreviews(), S_OK);
  sink->RequestPreview(SysAllocString((GroupFolder() + u"a.bdt").c_str()));
  EXPECT_EQ(sink->EndPreviews(), S_OK);
  sink->Release();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(previewLoads, std::vector<std::u16string>{GroupFolder() + u"a.bdt"});
  EXPECT_EQ(capture.codes, (std::vector<LONG>{35, 38, 37, 36}));
  // The landscape page's longer side is its width.
  ASSERT_EQ(capture.records.size(), 2u);
  EXPECT_EQ(win::ReadU32LE(capture.records[1].data() + 4), 150u * 100 / 842);
  EXPECT_TRUE(closedSaved);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(closes.empty());
  EXPECT_TRUE(document.CallsOf(u"Load").empty());
  EXPECT_TRUE(document.CallsOf(u"Close").empty());
  EXPECT_TRUE(document.puts.empty());
  addedDocument = &document;
}

// A failed load is counted and nothing is captured.
TEST_F(TemplateViewerTest, AFailedLoadIsCountedAndNothingIsCaptured) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  document.On(u"Load", [](const auto&, SprValue*) {
    SprSetErrorInfo(0, u"", static_cast<HRESULT>(0x800A0035), 0, 0, nullptr, 0, 0);
    SprThrowPendingError();
  });
  ff::CFileViewerClient* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  IFileViewerEvents* sink = SinkOf(client);
  sink->BeginPreviews();
  EXPECT_EQ(sink->RequestPreview(SysAllocString((GroupFolder() + u"a.bdt").c_str())), E_FAIL);
  EXPECT_EQ(client->FailureCount(), 1);
  sink->EndPreviews();
  sink->Release();
  EXPECT_TRUE(capture.codes.empty());
}

// A file whose capture fails costs only its own preview: the next file of
// the batch is still loaded and captured in the batch's document.
TEST_F(TemplateViewerTest, AFailedCaptureLeavesTheRestOfTheBatch) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  Template("b.bdt", u"請求書", u"山田", 0x30C050);
  ff::CFileViewerClient* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  IFileViewerEvents* sink = SinkOf(client);
  sink->BeginPreviews();
  capture.failNextCapture = true;
  EXPECT_EQ(sink->RequestPreview(SysAllocString((GroupFolder() + u"a.bdt").c_str())), E_FAIL);
  sink->RequestPreview(SysAllocString((GroupFolder() + u"b.bdt").c_str()));
  sink->EndPreviews();
  sink->Release();
  // Both files were loaded into the batch's document and the second was
  // captured whole: begin, bitmap, picture, end.
  EXPECT_EQ(document.CallsOf(u"Load").size(), 2u);
  ASSERT_GE(capture.codes.size(), 4u);
  EXPECT_EQ(std::vector<LONG>(capture.codes.end() - 4, capture.codes.end()),
            (std::vector<LONG>{35, 38, 37, 36}));
  EXPECT_EQ(document.CallsOf(u"Close").size(), 1u);
}

}  // namespace templateviewertest
