// The image vectorising command against the stand-in of the maker's image
// filter library: the selected picture comes from the edit setup as a
// bitmap of the graphics library, dialog 358 is played by the dialog
// responder through the library's entries, and the outlines go back to the
// edit setup as the record the component reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "ImageVectorizeDialog.h"
#include "MessageLibrary.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "bwgci/GciDraw.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"
#include "win/PointerHandles.h"
#include "zadaruzi/Zadaruzi.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using frametest::AnswerLong;

constexpr uint32_t kLibraryMissing = 0x02020BC1;
constexpr uint32_t kNoPicture = 0x020209BD;
constexpr COLORREF kBackground = 0x00204060;

class BackgroundAccess : public coretest::CopyingDocumentAccess {
 public:
  HRESULT ExecuteByCode(LONG code, void*, void* second) override {
    if (code == 43 && second) *static_cast<COLORREF*>(second) = kBackground;
    return 1;
  }
};

struct Point {
  int32_t x, y;
  bool operator==(const Point&) const = default;
};

// What PutFigOnSelectFig was handed: the record's three words and the
// points of its first outline node.
struct PutRecord {
  uint32_t vectors = 0;
  int32_t composite = -1;
  int32_t keep = -1;
  std::vector<Point> points;
};

std::vector<uint8_t> BlockBytes(DWORD handle) {
  auto block = static_cast<HGLOBAL>(BwPointerFromHandle(handle));
  if (!block) return {};
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

class ImageVectorizeCommand : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    guard.AtEnd([] { BwSetDialogResponder(nullptr); });
    guard.AtEnd([this] {
      if (held) FreeLibrary(held);
      // A picture the command did not take is freed here.
      if (pictureHandle && BwPointerFromHandle(pictureHandle)) {
        BwUnregisterPointer(pictureHandle);
        GciFreeBitmap(picture);
      }
    });
    const core::MessageRecord records[] = {
        {kLibraryMissing, 4, u"Error", u"no filter library", 0xBC1, 11, u"", 0},
        {kNoPicture, 4, u"Error", u"no picture", 0x9BD, 12, u"", 0},
    };
    core::InstallMessageRecords(records);
    core::DocumentAccessReference() = &background;
    document = &OpenDocument();
    editSetup = &Object();
    document->ObjectProperty(u"EditSetup", editSetup);
    editSetup->On(u"GetSelectImageFig", [this](const auto&, SprValue* result) {
      AnswerLong(result, static_cast<int32_t>(pictureHandle));
    });
    editSetup->On(u"PutFigOnSelectFig", [this](const std::vector<const SprValue*>& args,
                                               SprValue*) {
      PutRecord put;
      const std::vector<uint8_t> record = BlockBytes(static_cast<DWORD>(SprToInteger(args.at(0))));
      if (record.size() >= 12) {
        std::memcpy(&put.vectors, record.data(), 4);
        std::memcpy(&put.composite, record.data() + 4, 4);
        std::memcpy(&put.keep, record.data() + 8, 4);
      }
      const std::vector<uint8_t> node = BlockBytes(put.vectors);
      uint32_t count = 0;
      if (node.size() >= 24) std::memcpy(&count, node.data() + 20, 4);
      for (uint32_t i = 0; i < count && 24 + 8 * (i + 1) <= node.size(); ++i) {
        Point p{};
        std::memcpy(&p, node.data() + 24 + 8 * i, 8);
        put.points.push_back(p);
      }
      puts.push_back(put);
    });
    OfferLibrary("byname");
  }
  void TearDown() override {
    guard.Release();
    FrameTest::TearDown();
  }

  static void OfferLibrary(const char* folder) {
    if (folder) {
      setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/" + folder).c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  }
  void HoldLibrary() {
    held = LoadLibraryW(u"ZADARUZI.DLL");
    ASSERT_NE(held, nullptr);
  }
  int32_t LiveResults() {
    return reinterpret_cast<zadaruzi::LiveResultsEntry>(
        GetProcAddress(held, zadaruzi::kLiveResultsName))();
  }
  static bool Loaded() { return GetModuleHandleW(u"ZADARUZI.DLL") != nullptr; }

  // A white 8 x 6 picture, with a black block from (1, 1) to (3, 2)
  // (top-down) when darkened, selected as the image figure.
  void SelectPicture(bool darkened) {
    GciBitmapDescription description{8, 6, 24, 0xFFFFFF, nullptr, 0};
    picture = GciCreateBitmap(nullptr, &description);
    ASSERT_NE(picture, nullptr);
    auto* rows = static_cast<uint8_t*>(description.bits);
    for (int y = 1; darkened && y <= 2; ++y) {
      for (int x = 1; x <= 3; ++x) std::memset(rows + description.stride * y + 3 * x, 0, 3);
    }
    pictureHandle = BwRegisterPointer(picture);
  }

  // The dialog as the user leaves it: the pipeline run through the
  // library's entries, then OK or Cancel with the two switches.
  void DialogAnswers(INT_PTR answer, int32_t composite, int32_t keep) {
    BwSetDialogResponder([=, this](CDialog& dialog) -> INT_PTR {
      auto* vectorize = dynamic_cast<core::CImageVectorizeDialog*>(&dialog);
      if (!vectorize || !vectorize->library) return IDCANCEL;
      shownBackground = vectorize->background;
      const zadaruzi::VectorizeEntries& library = *vectorize->library;
      EXPECT_EQ(library.lineSegmentation(vectorize, vectorize->Image(), &vectorize->segments), 0);
      EXPECT_EQ(library.vectorize(vectorize, vectorize->segments, 1.0, &vectorize->vectors), 0);
      vectorize->composite = composite;
      vectorize->keepOriginal = keep;
      return answer;
    });
  }

  testsupport::ProcessStateGuard guard;
  BackgroundAccess background;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* editSetup = nullptr;
  HMODULE held = nullptr;
  HGCI picture = nullptr;
  DWORD pictureHandle = 0;
  COLORREF shownBackground = 0;
  std::vector<PutRecord> puts;
};

TEST_F(ImageVectorizeCommand, TheOutlinesOfTheTopDownPictureArePutOnTheSelectedFigure) {
  HoldLibrary();
  SelectPicture(true);
  DialogAnswers(IDOK, 1, 0);
  EXPECT_EQ(core::RunCommand(3010), 1);
  EXPECT_EQ(shownBackground, kBackground);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_NE(puts[0].vectors, 0u);
  EXPECT_EQ(puts[0].composite, 1);
  EXPECT_EQ(puts[0].keep, 0);
  // The block's rows as seen from the top: the picture was turned
  // top-down before the dialog had it.
  EXPECT_EQ(puts[0].points, (std::vector<Point>{{1, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}}));
  // The vectors and segments went back to the library, the picture was
  // released and the library let go.
  EXPECT_EQ(LiveResults(), 0);
  EXPECT_EQ(BwPointerFromHandle(pictureHandle), nullptr);
  FreeLibrary(held);
  held = nullptr;
  EXPECT_FALSE(Loaded());
}

TEST_F(ImageVectorizeCommand, OkWithoutVectorsPutsNothingAndAnswersOne) {
  HoldLibrary();
  SelectPicture(false);
  DialogAnswers(IDOK, 1, 1);
  EXPECT_EQ(core::RunCommand(3010), 1);
  EXPECT_TRUE(puts.empty());
  EXPECT_EQ(LiveResults(), 0);
}

TEST_F(ImageVectorizeCommand, CancelPutsNothingAnswersTwoAndFreesTheResults) {
  HoldLibrary();
  SelectPicture(true);
  DialogAnswers(IDCANCEL, 0, 0);
  EXPECT_EQ(core::RunCommand(3010), 2);
  EXPECT_TRUE(puts.empty());
  EXPECT_EQ(LiveResults(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageVectorizeCommand, ALibraryWithoutAllFourteenEntriesIsReportedAndUnloaded) {
  SelectPicture(true);
  bool shown = false;
  BwSetDialogResponder([&shown](CDialog&) -> INT_PTR {
    shown = true;
    return IDOK;
  });
  // The copy lacking "IFLT_SetOutBorderColor", then no library at all.
  for (const char* folder : {"byname-lacking", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(folder ? folder : "none");
    OfferLibrary(folder);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(3010), 2);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no filter library"});
    EXPECT_FALSE(Loaded());
  }
  EXPECT_FALSE(shown);
  EXPECT_TRUE(puts.empty());
}

TEST_F(ImageVectorizeCommand, NoImageFigureIsReportedAsNoPicture) {
  bool shown = false;
  BwSetDialogResponder([&shown](CDialog&) -> INT_PTR {
    shown = true;
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(3010), 2);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no picture"});
  EXPECT_FALSE(shown);
  EXPECT_FALSE(Loaded());
}

}  // namespace
