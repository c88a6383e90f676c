// The file viewer client: connecting to the stand-in viewer, its answers to
// the viewer's events, the document it adds while none is open, the
// failures it counts, and the scale of the GIF picture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TemplateViewerTestSupport.h"
#include "com/ConnectionPoint.h"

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

// Without the viewer registered no client is had, and the open command
// ends cancelled once a group is chosen.
TEST_F(TemplateViewerTest, WithoutTheViewerNoClientIsMadeAndTheCommandEndsCancelled) {
  viewerClass_.reset();
  EXPECT_EQ(ff::ConnectedFileViewerClient(), nullptr);
  StoreGroupList();
  testsupport::StartDialogSteps({[](HWND) {
    dialogkeys::Key(VK_END);
    dialogkeys::Key(VK_RETURN);
  }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kNewFromTemplateCommand), 2);
  EXPECT_TRUE(loads.empty());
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

// With no document open the batch adds one and closes it marked saved,
// so that the user is never asked about it; with one open nothing is
// added. Each batch counts its failures from 0: a file that is no product
// document is never loaded.
TEST_F(TemplateViewerTest, ABatchWithoutADocumentAddsOneAndClosesItSaved) {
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
  const Case cases[] = {{0, 1, {true}}, {1, 0, {}}};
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

}  // namespace templateviewertest
