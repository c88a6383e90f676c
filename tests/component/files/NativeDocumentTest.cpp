// The native document file written and read through the file's own doors:
// a document with its view saved into a compound file (listed by Debian's
// olefile, an independent reader), loaded into a new document and saved
// again, byte for byte the same while the storage clock is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MacroEngines.h"
#include "PaneProbe.h"
#include "RouteEventSink.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaFigures.h"
#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "files/DocStreams.h"
#include "files/DocumentFileContext.h"
#include "files/DocumentFileState.h"
#include "files/DocumentInfoStreams.h"
#include "files/DravDocFile.h"
#include "files/DravDocMacrosSite.h"
#include "files/FigureEditRecord.h"
#include "files/NativeDocument.h"
#include "files/PageTransfer.h"
#include "files/PrintStyleElements.h"
#include "files/RecordBuffer.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/PageSetup.h"
#include "outside/EmbedServer.h"
#include "ruzare/Paper.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"
#include "shell/DravItemContainer.h"
#include "shell/MacrosSite.h"
#include "shell/OleItems.h"
#include "view/EditPane.h"
#include "view/EditPaneViewState.h"
#include "view/PagePlaneSettings.h"
#include "view/PaneSplitter.h"
#include "win/Paths.h"

namespace {

constexpr FILETIME kHeldTime{0x89ABCDEF, 0x01D9A000};

// What olefile sees: "<path> <size> <hex>" per stream, "<path>/" per
// storage.
constexpr char kOlefileLister[] = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in ole.listdir(streams=True, storages=True):
    name = "/".join(path)
    if ole.get_type(path) == olefile.STGTY_STREAM:
        data = ole.openstream(path).read()
        print("%s %d %s" % (name, len(data), data.hex()))
    else:
        print("%s/" % name)
)";

struct Listed {
  std::map<std::string, std::pair<size_t, std::string>> streams;
  std::vector<std::string> storages;
  bool HasStorage(const std::string& path) const {
    return std::find(storages.begin(), storages.end(), path) != storages.end();
  }
};

Listed ListWithOlefile(const std::string& path) {
  Listed listed;
  const testsupport::ProgramResult r =
      testsupport::RunProgram({"/usr/bin/python3", "-c", kOlefileLister, path});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::istringstream in(r.output);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '/') {
      listed.storages.push_back(line.substr(0, line.size() - 1));
      continue;
    }
    std::istringstream fields(line);
    std::string name, hex;
    size_t size = 0;
    fields >> name >> size >> hex;
    listed.streams[name] = {size, hex};
  }
  return listed;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> LineRecord(int32_t x, uint8_t plane, int32_t y = 0) {
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  shared::PutI32LE(r.data() + 24, x + 100);
  shared::PutI32LE(r.data() + 28, y);
  return r;
}

// A point of the page near its top-left corner, inside the work area of a
// new document (the page origin is -16384, -16384).
constexpr int32_t kOnPage = -16000;

struct AssistLineRecord {
  uint8_t bytes[112] = {};
  explicit AssistLineRecord(const char16_t* name) {
    for (int i = 0; name[i]; ++i) shared::PutU16LE(bytes + 2 * i, name[i]);
    shared::PutU16LE(bytes + 92, 1);
  }
};

struct ViewObjectRecord {
  uint8_t bytes[96] = {};
  explicit ViewObjectRecord(const char16_t* name) {
    shared::PutI32LE(bytes + 8, 400);
    shared::PutI32LE(bytes + 12, 300);
    shared::PutU16LE(bytes + 32, 1000);
    shared::PutU16LE(bytes + 34, 9);
    for (int i = 0; name[i]; ++i) shared::PutU16LE(bytes + 52 + 2 * i, name[i]);
  }
};

// A document file of our own making, element by element, as files of
// older generations and damaged files are laid out.
class FixtureFile {
 public:
  explicit FixtureFile(const std::string& path) {
    EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &root_), 0);
  }
  ~FixtureFile() { VdaOrd61(root_); }
  FixtureFile(const FixtureFile&) = delete;
  FixtureFile& operator=(const FixtureFile&) = delete;

  VdaHandle Root() const { return root_; }
  // A storage below parent, closed with the file.
  VdaHandle Storage(VdaHandle parent, std::u16string_view name) {
    VdaHandle h = kVdaNoHandle;
    OpenDocStorage(parent, name, kDocStorageCreate, &h);
    storages_.push_back(h);
    return h;
  }
  void Stream(VdaHandle parent, std::u16string_view name, const std::vector<uint8_t>& bytes) {
    Write(parent, name, [&](VdaHandle s) {
      uint32_t done = 0;
      VdaOrd80(s, bytes.data(), static_cast<uint32_t>(bytes.size()), kVdaTransferAtPosition, &done);
    });
  }
  template <class Writer>
  void Write(VdaHandle parent, std::u16string_view name, Writer write) {
    DocElement stream(DocElement::Kind::kStream);
    CreateDocStream(parent, name, stream.Out(), kDocStreamPlain);
    write(stream.get());
  }
  void Commit() {
    for (VdaHandle h : storages_) VdaOrd61(h);
    storages_.clear();
    EXPECT_EQ(VdaCommitFile(root_), 0);
  }

 private:
  VdaHandle root_ = kVdaNoHandle;
  std::vector<VdaHandle> storages_;
};

std::vector<uint8_t> PageCountBytes(uint32_t generation, size_t words = 4) {
  std::vector<uint8_t> bytes(4 * words, 0);
  const uint32_t values[] = {generation, 99, 8, 0};
  for (size_t i = 0; i < words; ++i) shared::PutU32BE(bytes.data() + 4 * i, values[i]);
  return bytes;
}

void PutUnitsBE(std::vector<uint8_t>& bytes, size_t at, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) shared::PutU16BE(bytes.data() + at + 2 * i, text[i]);
}

class NativeDocumentTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    BwSetStorageClock(&kHeldTime);
    doc()->SetActiveView(view);
    BwVdaProbe().Reset();
    handles_ = BwVdaOpenHandleCount();
  }
  void TearDown() override {
    EXPECT_EQ(BwVdaOpenHandleCount(), handles_) << "every handle closed";
    BwSetStorageClock(nullptr);
    BwVdaProbe().Reset();
    for (const std::string& path : paths_) std::filesystem::remove(path);
    ActiveViewTest::TearDown();
  }

  std::string NewPath(const std::string& name) {
    paths_.push_back(testsupport::TempRoot() + "/" + name + ".bdd");
    std::filesystem::remove(paths_.back());
    return paths_.back();
  }

  // Saves the document's whole page set; the save's result.
  int Save(CDravDoc* document, const std::string& path, int32_t fit = 0) {
    DocumentFileContext context(file_command::kSaveAs, document);
    context.options->fitToPaper = fit;
    EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file),
              0);
    shared::PageSetRecord set = document->GetPageSet();
    const int result = SaveNativeDocument(context, &set);
    if (result) {
      EXPECT_EQ(VdaCommitFile(context.file), 0);
    }
    VdaOrd61(context.file);
    lastFit_ = context.options->fitToPaper;
    return result;
  }

  // The load's result; an error it raises passes on, the file closed.
  int Load(CDravDoc* document, const std::string& path) {
    DocumentFileContext context(file_command::kLoad, document);
    EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    struct Closed {
      VdaHandle file;
      ~Closed() { VdaOrd61(file); }
    } closed{context.file};
    shared::PageSetRecord set = document->GetPageSet();
    return LoadNativeDocumentInto(context, &set);
  }
  // The error a load raises, 0 when it raises none.
  int32_t LoadRaised(CDravDoc* document, const std::string& path) {
    try {
      Load(document, path);
    } catch (const CSprException& e) {
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  }

  CDravDoc* doc() const { return doc_->get(); }

  // The document's member "DocumentMacros" read by name with args; the
  // run-time error it raised, or 0.
  static int32_t InvokeDocumentMacros(CDravDoc* document, std::vector<shared::ScriptValue> args,
                                      shared::OwnedScriptValue* result) {
    return InvokeMember(document, u"DocumentMacros", kSprInvokeGet, std::move(args), result);
  }
  // A member of the document called by name; the run-time error it raised,
  // or 0.
  static int32_t InvokeMember(CDravDoc* document, const char16_t* name, int flags,
                              std::vector<shared::ScriptValue> args,
                              shared::OwnedScriptValue* result) {
    const uint32_t first =
        SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
      *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = args[i];
    }
    shared::ArgFrame frame{};
    frame.first = first;
    frame.count = static_cast<uint16_t>(args.size());
    int32_t error = 0;
    try {
      document->m_xScript.InvokeMember(-1, name, flags, &frame, result);
    } catch (const CSprException& e) {
      SprClearErrorState();
      error = e.Number();
    }
    SprStackUnwind(&SprValueStack, first);
    return error;
  }
  // The macro engine object "DocumentMacros" answers without an argument,
  // with a reference for the caller; null when it answers none.
  static IUnknown* DocumentMacrosEngine(CDravDoc* document) {
    shared::OwnedScriptValue engine;
    EXPECT_EQ(InvokeDocumentMacros(document, {}, &engine), 0);
    return engine.GetInterface();
  }

  testsupport::InstalledMacroEngines engines_;
  std::vector<std::string> paths_;
  int handles_ = 0;
  int32_t lastFit_ = -1;
};

// What a command's transfer starts from: every part of the whole
// document, no page set and no range but up to page 108, planes A to N,
// and the last word 10.
TEST(DocumentTransferOptionsTest, ACommandsOptionsStartFromTheirInitialValues) {
  for (uint32_t command : {file_command::kLoad, file_command::kSaveAs}) {
    SCOPED_TRACE(command);
    const DocumentFileContext context(command, nullptr);
    const DocumentTransferOptions& o = *context.options;
    EXPECT_EQ(o.pageSet, nullptr);
    EXPECT_EQ(static_cast<int32_t>(o.partMask), -1);
    EXPECT_EQ(o.transferKind, 1);
    EXPECT_EQ(o.lastPage, 108);
    EXPECT_EQ(o.filePlaneMask, 0x3FFF);
    EXPECT_EQ(o.lastWord, 10);
    EXPECT_EQ(o.itemContainer, nullptr);
    EXPECT_EQ(o.loadedItems, nullptr);
    const int32_t zeros[] = {o.pageCount,   o.backgroundPageCount,  o.displayedPlanesChosen,
                             o.areaCode,    o.notice,               o.fitToPaper,
                             o.splitState,  o.redraw,               o.inputPage,
                             o.usedPageCount, o.usedBackgroundPageCount, o.offsetX,
                             o.offsetY,     o.inputPlaneMask,       o.firstPage,
                             o.figureEdit};
    for (size_t i = 0; i < std::size(zeros); ++i) EXPECT_EQ(zeros[i], 0) << "field " << i;
    EXPECT_EQ(context.file, kVdaNoHandle);
  }
}

TEST_F(NativeDocumentTest, ASavedDocumentHoldsTheElementsOfGenerationFour) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  doc()->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc(), true));
  const std::string path = NewPath("generation4");
  ASSERT_EQ(Save(doc(), path, 1), 1);
  EXPECT_EQ(lastFit_, 0) << "a fit word of 1 is kept as 0";
  const Listed listed = ListWithOlefile(path);
  ASSERT_EQ(listed.streams.count("PageCount"), 1u);
  EXPECT_EQ(listed.streams.at("PageCount").second, "00000004000000630000000800000000");
  EXPECT_EQ(listed.streams.count("VFK"), 1u) << "the figure data";
  const std::pair<const char*, size_t> sized[] = {
      {"DocumentInfo/ControlInfo", 880}, {"DocumentInfo/Page", 2140},
      {"DocumentInfo/PrintStyle", 1654}, {"DocumentInfo/AnimationInf", 30},
      {"FigureWindow/Split", 4 + 36},    {"FigureWindow/Pane", 4 + 200},
  };
  for (const auto& [name, size] : sized) {
    SCOPED_TRACE(name);
    ASSERT_EQ(listed.streams.count(name), 1u);
    EXPECT_EQ(listed.streams.at(name).first, size);
  }
  ASSERT_EQ(listed.streams.count("DocumentInfo/Slide"), 1u);
  EXPECT_GE(listed.streams.at("DocumentInfo/Slide").first, 24u) << "the slide record's head";
  EXPECT_TRUE(listed.HasStorage("DocumentMacro/Macros"));
  for (const char* absent : {"DocumentInfo/PrintStyle10", "DocumentInfo/AssistLine",
                             "DocumentInfo/ViewObjects", "DocumentMacro/BaseStorage0"}) {
    EXPECT_EQ(listed.streams.count(absent), 0u) << absent;
    EXPECT_FALSE(listed.HasStorage(absent)) << absent;
  }
}

// The elements go to the library through their descriptors: each stream
// is created by name (kind 67, a stream, option + 1 at byte 80: 1 for the
// tables "ControlInfo", "Page", "AssistLine" and "ViewObjects", 0 for the
// others) in the order the document's parts are written, the storages by
// name (kind 3, a storage) with the create mode; a load opens them by name
// with the open modes.
TEST_F(NativeDocumentTest, ElementsAreCreatedAndOpenedThroughTheirDescriptors) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  ASSERT_EQ(doc()->AddAssistLine(AssistLineRecord(u"guide").bytes, 0), 1);
  ASSERT_EQ(doc()->AddViewObject(ViewObjectRecord(u"corner").bytes), 1);
  const std::string path = NewPath("descriptors");
  BwVdaProbe().Reset();
  ASSERT_EQ(Save(doc(), path), 1);
  // Each call's arguments: parent, mode, kind, type, numbers, option word.
  const auto calls = [](const char* entry) {
    std::vector<std::vector<int64_t>> found;
    for (const win::StandInCall& call : BwVdaProbe().Calls()) {
      if (call.entry == entry) found.push_back(call.args);
    }
    return found;
  };
  // PageCount, ControlInfo, Page, PrintStyle, AssistLine, ViewObjects,
  // Slide, AnimationInf, Split, Pane.
  const std::vector<int64_t> options = {1, 2, 2, 1, 2, 2, 1, 1, 1, 1};
  std::vector<int64_t> created;
  for (const std::vector<int64_t>& args : calls("VdaOrd72")) {
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(args[1], 0x10001);
    EXPECT_EQ(args[2], 67);
    EXPECT_EQ(args[3], 2);
    created.push_back(args[6]);
  }
  EXPECT_EQ(created, options);
  const auto storages = calls("VdaOrd60");
  ASSERT_EQ(storages.size(), 2u) << "DocumentInfo and FigureWindow";
  for (const std::vector<int64_t>& args : storages) {
    EXPECT_EQ(args[1], 0x10002);
    EXPECT_EQ(args[2], 3);
    EXPECT_EQ(args[3], 1);
    EXPECT_EQ(args[6], 0);
  }

  BwVdaProbe().Reset();
  ASSERT_EQ(Load(doc(), path), 1);
  const auto opened = calls("VdaOrd72");
  EXPECT_GE(opened.size(), options.size());
  for (const std::vector<int64_t>& args : opened) {
    EXPECT_EQ(args[1], 0x10003);
    EXPECT_EQ(args[2], 3);
    EXPECT_EQ(args[3], 2);
    EXPECT_EQ(args[6], 0);
  }
  const auto openedStorages = calls("VdaOrd60");
  EXPECT_GE(openedStorages.size(), 2u);
  for (const std::vector<int64_t>& args : openedStorages) {
    EXPECT_EQ(args[1], 0x10003);
    EXPECT_EQ(args[2], 3);
    EXPECT_EQ(args[3], 1);
  }
}

TEST_F(NativeDocumentTest, TheLongPrintStyleIsWrittenOnlyWhenAShortReaderWouldLoseSomething) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  struct Case {
    const char* what;
    void (*change)(CDravDoc*);
    bool longElement;
  };
  const Case cases[] = {
      {"plain", [](CDravDoc*) {}, false},
      {"divided printing", [](CDravDoc* d) { d->GetPageSetup()->m_values.dividedPrinting = 1; },
       true},
      {"template", [](CDravDoc* d) { d->GetFile()->State().xbwSaveTemplate = 1; }, true},
      {"large paper",
       [](CDravDoc* d) {
         d->GetPageSetup()->m_values.paper.paperSize = 0;
         d->GetPageSetup()->m_values.paper.width = 48400;  // 1210 mm
       },
       true},
      // The document keeps its work-area margins within 0 to 48000: the
      // largest is saved in the short element, a larger one is refused by
      // the member, so no document holds a margin that needs the long one.
      {"margin of 48000",
       [](CDravDoc* d) {
         EXPECT_EQ(d->SetWorkSpaceLengths(FDMRECT{0, 48000, 0, 0}), 1);
       },
       false},
      {"margin above 48000",
       [](CDravDoc* d) {
         EXPECT_EQ(d->SetWorkSpaceLengths(FDMRECT{0, 48001, 0, 0}), 0);
         FDMRECT kept{};
         d->GetWorkSpaceLengths(&kept);
         EXPECT_LE(kept.top, 48000);
       },
       false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewTestDocument document(*container);
    c.change(document.get());
    const std::string path = NewPath("style" + std::to_string(n++));
    ASSERT_EQ(Save(document.get(), path), 1);
    const Listed listed = ListWithOlefile(path);
    EXPECT_EQ(listed.streams.count("DocumentInfo/PrintStyle10"), c.longElement ? 1u : 0u);
    if (c.longElement) {
      EXPECT_EQ(listed.streams.at("DocumentInfo/PrintStyle10").first, 1954u);
    }
    EXPECT_EQ(listed.streams.at("DocumentInfo/PrintStyle").first, 1654u);
  }
}

// Divided printing travels in the long print style: its sheets and
// margins come back as saved, and a sheets-across byte of 0 in the file
// gives one sheet each way and margins of 1000.
TEST_F(NativeDocumentTest, TheDividedPrintingOfTheLongPrintStyleReadsBackOrResetsOnZeroSheets) {
  CPageSetup::Values& saved = doc()->GetPageSetup()->m_values;
  saved.dividedPrinting = 1;
  saved.sheetsAcross = 3;
  saved.sheetsDown = 2;
  saved.dividedTopMargin = 500;
  saved.dividedBottomMargin = 600;
  saved.dividedLeftMargin = 700;
  saved.dividedRightMargin = 800;
  struct Case {
    uint8_t across;  // the byte the file holds
    uint8_t sheetsAcross, sheetsDown;
    int32_t margins[4];
  };
  const Case cases[] = {{3, 3, 2, {500, 600, 700, 800}},
                        {0, 1, 1, {1000, 1000, 1000, 1000}},
                        {0x80, 1, 1, {1000, 1000, 1000, 1000}}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across);
    const std::string path = NewPath("divided" + std::to_string(n++));
    ASSERT_EQ(Save(doc(), path), 1);
    {
      VdaHandle file = kVdaNoHandle;
      ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileChange, &file), 0);
      DocElement info(DocElement::Kind::kStorage);
      OpenDocStorage(file, u"DocumentInfo", kDocStorageOpen, info.Out());
      DocElement style(DocElement::Kind::kStream);
      OpenDocStream(info.get(), u"PrintStyle10", style.Out());
      uint32_t done = 0;
      EXPECT_EQ(VdaOrd76(style.get(), 1930, kVdaSeekFromStart, nullptr), 0);
      EXPECT_EQ(VdaOrd80(style.get(), &c.across, 1, kVdaTransferAtPosition, &done), 0);
      style.Close();
      info.Close();
      EXPECT_EQ(VdaCommitFile(file), 0);
      VdaOrd61(file);
    }
    ViewTestDocument second(*container);
    CDravView* secondView = second.Activate();
    ASSERT_NE(secondView, nullptr);
    second->SetActiveView(secondView);
    ASSERT_EQ(Load(second.get(), path), 1);
    const CPageSetup::Values& read = second->GetPageSetup()->m_values;
    EXPECT_EQ(read.dividedPrinting, 1);
    EXPECT_EQ(read.sheetsAcross, c.sheetsAcross);
    EXPECT_EQ(read.sheetsDown, c.sheetsDown);
    const int32_t margins[] = {read.dividedTopMargin, read.dividedBottomMargin,
                               read.dividedLeftMargin, read.dividedRightMargin};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(margins[i], c.margins[i]) << i;
  }
}

TEST_F(NativeDocumentTest, SaveLoadSaveGivesTheSameBytes) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(500, 3).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(1, LineRecord(-40, 2).data()), 1);
  ASSERT_TRUE(doc()->SetPlaneName(1, u"外形"));
  ASSERT_TRUE(doc()->SetPlaneName(14, u"Notes"));
  ASSERT_EQ(doc()->SetWorkSpaceLengths(FDMRECT{100, 200, 300, 400}), 1);
  ASSERT_EQ(doc()->AddAssistLine(AssistLineRecord(u"guide").bytes, 0), 1);
  ASSERT_EQ(doc()->AddViewObject(ViewObjectRecord(u"corner").bytes), 1);
  doc()->GetPageSetup()->m_values.topMargin = 2500;
  doc()->GetPageSetup()->SetOrnamentText(1, u"Plan");
  // A macro added as a macro program adds one: through the engine the
  // document's "DocumentMacros" answers.
  IUnknown* macros = DocumentMacrosEngine(doc());
  ASSERT_NE(macros, nullptr);
  testsupport::AddMacro(macros, u"Hello", u"Beep");
  macros->Release();
  CPaneSplitter* first = view->SplitPane(focusPane);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(view->SplitPane(first->GetSecondPane()), nullptr);
  ASSERT_EQ(view->GetPaneCount(), 3);
  RECT client{};
  view->GetClientRect(&client);
  view->RecalcPaneLayout(0, client.right, client.bottom);

  const std::string firstPath = NewPath("first");
  ASSERT_EQ(Save(doc(), firstPath), 1);

  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  ASSERT_EQ(Load(second.get(), firstPath), 1);
  EXPECT_EQ(secondView->GetPaneCount(), 3);
  std::u16string name;
  second->GetPlaneName(1, &name);
  EXPECT_EQ(name, u"外形");
  FDMRECT margins{};
  second->GetWorkSpaceLengths(&margins);
  EXPECT_EQ(margins.right, 300);
  EXPECT_EQ(second->GetAssistLineCount(), 1u);
  EXPECT_EQ(second->GetViewObjectCount(), 1u);
  EXPECT_EQ(second->GetPageSetup()->m_values.topMargin, 2500);
  EXPECT_EQ(second->GetPageSetup()->GetOrnamentText(1), u"Plan");
  IUnknown* loadedMacros = DocumentMacrosEngine(second.get());
  ASSERT_NE(loadedMacros, nullptr);
  EXPECT_EQ(testsupport::MacroCount(loadedMacros), 1);
  EXPECT_EQ(testsupport::MacroScript(loadedMacros, testsupport::VariantOfText(u"Hello")), u"Beep");
  loadedMacros->Release();
  EXPECT_EQ(second->PageSetHasFigures(second->GetPageSet()), 1);

  const std::string secondPath = NewPath("second");
  ASSERT_EQ(Save(second.get(), secondPath), 1);
  if (FileBytes(firstPath) != FileBytes(secondPath)) {
    ADD_FAILURE() << "the second save differs";
    const Listed a = ListWithOlefile(firstPath);
    const Listed b = ListWithOlefile(secondPath);
    EXPECT_EQ(a.storages, b.storages);
    for (const auto& [name, stream] : a.streams) {
      EXPECT_TRUE(b.streams.count(name) && b.streams.at(name) == stream)
          << name << " differs: " << stream.second << " / "
          << (b.streams.count(name) ? b.streams.at(name).second : "");
    }
    EXPECT_EQ(a.streams.size(), b.streams.size());
  }
}

TEST_F(NativeDocumentTest, AFileWithoutMacrosGivesANewEngineParentedToTheDocument) {
  const std::string path = NewPath("nomacros");
  ASSERT_EQ(Save(doc(), path), 1);  // no macro holder: no "DocumentMacro"
  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  // Any run-time object stands for the host's global "Document"; it is
  // taken back when the test ends.
  struct NamedDocument {
    CMacrosSite* object = new CMacrosSite(1);
    NamedDocument() { SprRegisterGlobalObject(u"Document", object->GetEngine()); }
    ~NamedDocument() {
      SprRevokeGlobalObject(u"Document");
      object->InternalRelease();
    }
  } named;
  ASSERT_EQ(Load(second.get(), path), 1);
  IUnknown* engine = DocumentMacrosEngine(second.get());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(testsupport::MacroCount(engine), 0);
  VARIANT parent;
  ASSERT_EQ(testsupport::CallMember(engine, u"Parent", DISPATCH_PROPERTYGET, {}, &parent), S_OK);
  ASSERT_TRUE(parent.vt == VT_DISPATCH || parent.vt == VT_UNKNOWN) << parent.vt;
  IUnknown* parentObject = nullptr;
  IUnknown* documentObject = nullptr;
  ASSERT_EQ(parent.punkVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&parentObject)),
            S_OK);
  ASSERT_EQ(named.object->GetEngine()->QueryInterface(IID_IUnknown,
                                                      reinterpret_cast<void**>(&documentObject)),
            S_OK);
  EXPECT_EQ(parentObject, documentObject) << "the engine's \"Parent\" is \"Document\"";
  parentObject->Release();
  documentObject->Release();
  VariantClear(&parent);
  engine->Release();
}

// The animated-GIF settings travel in a 30-byte stream (five words, three
// longs, four zero words) that only a whole-document save writes; a load
// of any kind asking for them reads them.
TEST_F(NativeDocumentTest, AnimationSettingsAreWrittenByWholeSavesAndReadByAnyLoad) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  const auto value = [](int32_t n) {
    shared::ScriptValue v;
    v.SetLong(n);
    return v;
  };
  struct Setting {
    const char16_t* name;
    int32_t value;
    bool truth;
  };
  const Setting settings[] = {
      {u"AGifStartPage", 2, false},  {u"AGifEndPage", 3, false},    {u"AGifWidth", 320, false},
      {u"AGifHeight", 240, false},   {u"AGifDelay", 50, false},     {u"AGifMinimumRect", 1, true},
      {u"AGifTransparent", 0, true}, {u"AGifRatio", 1, true}};
  for (const Setting& setting : settings) {
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(InvokeMember(doc(), setting.name, kSprInvokePut, {value(setting.value)}, &ignored),
              0);
  }
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string whole = NewPath("gif-whole");
  ASSERT_EQ(Save(doc(), whole), 1);
  const Listed listed = ListWithOlefile(whole);
  ASSERT_EQ(listed.streams.count("DocumentInfo/AnimationInf"), 1u);
  EXPECT_EQ(listed.streams.at("DocumentInfo/AnimationInf").second,
            "0002" "0003" "0140" "00f0" "0032" "00000001" "00000000" "00000001" "0000000000000000");

  const std::string pages = NewPath("gif-pages");
  {
    DocumentFileContext context(file_command::kSavePage, doc());
    DocumentTransferOptions& o = *context.options;
    o.transferKind = transfer_kind::kPages;
    o.firstPage = o.lastPage = o.inputPage = 9;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(pages).c_str(), kVdaFileCreate, &context.file),
              0);
    shared::PageSetRecord set = doc()->GetPageSet();
    EXPECT_EQ(SaveNativeDocument(context, &set), 1);
    EXPECT_EQ(VdaCommitFile(context.file), 0);
    VdaOrd61(context.file);
  }
  const Listed paged = ListWithOlefile(pages);
  EXPECT_EQ(paged.streams.count("DocumentInfo/ControlInfo"), 1u);
  EXPECT_EQ(paged.streams.count("DocumentInfo/AnimationInf"), 0u);

  ViewTestDocument second(*container);
  DocumentFileContext context(file_command::kLoadFormat, second.get());
  context.options->transferKind = transfer_kind::kFormatsOnly;
  context.options->partMask = transfer_parts::kAnimationSettings;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(whole).c_str(), kVdaFileRead, &context.file), 0);
  shared::PageSetRecord set = second->GetPageSet();
  EXPECT_EQ(LoadNativeDocumentInto(context, &set), 1);
  VdaOrd61(context.file);
  for (const Setting& setting : settings) {
    shared::OwnedScriptValue read;
    ASSERT_EQ(InvokeMember(second.get(), setting.name, kSprInvokeGet, {}, &read), 0);
    if (setting.truth) {
      EXPECT_EQ(read.ToBoolean(), setting.value != 0);
    } else {
      EXPECT_EQ(read.ToLong(), setting.value);
    }
  }
}

// A document without an active view saves and loads up to its window
// layout and stops there with success: the window storage is made but
// holds no layout, the macros are neither written nor read, and a
// figure-edit record too short to read is never looked at.
TEST_F(NativeDocumentTest, WithoutAnActiveViewSaveAndLoadStopAtTheWindowLayout) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  ViewTestDocument viewless(*container);
  ASSERT_EQ(viewless->GetActiveView(), nullptr);
  IUnknown* macros = DocumentMacrosEngine(viewless.get());
  ASSERT_NE(macros, nullptr);
  testsupport::AddMacro(macros, u"M", u"Beep");
  macros->Release();
  const std::string saved = NewPath("viewless");
  ASSERT_EQ(Save(viewless.get(), saved), 1);
  const Listed listed = ListWithOlefile(saved);
  EXPECT_TRUE(listed.HasStorage("FigureWindow"));
  EXPECT_EQ(listed.streams.count("FigureWindow/Pane"), 0u);
  EXPECT_FALSE(listed.HasStorage("DocumentMacro"));

  // A whole file with macros, window layout and a figure-edit record of
  // 100 bytes, which a load with a view refuses.
  IUnknown* own = DocumentMacrosEngine(doc());
  ASSERT_NE(own, nullptr);
  testsupport::AddMacro(own, u"N", u"Beep");
  own->Release();
  const std::string whole = NewPath("with-view");
  ASSERT_EQ(Save(doc(), whole), 1);
  {
    VdaHandle file = kVdaNoHandle;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(whole).c_str(), kVdaFileChange, &file), 0);
    DocElement edit(DocElement::Kind::kStream);
    CreateDocStream(file, u"EditInfo", edit.Out(), kDocStreamPlain);
    CRecordBuffer b;
    b.Reserve(100);
    for (int i = 0; i < 25; ++i) b.PutU32(0);
    b.WriteTo(edit.get());
    edit.Close();
    EXPECT_EQ(VdaCommitFile(file), 0);
    VdaOrd61(file);
  }
  for (const bool withView : {true, false}) {
    SCOPED_TRACE(withView);
    ViewTestDocument reader(*container);
    if (withView) {
      CDravView* readerView = reader.Activate();
      ASSERT_NE(readerView, nullptr);
      reader->SetActiveView(readerView);
    }
    DocumentFileContext context(file_command::kLoad, reader.get());
    context.options->figureEdit = 1;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(whole).c_str(), kVdaFileRead, &context.file),
              0);
    shared::PageSetRecord set = reader->GetPageSet();
    EXPECT_EQ(LoadNativeDocumentInto(context, &set), withView ? 0 : 1);
    VdaOrd61(context.file);
    if (!withView) EXPECT_EQ(reader->GetMacroHolder(), nullptr) << "no macros read";
  }
}

// Generation 3 keeps "PageCount" in "DocumentInfo", the views in
// "ViewInfo" and the layout in "FigWindow" with "SplitMng"; without
// "FigureData" only the settings are read.
TEST_F(NativeDocumentTest, AThirdGenerationFileLoadsItsSettingsThroughTheOlderNames) {
  ASSERT_TRUE(doc()->SetPlaneName(2, u"Walls"));
  ASSERT_EQ(doc()->AddViewObject(ViewObjectRecord(u"old view").bytes), 1);
  ASSERT_NE(view->SplitPane(focusPane), nullptr);
  const std::string path = NewPath("generation3");
  {
    FixtureFile file(path);
    const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
    file.Stream(info, u"PageCount", PageCountBytes(3));
    file.Write(info, u"ControlInfo", [&](VdaHandle s) { WriteControlInfo(*doc(), s); });
    file.Write(info, u"ViewInfo", [&](VdaHandle s) { WriteViewObjects(*doc(), s); });
    DocumentTransferOptions whole;
    file.Write(info, u"Page", [&](VdaHandle s) { WritePageStream(*doc(), whole, s); });
    const VdaHandle window = file.Storage(file.Root(), u"FigWindow");
    file.Write(window, u"SplitMng", [&](VdaHandle s) { view->WriteSplitElement(s, false); });
    file.Write(window, u"Pane", [&](VdaHandle s) {
      CRecordBuffer count;
      count.Reserve(4);
      count.PutU32(2);
      count.WriteTo(s);
      for (POSITION p = view->GetFirstPanePosition(); p;) {
        view->GetNextPane(p)->WriteViewState(ViewStateSaveOptions{}, s);
      }
    });
    file.Commit();
  }
  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  ASSERT_EQ(Load(second.get(), path), 1);
  EXPECT_EQ(second->GetFileGeneration(), 3);
  std::u16string name;
  second->GetPlaneName(2, &name);
  EXPECT_EQ(name, u"Walls");
  EXPECT_EQ(second->GetViewObjectCount(), 1u);
  EXPECT_EQ(secondView->GetPaneCount(), 2);
  EXPECT_EQ(second->PageSetHasFigures(second->GetPageSet()), 0);
}

// The control record as written: 880 bytes, each field at its offset,
// most significant byte first but for the user-unit length (a double in
// memory order).
TEST_F(NativeDocumentTest, TheControlRecordHoldsEachFieldAtItsOffset) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  DocumentCoordinateState& c = doc()->Coordinates();
  c.originX = 1234;
  c.originY = -56;
  c.xReversed = true;
  c.unit = DocumentUserUnit::kCustom;
  c.customScale = 2.5;
  c.secondScale = 1200;
  c.unitSubMode = 0xFFFE;  // exponent -2
  c.unitName = u"ken";
  doc()->SetPageRegist(1);
  doc()->MemberState().usedPlanes = 0x0105;
  ASSERT_TRUE(doc()->SetPlaneName(1, u"Ab"));
  ASSERT_TRUE(doc()->SetPlaneName(14, u"Nn"));
  ASSERT_TRUE(doc()->SetBackPageName(1, u"B1"));
  ASSERT_TRUE(doc()->SetBackPageName(8, u"B8"));
  doc()->SetChangeMarks(0x8004);
  ASSERT_EQ(doc()->SetWorkSpaceLengths(FDMRECT{100, 200, 300, 400}), 1);
  doc()->SetDraftMode(1);
  const std::string path = NewPath("control-offsets");
  ASSERT_EQ(Save(doc(), path), 1);
  const Listed listed = ListWithOlefile(path);
  ASSERT_EQ(listed.streams.count("DocumentInfo/ControlInfo"), 1u);
  const auto& [size, hex] = listed.streams.at("DocumentInfo/ControlInfo");
  ASSERT_EQ(size, 880u);
  const std::pair<size_t, const char*> fields[] = {
      {8, "000004d2"},          // origin x
      {12, "ffffffc8"},         // origin y
      {16, "ffff0001"},         // x reversed, y as it is
      {20, "00020000"},         // the user unit, 0
      {24, "0000000000000440"}, // 2.5, in memory order
      {32, "04b0fffe"},         // 1200, exponent -2
      {36, "006b0065006e0000"}, // "ken"
      {54, "00000000"},         // 0, the split state of an unsplit view
      {58, "000101050000"},     // per-page planes on, used planes, 0
      {64, "0041006200000000"}, // plane A
      {64 + 13 * 36, "004e006e0000"},     // plane N
      {64 + 13 * 36 + 34, "0000"},        // each name followed by 0
      {568, "004200310000"},              // the first further name
      {568 + 7 * 36, "004200380000"},     // the eighth
      {856, "80040000"},                  // change marks, 0
      {860, "00000064000000c80000012c00000190"},  // margins
      {876, "00010000"},                  // draft mode, 0
  };
  for (const auto& [offset, bytes] : fields) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(hex.substr(2 * offset, std::strlen(bytes)), bytes);
  }
}

// The control records of generations 1 and 2 lack the unit length (the
// fields from the integer length on lie 8 bytes earlier) and the further
// names (the change marks on lie 296 bytes earlier); generation 1 also
// lacks the margins and the draft mode.
TEST_F(NativeDocumentTest, OlderControlRecordsAreReadFromTheirOwnOffsets) {
  struct Case {
    uint32_t generation;
    size_t bytes;
  };
  for (const Case& g : {Case{1, 564}, Case{2, 584}}) {
    SCOPED_TRACE(g.generation);
    std::vector<uint8_t> record(g.bytes, 0);
    shared::PutU32BE(record.data() + 8, 777);
    shared::PutU32BE(record.data() + 12, 888);
    shared::PutU16BE(record.data() + 16, 0xFFFF);
    shared::PutU16BE(record.data() + 18, 1);
    shared::PutU16BE(record.data() + 20, 1);
    shared::PutU16BE(record.data() + 24, 1500);
    shared::PutU16BE(record.data() + 26, 3);
    PutUnitsBE(record, 28, u"sun");
    shared::PutU16BE(record.data() + 50, 1);
    shared::PutU16BE(record.data() + 52, 0x2000);
    PutUnitsBE(record, 56, u"First");
    PutUnitsBE(record, 56 + 13 * 36, u"Last");
    shared::PutU16BE(record.data() + 560, 0x8008);
    if (g.bytes == 584) {
      const uint32_t margins[] = {10, 20, 30, 40};
      for (int i = 0; i < 4; ++i) shared::PutU32BE(record.data() + 564 + 4 * i, margins[i]);
      shared::PutU16BE(record.data() + 580, 1);
    }
    const std::string path = NewPath("control" + std::to_string(g.generation));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(g.generation, 3));
      file.Stream(file.Storage(file.Root(), u"DocumentInfo"), u"ControlInfo", record);
      file.Commit();
    }
    ViewTestDocument target(*container);
    ASSERT_EQ(target->SetWorkSpaceLengths(FDMRECT{1, 2, 3, 4}), 1);
    ASSERT_EQ(Load(target.get(), path), 1);
    const DocumentCoordinateState& c = target->Coordinates();
    EXPECT_EQ(c.originX, 777);
    EXPECT_EQ(c.originY, 888);
    EXPECT_TRUE(c.xReversed);
    EXPECT_FALSE(c.yReversed);
    EXPECT_EQ(c.unit, DocumentUserUnit::kInch);
    EXPECT_EQ(c.secondScale, 1500);
    EXPECT_EQ(c.unitSubMode, 3);
    EXPECT_EQ(c.unitName, u"sun");
    EXPECT_EQ(target->GetPageRegist(), 1);
    EXPECT_TRUE(target->MemberState().usedPlanes & 0x2000);
    std::u16string name;
    target->GetPlaneName(1, &name);
    EXPECT_EQ(name, u"First");
    target->GetPlaneName(14, &name);
    EXPECT_EQ(name, u"Last");
    EXPECT_EQ(target->GetChangeMarks(), 0x8008);
    FDMRECT margins{};
    target->GetWorkSpaceLengths(&margins);
    if (g.generation == 2) {
      EXPECT_EQ(margins.left, 10);
      EXPECT_EQ(margins.bottom, 40);
      EXPECT_EQ(target->GetDraftMode(), 1);
    } else {
      EXPECT_EQ(margins.left, 1) << "generation 1 keeps the document's margins";
      EXPECT_EQ(margins.bottom, 4);
    }
  }
}

TEST_F(NativeDocumentTest, ASecondGenerationControlRecordIsReadAs584Bytes) {
  std::vector<uint8_t> record(584, 0);
  shared::PutU16BE(record.data() + 16, 1);
  shared::PutU16BE(record.data() + 18, 1);
  PutUnitsBE(record, 56, u"Old");
  const int32_t margins[] = {10, 20, 30, 40};
  for (int i = 0; i < 4; ++i) shared::PutU32BE(record.data() + 564 + 4 * i, margins[i]);
  shared::PutU16BE(record.data() + 580, 1);
  const std::string path = NewPath("generation2");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(2));
    const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
    file.Stream(info, u"ControlInfo", record);
    file.Commit();
  }
  ASSERT_EQ(Load(doc(), path), 1);
  std::u16string name;
  doc()->GetPlaneName(1, &name);
  EXPECT_EQ(name, u"Old");
  FDMRECT read{};
  doc()->GetWorkSpaceLengths(&read);
  EXPECT_EQ(read.left, 10);
  EXPECT_EQ(read.bottom, 40);
  EXPECT_EQ(doc()->GetDraftMode(), 1);
  // 880 bytes in a generation-2 file are still read as 584.
  record.resize(560);
  const std::string cut = NewPath("generation2cut");
  {
    FixtureFile file(cut);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(2));
    const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
    file.Stream(info, u"ControlInfo", record);
    file.Commit();
  }
  EXPECT_EQ(Load(doc(), cut), 0) << "a control record cut short fails the load";
}

TEST_F(NativeDocumentTest, AMarginAbove48000LeavesTheMarginsAndTheLoadSucceeds) {
  ASSERT_EQ(doc()->SetWorkSpaceLengths(FDMRECT{100, 200, 300, 400}), 1);
  std::vector<uint8_t> record(880, 0);
  const int32_t margins[] = {10, 50000, 30, 40};
  for (int i = 0; i < 4; ++i) shared::PutU32BE(record.data() + 860 + 4 * i, margins[i]);
  const std::string path = NewPath("margin");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
    file.Stream(info, u"ControlInfo", record);
    file.Commit();
  }
  ASSERT_EQ(Load(doc(), path), 1);
  FDMRECT read{};
  doc()->GetWorkSpaceLengths(&read);
  EXPECT_EQ(read.left, 100);
  EXPECT_EQ(read.top, 200);
}

TEST_F(NativeDocumentTest, APrintStyleOfTheWrongLengthIsRefused) {
  struct Case {
    const char16_t* name;
    size_t bytes;
    int result;
  };
  const Case cases[] = {{u"PrintStyle10", 1953, 0},
                        {u"PrintStyle10", 1954, 1},
                        {u"PrintStyle", 1653, 0},
                        {u"PrintStyle", 1654, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<uint8_t> style(c.bytes, 0);
    const PrinterInformation a4;
    PRN_WriteBlock(&a4, style.data());
    if (style.size() >= 1658 + 256) PRN_WriteBlock(&a4, style.data() + 1658);
    if (style.size() > 1930) style[1930] = 1;  // one sheet across
    const std::string path = NewPath("style-length" + std::to_string(n++));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
      const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
      file.Stream(info, c.name, style);
      file.Commit();
    }
    EXPECT_EQ(Load(doc(), path), c.result);
  }
}

// A long print style whose divided-printing block names no paper (all
// zero, as a file that never set divided printing up keeps it) is read,
// the page setup keeping its own divided-printing paper; a block of an
// unusable paper is still refused.
TEST_F(NativeDocumentTest, ALongPrintStyleWithoutADividedPaperIsRead) {
  struct Case {
    const char* name;
    int32_t dividedWidth;  // 0: the block left zero
    int result;
  };
  const Case cases[] = {{"zero", 0, 1}, {"negative", -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> style(1954, 0);
    const PrinterInformation a4;
    PRN_WriteBlock(&a4, style.data());
    if (c.dividedWidth) {
      PrinterInformation unusable;
      unusable.width = c.dividedWidth;
      PRN_WriteBlock(&unusable, style.data() + 1658);
    }
    shared::PutU32BE(style.data() + 1654, 1);  // divided printing on
    style[1930] = 2;
    style[1931] = 1;
    const std::string path = NewPath(std::string("divided-") + c.name);
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
      file.Stream(file.Storage(file.Root(), u"DocumentInfo"), u"PrintStyle10", style);
      file.Commit();
    }
    ViewTestDocument target(*container);
    const PrinterInformation own = target->GetPageSetup()->m_values.dividedPaper;
    ASSERT_GT(own.width, 0);
    EXPECT_EQ(Load(target.get(), path), c.result);
    if (!c.result) continue;
    const CPageSetup::Values& v = target->GetPageSetup()->m_values;
    EXPECT_EQ(v.dividedPrinting, 1);
    EXPECT_EQ(v.sheetsAcross, 2);
    EXPECT_EQ(v.dividedPaper.width, own.width);
    EXPECT_EQ(v.dividedPaper.height, own.height);
    EXPECT_EQ(v.dividedPaper.paperSize, own.paperSize);
  }
}

TEST_F(NativeDocumentTest, AFileWithoutAGenerationRecordFailsAndOneInDocumentInfoLoads) {
  const std::string none = NewPath("no-generation");
  {
    FixtureFile file(none);
    file.Storage(file.Root(), u"DocumentInfo");
    file.Commit();
  }
  EXPECT_EQ(Load(doc(), none), 0);
  const std::string inside = NewPath("generation-inside");
  {
    FixtureFile file(inside);
    const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
    file.Stream(info, u"PageCount", PageCountBytes(1, 3));
    file.Commit();
  }
  EXPECT_EQ(Load(doc(), inside), 1);
  EXPECT_EQ(doc()->GetFileGeneration(), 1);
}

// A file asks for panes by a 32-bit count: a count past what a view holds
// fails the load without making panes.
TEST_F(NativeDocumentTest, APaneCountPastWhatAViewHoldsFailsWithoutMakingPanes) {
  for (uint32_t count : {200u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    const std::string path = NewPath("panes" + std::to_string(count));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
      const VdaHandle window = file.Storage(file.Root(), u"FigureWindow");
      std::vector<uint8_t> head(4);
      shared::PutU32BE(head.data(), count);
      file.Stream(window, u"Pane", head);
      file.Stream(window, u"Split", head);
      file.Commit();
    }
    const int panes = view->GetPaneCount();
    EXPECT_EQ(Load(doc(), path), 0);
    EXPECT_EQ(view->GetPaneCount(), panes);
  }
}

// A view over n panes holds n - 1 split managers: a split count of 0 or
// past that fails the load, also when the pane count is good, before any
// split manager is made; the view keeps its split.
TEST_F(NativeDocumentTest, ASplitCountPastWhatThePanesHoldFailsAndKeepsTheSplit) {
  ASSERT_NE(view->SplitPane(focusPane), nullptr);
  ASSERT_EQ(view->GetPaneCount(), 2);
  POSITION p = view->GetFirstSplitterPosition();
  ASSERT_NE(p, nullptr);
  const CPaneSplitter* splitter = view->GetNextSplitter(p);
  ASSERT_EQ(p, nullptr) << "one split manager over two panes";
  for (uint32_t count : {0u, 2u, 3u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    const std::string path = NewPath("splits" + std::to_string(count));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
      const VdaHandle window = file.Storage(file.Root(), u"FigureWindow");
      file.Write(window, u"Pane", [&](VdaHandle s) {
        CRecordBuffer head;
        head.Reserve(4);
        head.PutU32(2);
        head.WriteTo(s);
        for (POSITION pane = view->GetFirstPanePosition(); pane;) {
          ASSERT_NE(view->GetNextPane(pane)->WriteViewState(ViewStateSaveOptions{}, s), 0u);
        }
      });
      file.Write(window, u"Split", [&](VdaHandle s) {
        CRecordBuffer head;
        head.Reserve(4);
        head.PutU32(count);
        head.WriteTo(s);
        // As many whole records as a small count asks for.
        for (uint32_t i = 0; i < std::min(count, 3u); ++i) {
          ASSERT_EQ(splitter->Save(s), CPaneSplitter::kRecordBytes);
        }
      });
      file.Commit();
    }
    EXPECT_EQ(Load(doc(), path), 0);
    EXPECT_EQ(view->GetPaneCount(), 2);
    POSITION kept = view->GetFirstSplitterPosition();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(view->GetNextSplitter(kept), splitter) << "the split manager stays";
    EXPECT_EQ(kept, nullptr);
  }
}

// The older macro block is kept where the saver puts it
// ("DocumentMacro"/"V6Data"/"Data"), so it survives a save and a load; a
// file of an older version keeps it under the root.
TEST_F(NativeDocumentTest, AKeptOlderMacroBlockSurvivesSaveAndLoad) {
  const std::vector<uint8_t> block = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 72, 0, 0, 0, 9, 9, 9};
  const std::string older = NewPath("older-macros");
  {
    FixtureFile file(older);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    const VdaHandle macros = file.Storage(file.Root(), u"DocumentMacro");
    file.Storage(macros, u"Macros");
    const VdaHandle v6 = file.Storage(file.Root(), u"V6Data");
    file.Stream(v6, u"Data", block);
    file.Commit();
  }
  ASSERT_EQ(Load(doc(), older), 1);
  ASSERT_NE(doc()->GetMacroHolder(), nullptr);
  EXPECT_EQ(doc()->GetMacroHolder()->GetKeptBlock(), block);
  const std::string saved = NewPath("kept-macros");
  ASSERT_EQ(Save(doc(), saved), 1);
  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  ASSERT_EQ(Load(second.get(), saved), 1);
  ASSERT_NE(second->GetMacroHolder(), nullptr);
  EXPECT_EQ(second->GetMacroHolder()->GetKeptBlock(), block);
}

// A "V6Data" storage without its stream "Data", inside "DocumentMacro" or
// under the root of an older file, cannot be read: the load raises
// 0x20209BD instead of going on without the block.
TEST_F(NativeDocumentTest, AnOlderBlockStorageWithoutItsStreamFailsTheLoad) {
  for (bool underRoot : {false, true}) {
    SCOPED_TRACE(underRoot);
    const std::string path = NewPath(underRoot ? "v6-root" : "v6-macros");
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
      const VdaHandle macros = file.Storage(file.Root(), u"DocumentMacro");
      file.Storage(macros, u"Macros");
      file.Storage(underRoot ? file.Root() : macros, u"V6Data");
      file.Commit();
    }
    EXPECT_EQ(LoadRaised(doc(), path), 0x20209BD);
  }
}

TEST_F(NativeDocumentTest, AMacroSaveRemovesTheObsoleteBaseStorage) {
  const std::string path = NewPath("base-storage");
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(win::WindowsPathFromLinux(path).c_str(),
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
            S_OK);
  IStorage* macros = nullptr;
  ASSERT_EQ(root->CreateStorage(u"DocumentMacro",
                                STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &macros),
            S_OK);
  IStorage* base = nullptr;
  ASSERT_EQ(macros->CreateStorage(u"BaseStorage0",
                                  STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &base),
            S_OK);
  base->Release();
  macros->Release();
  CDravDocMacrosSite holder(doc(), true);
  testsupport::AddMacro(holder.GetSite()->GetEngine(), u"M", u"Beep");
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_EQ(holder.SaveToStorage(root), 0);
    ASSERT_EQ(root->OpenStorage(u"DocumentMacro", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                nullptr, 0, &macros),
              S_OK);
    EXPECT_EQ(macros->OpenStorage(u"BaseStorage0", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                  nullptr, 0, &base),
              STG_E_FILENOTFOUND);
    EXPECT_EQ(macros->OpenStorage(u"Macros", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                  &base),
              S_OK);
    if (base) base->Release();
    base = nullptr;
    macros->Release();
  }
  root->Release();
}

// A stale "BaseStorage0" beside the macros: a document loaded from such a
// file and saved, into a new file or over that file opened to be changed,
// keeps its macros and drops the stale element.
TEST_F(NativeDocumentTest, AStaleBaseStorageNeverSurvivesTheDocumentsSave) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  IUnknown* macros = DocumentMacrosEngine(doc());
  ASSERT_NE(macros, nullptr);
  testsupport::AddMacro(macros, u"M", u"Beep");
  macros->Release();
  const std::string stale = NewPath("stale-base");
  ASSERT_EQ(Save(doc(), stale), 1);
  {
    VdaHandle file = kVdaNoHandle;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(stale).c_str(), kVdaFileChange, &file), 0);
    DocElement macroStorage(DocElement::Kind::kStorage);
    OpenDocStorage(file, u"DocumentMacro", kDocStorageOpen, macroStorage.Out());
    DocElement base(DocElement::Kind::kStorage);
    OpenDocStorage(macroStorage.get(), u"BaseStorage0", kDocStorageCreate, base.Out());
    base.Close();
    macroStorage.Close();
    EXPECT_EQ(VdaCommitFile(file), 0);
    VdaOrd61(file);
  }
  ASSERT_TRUE(ListWithOlefile(stale).HasStorage("DocumentMacro/BaseStorage0"));

  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  ASSERT_EQ(Load(second.get(), stale), 1);
  const std::string fresh = NewPath("no-base");
  ASSERT_EQ(Save(second.get(), fresh), 1);
  {
    // The same save over the file the document came from.
    DocumentFileContext context(file_command::kSaveAs, second.get());
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(stale).c_str(), kVdaFileChange, &context.file),
              0);
    shared::PageSetRecord set = second->GetPageSet();
    EXPECT_EQ(SaveNativeDocument(context, &set), 1);
    EXPECT_EQ(VdaCommitFile(context.file), 0);
    VdaOrd61(context.file);
  }
  for (const std::string& path : {fresh, stale}) {
    SCOPED_TRACE(path);
    const Listed listed = ListWithOlefile(path);
    EXPECT_FALSE(listed.HasStorage("DocumentMacro/BaseStorage0"));
    EXPECT_TRUE(listed.HasStorage("DocumentMacro/Macros"));
    ViewTestDocument third(*container);
    CDravView* thirdView = third.Activate();
    ASSERT_NE(thirdView, nullptr);
    third->SetActiveView(thirdView);
    ASSERT_EQ(Load(third.get(), path), 1);
    IUnknown* loaded = DocumentMacrosEngine(third.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(testsupport::MacroScript(loaded, testsupport::VariantOfText(u"M")), u"Beep");
    loaded->Release();
  }
}

// A macro save that fails after the engine's "Macros" was written (here the
// library cannot make the stream of the kept older block) raises the
// mapped error and takes back what it wrote below "DocumentMacro", so a
// file committed anyway holds no half of the macros. The save's storage
// is committed by the test only to look at what the save left in it.
TEST_F(NativeDocumentTest, AMacroSaveFailingHalfWayLeavesNoMacrosBehind) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  const std::vector<uint8_t> block = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 72, 0, 0, 0, 9, 9, 9};
  const std::string older = NewPath("kept-block");
  {
    FixtureFile file(older);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    file.Storage(file.Storage(file.Root(), u"DocumentMacro"), u"Macros");
    file.Stream(file.Storage(file.Root(), u"V6Data"), u"Data", block);
    file.Commit();
  }
  ASSERT_EQ(Load(doc(), older), 1);
  IUnknown* macros = DocumentMacrosEngine(doc());
  ASSERT_NE(macros, nullptr);
  testsupport::AddMacro(macros, u"M", u"Beep");
  macros->Release();

  const std::string path = NewPath("half-macros");
  BwVdaProbe().PlanFailure("VdaCreateStreamOnStorage", kVdaErrorBase + 0x0C);
  int32_t raised = 0;
  {
    DocumentFileContext context(file_command::kSaveAs, doc());
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file),
              0);
    shared::PageSetRecord set = doc()->GetPageSet();
    try {
      SaveNativeDocument(context, &set);
    } catch (const CSprException& e) {
      SprClearErrorState();
      raised = e.Number();
    }
    EXPECT_EQ(VdaCommitFile(context.file), 0);
    VdaOrd61(context.file);
  }
  EXPECT_EQ(raised, 0x2020CF2);
  const Listed listed = ListWithOlefile(path);
  EXPECT_TRUE(listed.HasStorage("DocumentMacro"));
  for (const char* gone : {"DocumentMacro/Macros", "DocumentMacro/V6Data"}) {
    EXPECT_FALSE(listed.HasStorage(gone)) << gone;
  }
  EXPECT_EQ(listed.streams.count("DocumentMacro/V6Data/Data"), 0u);
}

// A damaged document: the load answers 0 or raises one of the component's
// file errors, never reads outside what it holds (the sanitizers watch),
// and leaves the file as it was.
TEST_F(NativeDocumentTest, ADamagedDocumentFailsCleanlyAndStaysUnchanged) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  ASSERT_EQ(doc()->AddAssistLine(AssistLineRecord(u"guide").bytes, 0), 1);
  doc()->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc(), true));
  const std::string whole = NewPath("whole");
  ASSERT_EQ(Save(doc(), whole), 1);
  const std::vector<uint8_t> bytes = FileBytes(whole);
  ASSERT_GT(bytes.size(), 2048u);
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t cut = 512; cut < bytes.size(); cut += 512) {
    damaged.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  // The sector allocation table, the directory and the streams' sectors
  // with bytes flipped.
  for (size_t sector = 1; sector * 512 < bytes.size(); ++sector) {
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 0; i < 512 && sector * 512 + i < bytes.size(); i += 7) {
      flipped[sector * 512 + i] ^= 0xA5;
    }
    damaged.push_back(std::move(flipped));
  }
  int n = 0;
  int opened = 0;
  for (const std::vector<uint8_t>& file : damaged) {
    SCOPED_TRACE(n);
    const std::string path = NewPath("damaged" + std::to_string(n++));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    ViewTestDocument target(*container);
    DocumentFileContext context(file_command::kLoad, target.get());
    if (VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file) != 0) {
      continue;  // not a compound file any more: the open refuses it
    }
    ++opened;
    shared::PageSetRecord set = target->GetPageSet();
    try {
      LoadNativeDocument(context, &set);
    } catch (const CSprException& e) {
      SprClearErrorState();
      EXPECT_EQ(static_cast<uint32_t>(e.Number()) & 0xFFFFF000u, 0x2020000u) << e.Number();
    }
    VdaOrd61(context.file);
    EXPECT_EQ(FileBytes(path), file);
  }
  EXPECT_GT(opened, 0) << "some damaged files still open and are read";
}

// The container's sink of the document's events for one test.
class InquiryListener {
 public:
  explicit InquiryListener(CDravDoc* document) : sink_(new RouteEventSink) {
    document->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    EXPECT_EQ(S_OK, OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_));
  }
  ~InquiryListener() {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink_->Release();
  }
  InquiryListener(const InquiryListener&) = delete;
  InquiryListener& operator=(const InquiryListener&) = delete;
  // The answer the container gives to every question from now on.
  void Answer(LONG answer) { sink_->answer = answer; }
  // The message numbers of the questions asked so far.
  std::vector<LONG> Questions() const {
    std::vector<LONG> asked;
    for (const RouteEvent& event : sink_->events) {
      if (event.id == kEventXbwInquire) asked.push_back(event.args[0].lVal);
    }
    return asked;
  }

 private:
  RouteEventSink* sink_;
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

// 40 assist lines, the first named like one of the document's, read into a
// document holding 10: 22 are added (32 at most), and the name taken is
// asked about once.
TEST_F(NativeDocumentTest, AssistLinesReadStopAt32AndAskOnceAboutATakenName) {
  // 40 records in the file's form: a big-endian name and the form word
  // (offset 92) set; the first named like one of the document's lines.
  const std::string path = NewPath("assist40");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    const VdaHandle info = file.Storage(file.Root(), u"DocumentInfo");
    std::vector<uint8_t> stream(16 + 40 * 112, 0);
    shared::PutU32BE(stream.data(), 40);
    for (int i = 0; i < 40; ++i) {
      uint8_t* record = stream.data() + 16 + 112 * i;
      std::u16string name = u"line0";
      if (i) name = u"file" + std::u16string{char16_t(u'0' + i / 10), char16_t(u'0' + i % 10)};
      PutUnitsBE(stream, 16 + 112 * static_cast<size_t>(i), name);
      shared::PutU16BE(record + 92, 1);
    }
    file.Stream(info, u"AssistLine", stream);
    file.Commit();
  }
  for (int i = 0; i < 10; ++i) {
    const std::u16string name = i == 0 ? u"line0" : u"doc" + std::u16string(1, char16_t(u'0' + i));
    ASSERT_EQ(doc()->AddAssistLine(AssistLineRecord(name.c_str()).bytes, 0), 1);
  }
  InquiryListener questions(doc());
  ASSERT_EQ(Load(doc(), path), 1);
  EXPECT_EQ(doc()->GetAssistLineCount(), 32u);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEB});
  // The document's ten lines stay first; the 22 added are the file's
  // lines 1 to 22 in order (its line 0 was the taken name).
  auto nameAt = [&](uint32_t index) {
    uint8_t record[112] = {};
    EXPECT_TRUE(doc()->ReadAssistLine(record, index));
    std::u16string name;
    for (int i = 0; i < 17 && shared::ReadU16LE(record + 2 * i); ++i) {
      name.push_back(shared::ReadU16LE(record + 2 * i));
    }
    return name;
  };
  EXPECT_EQ(nameAt(0), u"line0");
  EXPECT_EQ(nameAt(9), u"doc9");
  for (uint32_t i = 10; i < 32; ++i) {
    const uint32_t n = i - 9;
    const std::u16string expected =
        u"file" + std::u16string{char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)};
    EXPECT_EQ(nameAt(i), expected) << i;
  }
}

// An area save of a document without figures raises 0x2020B21 with only
// the generation record written.
TEST_F(NativeDocumentTest, AnAreaSaveWithoutFiguresRaisesAfterTheGenerationRecord) {
  const std::string path = NewPath("area");
  DocumentFileContext context(file_command::kSaveAs, doc());
  context.options->transferKind = transfer_kind::kArea;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  int32_t raised = 0;
  try {
    SaveNativeDocument(context, &set);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020B21);
  EXPECT_EQ(VdaCommitFile(context.file), 0);
  VdaOrd61(context.file);
  const Listed listed = ListWithOlefile(path);
  EXPECT_EQ(listed.streams.size(), 1u);
  EXPECT_EQ(listed.streams.count("PageCount"), 1u);
  EXPECT_TRUE(listed.storages.empty());
}

// Pages 12 to 14 saved alone: "Page" holds 8 blank background records,
// the records of pages 12, 13 and 14, and 96 blank ordinary records.
TEST_F(NativeDocumentTest, APageSaveWritesBlankRecordsAroundTheSavedPages) {
  for (int slot : {20, 21, 22})
    doc()->GetPageObject(slot)->SetInputPlane(uint16_t(1 << (slot - 19)));
  const std::string path = NewPath("pages");
  DocumentFileContext context(file_command::kSavePage, doc());
  context.options->transferKind = transfer_kind::kPages;
  context.options->firstPage = 20;
  context.options->lastPage = 22;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  ASSERT_EQ(SaveNativeDocument(context, &set), 1);
  EXPECT_EQ(VdaCommitFile(context.file), 0);
  VdaOrd61(context.file);
  const Listed listed = ListWithOlefile(path);
  ASSERT_EQ(listed.streams.count("DocumentInfo/Page"), 1u);
  const std::string& hex = listed.streams.at("DocumentInfo/Page").second;
  ASSERT_EQ(hex.size(), 2u * 107 * 20);
  auto record = [&](int r) { return hex.substr(40 * static_cast<size_t>(r), 40); };
  auto inputPlane = [&](int r) { return record(r).substr(8, 4); };
  // A blank background page: switch on, input plane N, every plane shown,
  // planes A to N selectable, no background pages, no guides; a blank
  // ordinary page: switch off, plane A, the eight background pages.
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(record(r), "000000012000ffff3fff00000000000000000000") << r;
  }
  EXPECT_EQ(inputPlane(8), "0002");
  EXPECT_EQ(inputPlane(9), "0004");
  EXPECT_EQ(inputPlane(10), "0008");
  for (int r = 11; r < 107; ++r) {
    EXPECT_EQ(record(r), "000000000001ffff3fff00ff0000000000000000") << r;
  }
}

// The figure-edit record needs 556 bytes; its last word is read only from
// a 560-byte stream on (10 otherwise), and nothing past 560 bytes is read.
TEST_F(NativeDocumentTest, TheFigureEditRecordNeeds556BytesAndReadsAtMost560) {
  struct Case {
    size_t bytes;
    int result;
    int16_t lastWord;
  };
  const Case cases[] = {{100, 0, 0}, {555, 0, 0}, {558, 1, 10}, {560, 1, 7}, {100000, 1, 7}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<uint8_t> record(c.bytes, 0xEE);
    if (c.bytes >= 556) {
      std::fill(record.begin(), record.begin() + 556, 0);
      shared::PutU32BE(record.data() + 4, 0x11223344);
      shared::PutU32BE(record.data() + 36, 1500);  // zoom
      shared::PutU32BE(record.data() + 40, 0xFFFFFF);
      PutUnitsBE(record, 44, u"Client");
    }
    if (c.bytes >= 560) shared::PutU16BE(record.data() + 556, 7);
    const std::string path = NewPath("editinfo" + std::to_string(n++));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"EditInfo", record);
      file.Commit();
    }
    ViewTestDocument target(*container);
    target->SetFigureEditExecution(1);
    DocumentFileContext context(file_command::kLoad, target.get());
    context.options->figureEdit = 1;
    context.options->partMask = 0;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    shared::PageSetRecord set = target->GetPageSet();
    EXPECT_EQ(LoadNativeDocument(context, &set), c.result);
    VdaOrd61(context.file);
    if (c.result) {
      const FigureEditRecord* edit = target->GetFigureEditRecord();
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->word1, 0x11223344u);
      EXPECT_EQ(edit->zoom, 1500);
      EXPECT_EQ(edit->lastField, c.lastWord);
      EXPECT_EQ(FigureEditClientName(*edit), u"Client");
    }
    target->SetFigureEditExecution(0);
  }
}

// A page insert from a file whose generation record asks for the paper
// fit: the pages are scaled by the ratio of the papers; a source paper of
// no height leaves them as they are (it would divide by nothing).
TEST_F(NativeDocumentTest, APaperFitScalesInsertedPagesAndSkipsASourceOfNoHeight) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  FDMRECT paper{};
  doc()->GetPageRect(&paper, CDravDoc::kPaperRectMode);
  const int32_t width = paper.right - paper.left;
  const int32_t height = paper.bottom - paper.top;
  ASSERT_GT(width, 0);
  // The source paper is 4200 x 5940 (1/40 mm), without margins; the side
  // that limits the document's paper gives the scale.
  const int32_t percent = height < width ? height * 100 / 5940 : width * 100 / 4200;
  // A file without "DocumentInfo" is scaled from the default source area of
  // 6800 x 10280.
  const int32_t defaultPercent = height < width ? height * 100 / 10280 : width * 100 / 6800;
  struct Case {
    int32_t sourceHeight;  // 1/40 mm; -1: the file has no "DocumentInfo"
    int32_t firstX;
  };
  const Case cases[] = {{5940, -16384 + (kOnPage + 16384) * percent / 100},
                        {0, kOnPage},
                        {-1, -16384 + static_cast<int32_t>(std::lround(
                                          (kOnPage + 16384) * defaultPercent / 100.0))}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sourceHeight);
    const std::string path = NewPath("fit" + std::to_string(n++));
    {
      FixtureFile file(path);
      std::vector<uint8_t> head = PageCountBytes(4);
      shared::PutU32BE(head.data() + 12, 1);
      file.Stream(file.Root(), u"PageCount", head);
      IStorage* root = nullptr;
      ASSERT_EQ(VdaOrd71(file.Root(), kVdaInterfaceWrite, &root), 0);
      const FDMPAGESET set = ToStorePageSet(source->GetPageSet());
      ASSERT_EQ(VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, source->FigureStore(), &set,
                                         kVdaWholeFigureParts),
                1);
      root->Release();
      if (c.sourceHeight >= 0) {
        PrinterInformation paper;
        paper.paperSize = 0;
        paper.width = 4200;
        paper.height = c.sourceHeight;
        std::vector<uint8_t> area(272, 0);
        PRN_WriteBlock(&paper, area.data());
        file.Stream(file.Storage(file.Root(), u"DocumentInfo"), u"PrintStyle", area);
      }
      file.Commit();
    }
    ViewTestDocument target(*container);
    DocumentFileContext context(file_command::kInsertDocumentPage, target.get());
    context.options->transferKind = transfer_kind::kPages;
    context.options->partMask = transfer_parts::kFigures;
    context.options->firstPage = context.options->lastPage = context.options->inputPage = 9;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    shared::PageSetRecord set = target->GetPageSet();
    try {
      EXPECT_EQ(LoadNativeDocumentInto(context, &set), 1);
    } catch (const CSprException& e) {
      ADD_FAILURE() << "raised " << std::hex << e.Number();
      SprClearErrorState();
    }
    VdaOrd61(context.file);
    const FDMPAGESET read = ToStorePageSet(set);
    ASSERT_EQ(FdmGetFigureCount(target->FigureStore(), &read, 9), 1);
    FdmSelectPage(target->FigureStore(), &read, 9);
    uint8_t record[32] = {};
    ASSERT_GT(FdmReadFigure(target->FigureStore(), 0, record, sizeof record, FDM_PART_WHOLE), 0);
    EXPECT_EQ(shared::ReadI32LE(record + 16), c.firstX);
  }
}

// Inserting pages 12 to 20 at input page 100: behind the last used page
// (90 normal pages) only 108 - 100 = 8 fit; before it (95 pages) the 4
// free pages. Both ask 0x2020CEE once and, accepted, cut the range.
TEST_F(NativeDocumentTest, APageInsertLongerThanTheRoomAsksAndIsCut) {
  struct Case {
    int usedPages;
    int lastPage;  // normal page
  };
  const Case cases[] = {{90, 19}, {95, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usedPages);
    ViewTestDocument target(*container);
    ASSERT_EQ(target->AppendFigure(8 + c.usedPages, LineRecord(0, 1).data()), 1);
    shared::PageSetRecord set = target->GetPageSet();
    DocumentFileContext context(file_command::kInsertDocumentPage, target.get());
    DocumentTransferOptions& o = *context.options;
    o.pageSet = &set;
    o.transferKind = transfer_kind::kPages;
    o.pageCount = 20;
    o.firstPage = 12 + 8;
    o.lastPage = 20 + 8;
    o.inputPage = 100;
    InquiryListener questions(target.get());
    DeriveRanges(context);
    EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEE});
    EXPECT_EQ(o.firstPage, 12 + 8);
    EXPECT_EQ(o.lastPage, c.lastPage + 8);
    EXPECT_EQ(o.usedPageCount, c.usedPages);
  }
}

TEST_F(NativeDocumentTest, RangesOutsideTheLoadedPagesRaise) {
  struct Case {
    int first, last, inputPage, used;
    int32_t code;
  };
  const Case cases[] = {
      {0, 20, 9, 0, 0x2020BE9},   // no first page
      {30, 31, 9, 0, 0x2020CED},  // the file has 12 normal pages (9 to 20)
      {9, 10, 9, 99, 0x2020E05},  // the document is full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ViewTestDocument target(*container);
    if (c.used) {
      ASSERT_EQ(target->AppendFigure(8 + c.used, LineRecord(0, 1).data()), 1);
    }
    shared::PageSetRecord set = target->GetPageSet();
    DocumentFileContext context(file_command::kInsertDocumentPage, target.get());
    DocumentTransferOptions& o = *context.options;
    o.pageSet = &set;
    o.transferKind = transfer_kind::kPages;
    o.pageCount = 12;
    o.firstPage = c.first;
    o.lastPage = c.last;
    o.inputPage = c.inputPage;
    int32_t raised = 0;
    try {
      DeriveRanges(context);
    } catch (const CSprException& e) {
      raised = e.Number();
      SprClearErrorState();
    }
    EXPECT_EQ(raised, c.code);
  }
}

// A whole document of 3 background and 12 normal pages lands in slots 1 to
// 3 and 9 to 20; a page insert takes the range's pages that hold figures to
// the input page on.
TEST_F(NativeDocumentTest, LoadedPagesAreMovedIntoTheirTargetSlots) {
  HFDM store = doc()->FigureStore();
  shared::PageSetRecord loaded{};
  ASSERT_TRUE(doc()->CreatePageSet(&loaded, 99, 8));
  const FDMPAGESET from = ToStorePageSet(loaded);
  std::vector<int> filled = {1, 2, 3};
  for (int slot = 9; slot <= 20; ++slot) filled.push_back(slot);
  for (int slot : filled) {
    ASSERT_TRUE(FdmSelectEditPage(store, &from, slot));
    ASSERT_TRUE(FdmAppendFigure(store, LineRecord(kOnPage + slot, 1, kOnPage).data()));
  }
  struct Case {
    int32_t kind;
    int first, last, inputPage;
    std::vector<int> expected;  // target slots holding figures
  };
  const Case cases[] = {
      {transfer_kind::kWholeDocument, 0, 0, 0, filled},
      {transfer_kind::kOverlapInsert, 11, 13, 30, {30, 31, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    shared::PageSetRecord target{};
    ASSERT_TRUE(doc()->CreatePageSet(&target, 99, 8));
    DocumentFileContext context(file_command::kLoad, doc());
    DocumentTransferOptions& o = *context.options;
    o.transferKind = c.kind;
    o.firstPage = c.first;
    o.lastPage = c.last;
    o.inputPage = c.inputPage;
    ASSERT_EQ(CountAndRange(context, loaded), 1);
    EXPECT_EQ(o.pageCount, 12);
    EXPECT_EQ(o.backgroundPageCount, 3);
    ASSERT_EQ(MergeLoadedPages(context, loaded, target, kFirstCurrentGeneration), 1);
    const FDMPAGESET to = ToStorePageSet(target);
    std::vector<int> holding;
    for (int slot = 1; slot <= 107; ++slot) {
      if (FdmGetFigureCount(store, &to, slot) > 0) holding.push_back(slot);
    }
    EXPECT_EQ(holding, c.expected);
    doc()->FreePageSet(&target);
  }
  doc()->FreePageSet(&loaded);
}

// The same placement through a file: a document whose figures lie on 3
// background pages and 12 normal pages (a background and a normal page
// inside the ranges empty) saved and loaded whole into another document
// puts each page into its own slot, 1 to 3 and 9 to 20; a slot the file
// leaves empty keeps what the document had there.
TEST_F(NativeDocumentTest, AFileOfThreeBackgroundAndTwelveNormalPagesLoadsIntoTheirSlots) {
  const auto x = [](int slot) { return kOnPage + 10 * slot; };
  std::vector<int> saved = {1, 3};
  for (int slot = 9; slot <= 20; ++slot) {
    if (slot != 14) saved.push_back(slot);
  }
  for (int slot : saved)
    ASSERT_EQ(doc()->AppendFigure(slot, LineRecord(x(slot), 1, kOnPage).data()), 1);
  const std::string path = NewPath("fifteen-pages");
  ASSERT_EQ(Save(doc(), path), 1);

  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  const std::vector<int> kept = {2, 14};
  for (int slot : kept) {
    ASSERT_EQ(second->AppendFigure(slot, LineRecord(x(slot), 1, kOnPage).data()), 1);
  }
  ASSERT_EQ(Load(second.get(), path), 1);
  std::vector<int> holding;
  for (int slot = 1; slot <= 107; ++slot) {
    const int count = second->GetFigureCount(slot);
    if (count == 0) continue;
    holding.push_back(slot);
    SCOPED_TRACE(slot);
    EXPECT_EQ(count, 1);
    std::vector<uint8_t> record(256);
    ASSERT_EQ(
        second->ReadFigure(slot, 0, record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE),
        1);
    EXPECT_EQ(shared::ReadI32LE(record.data() + 16), x(slot)) << "the figure of its own page";
  }
  const std::vector<int> expected = {1, 2, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  EXPECT_EQ(holding, expected);
}

// In figure edit the loaded records keep their mark bit, and the figures at
// the front of a target slot that carry it get the store's mark again; a
// marked figure behind an unmarked one does not. Outside figure edit the
// bit is cleared and no figure is marked.
TEST_F(NativeDocumentTest, FigureEditGivesTheLeadingMarkedFiguresTheirStoreMarkBack) {
  HFDM store = doc()->FigureStore();
  shared::PageSetRecord loaded{};
  ASSERT_TRUE(doc()->CreatePageSet(&loaded, 99, 8));
  const FDMPAGESET from = ToStorePageSet(loaded);
  ASSERT_TRUE(FdmSelectEditPage(store, &from, 9));
  for (bool marked : {true, true, false, true}) {
    std::vector<uint8_t> r = LineRecord(kOnPage, 1, kOnPage);
    if (marked) r[figures::kDisplayFlagsAt] |= 0x40;  // 0x4000 of the first word
    ASSERT_TRUE(FdmAppendFigure(store, r.data()));
  }
  struct Case {
    int16_t figureEdit;
    std::vector<int> marks;
  };
  const Case cases[] = {{1, {1, 1, 0, 0}}, {0, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figureEdit);
    shared::PageSetRecord target{};
    ASSERT_TRUE(doc()->CreatePageSet(&target, 99, 8));
    DocumentFileContext context(file_command::kLoad, doc());
    context.options->transferKind = transfer_kind::kWholeDocument;
    context.options->figureEdit = c.figureEdit;
    ASSERT_EQ(CountAndRange(context, loaded), 1);
    ASSERT_EQ(MergeLoadedPages(context, loaded, target, kFirstCurrentGeneration), 1);
    const FDMPAGESET to = ToStorePageSet(target);
    ASSERT_TRUE(FdmSelectPage(store, &to, 9));
    std::vector<int> marks;
    for (int n = 0; n < FdmGetFigureCount(store, &to, 9); ++n)
      marks.push_back(FdmGetFigureMark(store, n));
    EXPECT_EQ(marks, c.marks);
    doc()->FreePageSet(&target);
  }
  doc()->FreePageSet(&loaded);
}

// A storage that passes every call on to the one it holds; its children
// made by CreateStorage are wrapped the same way, and a storage of a given
// name answers its commit with a failure.
class CommitFailingStorage final : public IStorage {
 public:
  CommitFailingStorage(IStorage* inner, std::u16string failing, bool fails)
      : inner_(inner), failing_(std::move(failing)), fails_(fails) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IStorage) {
      *object = static_cast<IStorage*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    if (--refs_ > 0) return refs_;
    inner_->Release();
    delete this;
    return 0;
  }
  HRESULT CreateStream(LPCOLESTR n, DWORD m, DWORD a, DWORD b, IStream** s) override {
    return inner_->CreateStream(n, m, a, b, s);
  }
  HRESULT OpenStream(LPCOLESTR n, void* r, DWORD m, DWORD b, IStream** s) override {
    return inner_->OpenStream(n, r, m, b, s);
  }
  HRESULT CreateStorage(LPCOLESTR n, DWORD m, DWORD a, DWORD b, IStorage** s) override {
    IStorage* made = nullptr;
    const HRESULT hr = inner_->CreateStorage(n, m, a, b, &made);
    *s = SUCCEEDED(hr) ? new CommitFailingStorage(made, failing_, failing_ == n) : nullptr;
    return hr;
  }
  HRESULT OpenStorage(LPCOLESTR n, IStorage* p, DWORD m, SNB e, DWORD r, IStorage** s) override {
    return inner_->OpenStorage(n, p, m, e, r, s);
  }
  HRESULT CopyTo(DWORD c, const IID* i, SNB e, IStorage* t) override {
    return inner_->CopyTo(c, i, e, t);
  }
  HRESULT MoveElementTo(LPCOLESTR n, IStorage* t, LPCOLESTR nn, DWORD f) override {
    return inner_->MoveElementTo(n, t, nn, f);
  }
  HRESULT Commit(DWORD f) override { return fails_ ? STG_E_MEDIUMFULL : inner_->Commit(f); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT EnumElements(DWORD a, void* b, DWORD c, IEnumSTATSTG** e) override {
    return inner_->EnumElements(a, b, c, e);
  }
  HRESULT DestroyElement(LPCOLESTR n) override { return inner_->DestroyElement(n); }
  HRESULT RenameElement(LPCOLESTR o, LPCOLESTR n) override { return inner_->RenameElement(o, n); }
  HRESULT SetElementTimes(LPCOLESTR n, const FILETIME* c, const FILETIME* a,
                          const FILETIME* m) override {
    return inner_->SetElementTimes(n, c, a, m);
  }
  HRESULT SetClass(REFCLSID c) override { return inner_->SetClass(c); }
  HRESULT SetStateBits(DWORD b, DWORD m) override { return inner_->SetStateBits(b, m); }
  HRESULT Stat(STATSTG* s, DWORD f) override { return inner_->Stat(s, f); }

 private:
  IStorage* inner_;
  std::u16string failing_;
  bool fails_;
  ULONG refs_ = 1;
};

// A macro save that fails after "Macros" was made removes that half-written
// storage, so the file holds no broken macros.
TEST_F(NativeDocumentTest, AFailedMacroSaveRemovesTheHalfWrittenMacros) {
  const std::string path = NewPath("failed-macros");
  IStorage* real = nullptr;
  ASSERT_EQ(StgCreateDocfile(win::WindowsPathFromLinux(path).c_str(),
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &real),
            S_OK);
  real->AddRef();
  auto* root = new CommitFailingStorage(real, u"Macros", false);
  CDravDocMacrosSite holder(doc(), true);
  testsupport::AddMacro(holder.GetSite()->GetEngine(), u"M", u"Beep");
  EXPECT_EQ(holder.SaveToStorage(root), 0x2020CCD);
  root->Release();
  IStorage* macros = nullptr;
  ASSERT_EQ(real->OpenStorage(u"DocumentMacro", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                              0, &macros),
            S_OK);
  IStorage* engine = nullptr;
  EXPECT_EQ(macros->OpenStorage(u"Macros", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                &engine),
            STG_E_FILENOTFOUND);
  if (engine) engine->Release();
  macros->Release();
  real->Release();
}

// Generations 1 to 3 keep the figures in "FigureData", whose version
// property must read 1.0; another version fails the load, and a load in
// memory (an internal transfer) does not look at it.
TEST_F(NativeDocumentTest, OlderFigureDataLoadsOnlyWithVersionOneDotZero) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(0, 1).data()), 1);
  struct Case {
    uint16_t major, minor;
    int32_t internal;
    int result;
    int figures;
  };
  const Case cases[] = {{1, 0, 0, 1, 1}, {2, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 0, 1, 1, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string path = NewPath("figuredata" + std::to_string(n++));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(3));
      const VdaHandle data = file.Storage(file.Root(), u"FigureData");
      ASSERT_EQ(VdaSetFormatVersion(data, c.major, c.minor), 0);
      IStorage* storage = nullptr;
      ASSERT_EQ(VdaOrd71(data, kVdaInterfaceWrite, &storage), 0);
      const FDMPAGESET set = ToStorePageSet(source->GetPageSet());
      ASSERT_EQ(VdaWriteFiguresToStorage(storage, kVdaStorageFigureForm, source->FigureStore(),
                                         &set, kVdaWholeFigureParts),
                1);
      storage->Release();
      file.Commit();
    }
    ViewTestDocument target(*container);
    DocumentFileContext context(file_command::kLoad, target.get());
    context.internalTransfer = c.internal;
    context.options->partMask = transfer_parts::kFigures;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    shared::PageSetRecord set = target->GetPageSet();
    EXPECT_EQ(LoadNativeDocument(context, &set), c.result);
    VdaOrd61(context.file);
    const FDMPAGESET read = ToStorePageSet(set);
    EXPECT_EQ(FdmGetFigureCount(target->FigureStore(), &read, 9), c.figures);
  }
}

// An internal transfer keeps one pane: one default split record and the
// active pane's record, whatever the view holds.
// An internal transfer, and a save while the view shows its layout display
// (layout 1), write the single layout: one default split record and the
// active pane's record, whatever the view's split; a plain save of the
// same view writes its two split managers and three panes.
TEST_F(NativeDocumentTest, AnInternalTransferWritesASinglePaneLayout) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
  CPaneSplitter* first = view->SplitPane(focusPane);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(view->SplitPane(first->GetSecondPane()), nullptr);
  // A count of 1, then the undivided root holding pane 0.
  const std::string single =
      "00000001" "000000000000000000000000000000000000000000000000ffff000200000000ffff0000";
  struct Case {
    const char* what;
    uint32_t command;
    int32_t kind;
    int16_t layout;
    size_t splits, panes;
  };
  const Case cases[] = {
      {"internal", file_command::kInternalSave, transfer_kind::kInternal, CDravView::kLayoutNormal, 1,
       1},
      {"layout display", file_command::kSaveAs, transfer_kind::kWholeDocument,
       CDravView::kLayoutDisplay, 1, 1},
      {"plain", file_command::kSaveAs, transfer_kind::kWholeDocument, CDravView::kLayoutNormal, 2,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = NewPath(std::string("layout-") + c.what);
    view->SetLayout(c.layout);
    DocumentFileContext context(c.command, doc());
    context.options->transferKind = c.kind;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file),
              0);
    shared::PageSetRecord set = doc()->GetPageSet();
    const int saved = SaveNativeDocument(context, &set);
    view->SetLayout(CDravView::kLayoutNormal);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(VdaCommitFile(context.file), 0);
    VdaOrd61(context.file);
    const Listed listed = ListWithOlefile(path);
    ASSERT_EQ(listed.streams.count("FigureWindow/Split"), 1u);
    EXPECT_EQ(listed.streams.at("FigureWindow/Split").first, 4u + 36u * c.splits);
    if (c.splits == 1) EXPECT_EQ(listed.streams.at("FigureWindow/Split").second, single);
    ASSERT_EQ(listed.streams.count("FigureWindow/Pane"), 1u);
    EXPECT_EQ(listed.streams.at("FigureWindow/Pane").first, 4u + 200u * c.panes);
  }
}

// A window storage without "Pane" leaves the layout as it is.
// The view's split direction travels in the control record and is given
// back to the loading view after its split records were read.
TEST_F(NativeDocumentTest, TheSplitDirectionOfTheViewSurvivesSaveAndLoad) {
  for (const int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    ViewTestDocument first(*container);
    CDravView* firstView = first.Activate();
    ASSERT_NE(firstView, nullptr);
    first->SetActiveView(firstView);
    ASSERT_NE(firstView->SplitPane(firstView->GetActivePane()), nullptr);
    firstView->SetSplitOrientation(orientation);
    const std::string path = NewPath("split" + std::to_string(orientation));
    ASSERT_EQ(Save(first.get(), path), 1);

    ViewTestDocument second(*container);
    CDravView* secondView = second.Activate();
    ASSERT_NE(secondView, nullptr);
    second->SetActiveView(secondView);
    secondView->SetSplitOrientation(1 - orientation);
    ASSERT_EQ(Load(second.get(), path), 1);
    EXPECT_EQ(secondView->GetPaneCount(), 2);
    EXPECT_EQ(secondView->GetSplitOrientation(), orientation);
  }
}

// A view showing another layout than the normal one (here the
// figure-stepping display, which has no panes yet) reads the file's panes
// and split managers into its normal list and keeps showing its layout.
TEST_F(NativeDocumentTest, AViewInAnotherLayoutReadsThePanesIntoItsNormalList) {
  ViewTestDocument first(*container);
  CDravView* firstView = first.Activate();
  ASSERT_NE(firstView, nullptr);
  first->SetActiveView(firstView);
  ASSERT_NE(firstView->SplitPane(firstView->GetActivePane()), nullptr);
  const std::string path = NewPath("other-layout");
  ASSERT_EQ(Save(first.get(), path), 1);

  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  ASSERT_EQ(secondView->GetPaneCount(), 1);
  secondView->SetLayout(CDravView::kLayoutFigureStepping);
  ASSERT_EQ(secondView->GetPaneCount(), 0);
  ASSERT_EQ(Load(second.get(), path), 1);
  EXPECT_EQ(secondView->GetLayout(), CDravView::kLayoutFigureStepping);
  EXPECT_EQ(secondView->GetPaneCount(), 0) << "no pane joins the figure-stepping list";
  secondView->SetLayout(CDravView::kLayoutNormal);
  EXPECT_EQ(secondView->GetPaneCount(), 2);
  EXPECT_NE(secondView->GetFirstSplitterPosition(), nullptr);
}

// Saved while the view shows the figure-stepping display, the file keeps
// the normal layout's two panes and their split manager, and it loads.
TEST_F(NativeDocumentTest, AViewInAnotherLayoutWritesItsNormalPanes) {
  ViewTestDocument first(*container);
  CDravView* firstView = first.Activate();
  ASSERT_NE(firstView, nullptr);
  first->SetActiveView(firstView);
  ASSERT_NE(firstView->SplitPane(firstView->GetActivePane()), nullptr);
  firstView->SetLayout(CDravView::kLayoutFigureStepping);
  const std::string path = NewPath("written-other-layout");
  ASSERT_EQ(Save(first.get(), path), 1);
  EXPECT_EQ(firstView->GetLayout(), CDravView::kLayoutFigureStepping);
  firstView->SetLayout(CDravView::kLayoutNormal);

  ViewTestDocument second(*container);
  CDravView* secondView = second.Activate();
  ASSERT_NE(secondView, nullptr);
  second->SetActiveView(secondView);
  ASSERT_EQ(Load(second.get(), path), 1);
  EXPECT_EQ(secondView->GetPaneCount(), 2);
  EXPECT_NE(secondView->GetFirstSplitterPosition(), nullptr);
}

TEST_F(NativeDocumentTest, AWindowStorageWithoutPanesLeavesTheLayout) {
  ASSERT_NE(view->SplitPane(focusPane), nullptr);
  const std::string path = NewPath("no-panes");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    std::vector<uint8_t> one(4 + 36, 0);
    shared::PutU32BE(one.data(), 1);
    file.Stream(file.Storage(file.Root(), u"FigureWindow"), u"Split", one);
    file.Commit();
  }
  ASSERT_EQ(Load(doc(), path), 1);
  EXPECT_EQ(view->GetPaneCount(), 2);
}

// A damaged print style naming a paper of no size or of sides that would
// overflow every conversion is refused, and the page setup keeps its paper.
TEST_F(NativeDocumentTest, APrintStyleWithAnUnusablePaperIsRefused) {
  for (int32_t width : {0, -5, 0x7FFFFFFF}) {
    SCOPED_TRACE(width);
    PrinterInformation paper;
    paper.width = width;
    std::vector<uint8_t> style(1654, 0);
    PRN_WriteBlock(&paper, style.data());
    const std::string path = NewPath("paper" + std::to_string(width));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
      file.Stream(file.Storage(file.Root(), u"DocumentInfo"), u"PrintStyle", style);
      file.Commit();
    }
    EXPECT_EQ(Load(doc(), path), 0);
    // The load starts from the default paper; the refused one is not taken.
    EXPECT_EQ(doc()->GetPageSetup()->m_values.paper.width, CPageSetup::kDefaultPaperSide);
  }
}

}  // namespace

namespace {

// A named composite of one line: a reference figure's definition.
std::vector<uint8_t> NamedGroup(HFDM store, const char* name, int32_t x) {
  std::vector<uint8_t> r(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(r.data());
  r[figures::kPlaneAt] = 1;
  const std::vector<uint8_t> line = LineRecord(x, 1, kOnPage);
  figures::AppendCompositeChild(store, r.data(), line.data());
  EXPECT_TRUE(
      figures::SetAttachedBlock(store, r.data(), figures::kGroupNameKey,
                                {reinterpret_cast<const uint8_t*>(name), std::strlen(name)}));
  r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
  return r;
}

// A reference figure naming definition number source.
std::vector<uint8_t> ReferenceTo(int source) {
  std::vector<uint8_t> r(figures::kReferenceBytes, 0);
  InitFigureRecordHeader(12, r.data());
  figures::InitReferenceRecord(r.data());
  shared::PutU16LE(r.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(source));
  // Placed on the page.
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(r.data() + figures::kReferenceBoundsAt + 4 * i, kOnPage + (i / 2) * 100);
  }
  return r;
}

// The x of each figure of a slot (the first point of a line).
std::vector<int32_t> FirstXs(CDravDoc* document, int slot) {
  std::vector<int32_t> xs;
  for (int n = 0; n < document->GetFigureCount(slot); ++n) {
    std::vector<uint8_t> r(28000);
    const shared::PageSetRecord& set = document->GetPageSet();
    EXPECT_GT(document->ReadFigureFrom(&set, slot, n, r.data(), 28000, FDM_PART_WHOLE), 0);
    xs.push_back(shared::ReadI32LE(r.data() + 16));
  }
  return xs;
}

}  // namespace

class PageTransferTest : public NativeDocumentTest {
 protected:
  // A file of the document's pages.
  std::string SavedFile(CDravDoc* document, const std::string& name) {
    const std::string path = NewPath(name);
    EXPECT_EQ(Save(document, path), 1);
    return path;
  }
  // Loads the file into the document the way a command does (through a
  // scratch page set); the error raised, 0 when none.
  int32_t LoadAs(CDravDoc* document, const std::string& path,
                 const std::function<void(DocumentFileContext&)>& set) {
    DocumentFileContext context(file_command::kLoad, document);
    set(context);
    EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    shared::PageSetRecord pages = document->GetPageSet();
    int32_t raised = 0;
    try {
      EXPECT_EQ(LoadNativeDocumentInto(context, &pages), 1);
    } catch (const CSprException& e) {
      raised = e.Number();
      SprClearErrorState();
    }
    VdaOrd61(context.file);
    notice_ = context.options->notice;
    return raised;
  }
  int32_t notice_ = 0;
};

// Pages 12 to 20 of a file inserted at page 100 (slot 108 is past the
// last): behind the document's 90 pages 8 fit, and accepting the question
// inserts pages 12 to 19; in front of the last of 95 pages the 4 free pages
// are made room for, pages 12 to 15 go in and the document's page 95 moves
// to page 99.
TEST_F(PageTransferTest, PagesInsertedAt100AskAndTakeWhatFits) {
  ViewTestDocument source(*container);
  for (int page = 1; page <= 20; ++page) {
    ASSERT_EQ(source->AppendFigure(8 + page, LineRecord(kOnPage + page, 1, kOnPage).data()), 1);
  }
  const std::string path = SavedFile(source.get(), "pages20");
  struct Case {
    int usedPages;
    std::map<int, int32_t> expected;  // slot: the x of its one figure
  };
  const Case cases[] = {
      {90,
       {{98, 0},
        {100, 12},
        {101, 13},
        {102, 14},
        {103, 15},
        {104, 16},
        {105, 17},
        {106, 18},
        {107, 19}}},
      {95, {{100, 12}, {101, 13}, {102, 14}, {103, 15}, {107, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usedPages);
    ViewTestDocument target(*container);
    ASSERT_EQ(target->AppendFigure(8 + c.usedPages, LineRecord(kOnPage, 1, kOnPage).data()), 1);
    InquiryListener questions(target.get());
    EXPECT_EQ(LoadAs(target.get(), path,
                     [](DocumentFileContext& context) {
                       DocumentTransferOptions& o = *context.options;
                       o.transferKind = transfer_kind::kPages;
                       o.partMask = 0xF00F;
                       o.firstPage = 12 + 8;
                       o.lastPage = 20 + 8;
                       o.inputPage = 100;
                     }),
              0);
    EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEE});
    std::map<int, int32_t> holding;
    for (int slot = 1; slot <= 107; ++slot) {
      const std::vector<int32_t> xs = FirstXs(target.get(), slot);
      if (xs.empty()) continue;
      EXPECT_EQ(xs.size(), 1u) << slot;
      holding[slot] = xs[0] - kOnPage;
    }
    EXPECT_EQ(holding, c.expected);
  }
}

// A page record is followed by its page's scale guides: pages inserted
// from a file whose earlier page has guides read their own records, not
// the guides.
TEST_F(PageTransferTest, InsertedPagesReadTheirRecordsPastEarlierScaleGuides) {
  ViewTestDocument source(*container);
  for (int slot : {9, 10}) {
    ASSERT_EQ(source->AppendFigure(slot, LineRecord(kOnPage + slot, 1, kOnPage).data()), 1);
  }
  PagePlaneSettings& guided = *source->GetPageObject(9);
  for (int32_t position : {-15000, -14000, -13000}) {
    ScaleGuide guide;
    guide.orientation = ScaleGuide::kVertical;
    guide.position = position;
    guided.scaleGuides.push_back(guide);
  }
  source->GetPageObject(10)->SetInputPlane(4);
  source->GetPageObject(10)->SetSelectPlanes(0x0F);
  const std::string path = SavedFile(source.get(), "guides");

  ViewTestDocument target(*container);
  ASSERT_EQ(target->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  ASSERT_EQ(LoadAs(target.get(), path,
                   [](DocumentFileContext& context) {
                     DocumentTransferOptions& o = *context.options;
                     o.transferKind = transfer_kind::kPages;
                     o.partMask = 0xF00F;
                     o.firstPage = o.lastPage = 10;
                     o.inputPage = 10;
                   }),
            0);
  const PagePlaneSettings& read = *target->GetPageObject(10);
  EXPECT_EQ(read.inputPlanes, 4);
  EXPECT_EQ(read.selectPlanes, 0x0F);
  EXPECT_TRUE(read.scaleGuides.empty());
}

// Reference figures inserted from a file: the one named like a definition
// of the document asks 0x2020CEC once (for two such names) and the
// document's definition stays; the other is added.
TEST_F(PageTransferTest, ASameNamedReferenceFigureAsksOnceAndKeepsTheDocuments) {
  ViewTestDocument source(*container);
  HFDM store = source->FigureStore();
  ASSERT_EQ(source->AppendFigure(0, NamedGroup(store, "door", kOnPage + 1).data()), 1);
  ASSERT_EQ(source->AppendFigure(0, NamedGroup(store, "window", kOnPage + 2).data()), 1);
  ASSERT_EQ(source->AppendFigure(0, NamedGroup(store, "stair", kOnPage + 3).data()), 1);
  ASSERT_EQ(source->AppendFigure(9, ReferenceTo(0).data()), 1);
  const std::string path = SavedFile(source.get(), "references");

  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "door", kOnPage + 7).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "stair", kOnPage + 8).data()), 1);
  InquiryListener questions(doc());
  EXPECT_EQ(LoadAs(doc(), path,
                   [](DocumentFileContext& context) {
                     context.options->transferKind = transfer_kind::kReferenceFigures;
                     context.options->partMask = 1;
                   }),
            0);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEC});
  ASSERT_EQ(doc()->GetReferenceMasterCount(), 3);
  EXPECT_EQ(doc()->GetReferenceMasterName(0), "door");
  EXPECT_EQ(doc()->GetReferenceMasterName(1), "stair");
  EXPECT_EQ(doc()->GetReferenceMasterName(2), "window");
  EXPECT_EQ(doc()->GetFigureCount(9), 0) << "no pages come with reference figures";

  // With the context's flag nothing is asked.
  ViewTestDocument quiet(*container);
  ASSERT_EQ(quiet->AppendFigure(0, NamedGroup(store, "door", kOnPage).data()), 1);
  InquiryListener none(quiet.get());
  EXPECT_EQ(LoadAs(quiet.get(), path,
                   [](DocumentFileContext& context) {
                     context.options->transferKind = transfer_kind::kReferenceFigures;
                     context.options->partMask = 1;
                     context.flags |= kContextNoReferenceQuestion;
                   }),
            0);
  EXPECT_TRUE(none.Questions().empty());
  EXPECT_EQ(quiet->GetReferenceMasterCount(), 3);
}

// A file without reference figures inserted as reference figures raises
// 0x2020C4D.
TEST_F(PageTransferTest, AReferenceInsertOfAFileWithoutDefinitionsRaises) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  const std::string empty = SavedFile(source.get(), "noreferences");
  EXPECT_EQ(LoadAs(doc(), empty,
                   [](DocumentFileContext& context) {
                     context.options->transferKind = transfer_kind::kReferenceFigures;
                     context.options->partMask = 1;
                   }),
            0x2020C4D);
}

// The overlap insert moves the figures by its offset, gives them the input
// plane mask's lowest plane, drops those on planes outside the file plane
// mask and those outside the work area; the planes met become used.
TEST_F(PageTransferTest, AnOverlapInsertFiltersMovesAndReplanesItsFigures) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage + 10, 2, kOnPage).data()), 1);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage + 20, 3, kOnPage).data()), 1);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(0, 1, 0).data()), 1);  // off the paper
  const std::string path = SavedFile(source.get(), "overlap");
  struct Case {
    int32_t offsetX;
    int32_t inputPlanes;
    std::vector<int32_t> xs;
    uint8_t plane;  // of the first figure
  };
  const Case cases[] = {
      {0, 0, {kOnPage, kOnPage + 20}, 1},
      {100, 0x0C, {kOnPage + 100, kOnPage + 120}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetX);
    ViewTestDocument target(*container);
    target->MemberState().usedPlanes = 0;
    EXPECT_EQ(LoadAs(target.get(), path,
                     [&](DocumentFileContext& context) {
                       DocumentTransferOptions& o = *context.options;
                       o.transferKind = transfer_kind::kOverlapInsert;
                       o.partMask = transfer_parts::kFigures;
                       o.firstPage = o.lastPage = o.inputPage = 9;
                       o.offsetX = c.offsetX;
                       o.filePlaneMask = 0x5;  // planes 1 and 3
                       o.inputPlaneMask = c.inputPlanes;
                     }),
              0);
    EXPECT_EQ(FirstXs(target.get(), 9), c.xs);
    std::vector<uint8_t> r(64);
    const shared::PageSetRecord& set = target->GetPageSet();
    ASSERT_GT(target->ReadFigureFrom(&set, 9, 0, r.data(), 64, FDM_PART_WHOLE), 0);
    EXPECT_EQ(r[0], c.plane);
    EXPECT_EQ(target->MemberState().usedPlanes, c.inputPlanes ? 0x4 : 0x5);
  }
}

// Saving with xbwSaveWorkSpace off leaves the figures outside the work
// area out without asking; with the displayed planes chosen and plane
// settings per page, a page keeps only its view planes' figures; without
// xbwSaveUnusedReferFig the definitions no page refers to are dropped and
// the references renumbered.
// A whole save writes each page figure as the copy for the writer keeps it:
// as stored, or without the store's mark or the mark bit of its display
// flags; the figure data holds every slot of the page set in the reader's
// layout (count, then entries of length, mark, three zero bytes, record).
TEST_F(NativeDocumentTest, AWholeSaveWritesEachFigureAsItsCopyKeepsIt) {
  constexpr int kPage = 9;
  constexpr uint8_t kFlagMark = 0x40;  // 0x4000 of the first word
  struct Case {
    const char* name;
    bool storeMark;
    bool flagMark;
  };
  const Case cases[] = {
      {"as stored", false, false}, {"store's mark", true, false}, {"flag mark", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HFDM store = doc()->FigureStore();
    const FDMPAGESET pages = ToStorePageSet(doc()->GetPageSet());
    ASSERT_TRUE(FdmClearPage(store, &pages, kPage));
    std::vector<std::vector<uint8_t>> written;
    for (int i = 0; i < 3; ++i) {
      std::vector<uint8_t> r = LineRecord(kOnPage + 10 * i, 1, kOnPage);
      written.push_back(r);
      if (i == 1 && c.flagMark) r[figures::kDisplayFlagsAt] |= kFlagMark;
      ASSERT_TRUE(FdmSelectEditPage(store, &pages, kPage));
      ASSERT_TRUE(FdmAppendFigure(store, r.data()));
    }
    if (c.storeMark) ASSERT_TRUE(FdmSetFigureMark(store, 2, 1));
    std::vector<uint8_t> stored(64);
    ASSERT_TRUE(FdmSelectPage(store, &pages, kPage));
    ASSERT_GT(FdmReadFigure(store, 1, stored.data(), 64, FDM_PART_WHOLE), 0);
    ASSERT_EQ((stored[figures::kDisplayFlagsAt] & kFlagMark) != 0, c.flagMark);
    int slots = 0;
    int reserved = 0;
    ASSERT_TRUE(FdmGetPageCount(store, &pages, &slots, &reserved));
    std::vector<uint8_t> expected(4, 0);
    shared::PutU32LE(expected.data(), static_cast<uint32_t>(slots));
    for (int slot = 0; slot <= slots; ++slot) {
      const size_t at = expected.size();
      expected.resize(at + 4, 0);
      if (slot != kPage) continue;
      shared::PutU32LE(expected.data() + at, static_cast<uint32_t>(written.size()));
      for (const std::vector<uint8_t>& r : written) {
        const size_t entry = expected.size();
        expected.resize(entry + 8, 0);
        shared::PutU32LE(expected.data() + entry, static_cast<uint32_t>(r.size()));
        expected.insert(expected.end(), r.begin(), r.end());
      }
    }
    std::string hex;
    for (uint8_t b : expected) {
      constexpr char kDigits[] = "0123456789abcdef";
      hex += kDigits[b >> 4];
      hex += kDigits[b & 15];
    }
    const std::string path = NewPath("as-kept");
    ASSERT_EQ(Save(doc(), path), 1);
    const Listed listed = ListWithOlefile(path);
    ASSERT_EQ(listed.streams.count("VFK"), 1u);
    EXPECT_EQ(listed.streams.at("VFK").second, hex);
    // The document keeps its own marks.
    ASSERT_TRUE(FdmSelectPage(store, &pages, kPage));
    EXPECT_EQ(FdmGetFigureMark(store, 2), c.storeMark ? 1 : 0);
  }
}

TEST_F(PageTransferTest, SavedPagesPassThePlaneAreaAndReferenceFilters) {
  HFDM store = doc()->FigureStore();
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "unused", kOnPage).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "used", kOnPage + 5).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, ReferenceTo(1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(kOnPage + 10, 2, kOnPage).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1, 0).data()), 1);  // off the paper
  doc()->SetPageRegist(1);
  doc()->GetPageObject(9)->viewPlanes = 0x1;
  CDocumentFileState& state = doc()->GetFile()->State();
  state.xbwSaveWorkSpace = 0;
  state.xbwSaveUnusedReferFig = 0;
  const std::string path = NewPath("filtered");
  DocumentFileContext context(file_command::kSaveAs, doc());
  context.options->displayedPlanesChosen = 1;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  InquiryListener questions(doc());
  shared::PageSetRecord set = doc()->GetPageSet();
  ASSERT_EQ(SaveNativeDocument(context, &set), 1);
  EXPECT_EQ(VdaCommitFile(context.file), 0);
  VdaOrd61(context.file);
  state.xbwSaveWorkSpace = 1;
  state.xbwSaveUnusedReferFig = 1;
  EXPECT_TRUE(questions.Questions().empty());
  EXPECT_EQ(context.options->notice, 0);

  ViewTestDocument loaded(*container);
  ASSERT_EQ(LoadAs(loaded.get(), path, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(doc()->GetFigureCount(0), 2) << "the document keeps its definitions";
  ASSERT_EQ(loaded->GetReferenceMasterCount(), 1);
  EXPECT_EQ(loaded->GetReferenceMasterName(0), "used");
  ASSERT_EQ(loaded->GetFigureCount(9), 2);
  std::vector<uint8_t> r(64);
  const shared::PageSetRecord& pages = loaded->GetPageSet();
  ASSERT_GT(loaded->ReadFigureFrom(&pages, 9, 0, r.data(), 64, FDM_PART_WHOLE), 0);
  EXPECT_EQ(shared::ReadU16LE(r.data() + figures::kReferenceSourceAt), 0) << "renumbered";
  ASSERT_GT(loaded->ReadFigureFrom(&pages, 9, 1, r.data(), 64, FDM_PART_WHOLE), 0);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 16), kOnPage);
  EXPECT_EQ(r[0], 1);
}

namespace {

// An older macro block: a directory of entries (entry 0 the 72-byte
// records, the others texts) and their data.
std::vector<uint8_t> OlderMacroBlock(const std::vector<std::vector<uint8_t>>& entries) {
  std::vector<uint8_t> block(2 + 10 * entries.size(), 0);
  shared::PutU16LE(block.data(), static_cast<uint16_t>(entries.size()));
  uint32_t offset = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* entry = block.data() + 2 + 10 * i;
    shared::PutU16LE(entry, 1);
    shared::PutU32LE(entry + 2, offset);
    shared::PutU32LE(entry + 6, static_cast<uint32_t>(entries[i].size()));
    offset += static_cast<uint32_t>(entries[i].size());
  }
  for (const std::vector<uint8_t>& e : entries) block.insert(block.end(), e.begin(), e.end());
  return block;
}

std::vector<uint8_t> MacroRecord(const char* name, const char* comment, uint16_t script,
                                 uint8_t flags) {
  std::vector<uint8_t> r(72, 0);
  std::memcpy(r.data(), name, std::strlen(name));
  std::memcpy(r.data() + 32, comment, std::strlen(comment));
  shared::PutU16LE(r.data() + 64, script);
  r[68] = flags;
  return r;
}

std::vector<uint8_t> TextBytes(const char* text) { return {text, text + std::strlen(text)}; }

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

class OlderMacrosTest : public NativeDocumentTest {
 protected:
  void SetUp() override {
    NativeDocumentTest::SetUp();
    const char* path = getenv("BW_LIBRARY_PATH");
    if (path) savedPath_ = path;
    hadPath_ = path != nullptr;
    ASSERT_EQ(setenv("BW_LIBRARY_PATH", BW_OUTSIDE_LIBRARY_DIR, 1), 0);
  }
  void TearDown() override {
    if (hadPath_) {
      setenv("BW_LIBRARY_PATH", savedPath_.c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
    NativeDocumentTest::TearDown();
  }

  // A compound file whose root holds the older figure format's macro
  // stream with the bytes.
  std::string OlderFile(const std::string& name, const std::vector<uint8_t>& block) {
    const std::string path = NewPath(name);
    FixtureFile file(path);
    file.Stream(file.Root(), CDravDocMacrosSite::MakeOlderStreamName(2, 29, 1, 1), block);
    file.Commit();
    return path;
  }
  // Runs the holder's operation on the file's root storage.
  template <class Run>
  shared::DocumentErrorCode OnRoot(const std::string& path, uint32_t mode, Run run) {
    VdaHandle file = kVdaNoHandle;
    EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), mode, &file), 0);
    IStorage* root = nullptr;
    EXPECT_EQ(VdaOrd71(file, mode == kVdaFileRead ? kVdaInterfaceRead : kVdaInterfaceWrite, &root),
              0);
    const shared::DocumentErrorCode code = run(root);
    root->Release();
    if (mode != kVdaFileRead) EXPECT_EQ(VdaCommitFile(file), 0);
    VdaOrd61(file);
    return code;
  }
  CDravDocMacrosSite* Holder() {
    if (!doc()->GetMacroHolder()) {
      doc()->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc(), true));
    }
    return doc()->GetMacroHolder();
  }
  IScriptObject* Engine() { return Holder()->GetSite()->GetEngine(); }

  // Two records, the second marked as not convertible; the first's script
  // in the old dialect's line ends.
  std::vector<uint8_t> Block() const {
    return OlderMacroBlock(
        {Concat(MacroRecord("First", "one", 1, 0), MacroRecord("Second", "two", 2, 4)),
         TextBytes("Sub A\nEnd Sub"), TextBytes("Sub B")});
  }

 private:
  std::string savedPath_;
  bool hadPath_ = false;
};

// Agreeing to the conversion adds the convertible records as macros (their
// scripts through the converter), skips the marked one and says so; the
// block is kept byte for byte.
TEST_F(OlderMacrosTest, AnAgreedConversionAddsTheConvertibleRecords) {
  const std::vector<uint8_t> block = Block();
  const std::string path = OlderFile("older-macros", block);
  InquiryListener questions(doc());
  questions.Answer(5);
  EXPECT_EQ(
      OnRoot(path, kVdaFileRead, [&](IStorage* root) { return Holder()->LoadOlderFormat(root); }),
      0u);
  EXPECT_EQ(questions.Questions(), (std::vector<LONG>{0x2020BC9, 0x2020BC7}));
  EXPECT_EQ(Holder()->GetCount(), 1);
  EXPECT_EQ(testsupport::MacroScript(Engine(), testsupport::VariantOfText(u"First")),
            u"Sub A\r\nEnd Sub");
  VARIANT macro, comments;
  ASSERT_EQ(testsupport::CallMember(Engine(), u"Item", DISPATCH_METHOD,
                                    {testsupport::VariantOfLong(1)}, &macro),
            S_OK);
  testsupport::CallMember(macro.pdispVal, u"Comments", DISPATCH_PROPERTYGET, {}, &comments);
  EXPECT_EQ(com::BstrView(comments.bstrVal), u"one");
  VariantClear(&comments);
  VariantClear(&macro);
  EXPECT_EQ(Holder()->GetKeptBlock(), block);
  EXPECT_FALSE(Holder()->IsDirty()) << "marked saved after the conversion";
}

// Declining keeps the block without macros; a native save writes it as
// "DocumentMacro"/"V6Data"/"Data" and a save in the older format writes it
// back as the older stream, byte for byte. A block of 12 bytes or less is
// neither kept nor asked about.
TEST_F(OlderMacrosTest, ADeclinedConversionKeepsTheBlockForBothSaves) {
  const std::vector<uint8_t> block = Block();
  const std::string path = OlderFile("older-declined", block);
  InquiryListener questions(doc());
  questions.Answer(1);
  EXPECT_EQ(
      OnRoot(path, kVdaFileRead, [&](IStorage* root) { return Holder()->LoadOlderFormat(root); }),
      0u);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020BC9});
  EXPECT_EQ(Holder()->GetCount(), 0);
  EXPECT_EQ(Holder()->GetKeptBlock(), block);

  const std::string native = NewPath("older-native");
  ASSERT_EQ(Save(doc(), native), 1);
  const Listed listed = ListWithOlefile(native);
  ASSERT_EQ(listed.streams.count("DocumentMacro/V6Data/Data"), 1u);
  std::ostringstream hex;
  for (uint8_t b : block) hex << std::hex << (b < 16 ? "0" : "") << int(b);
  EXPECT_EQ(listed.streams.at("DocumentMacro/V6Data/Data").second, hex.str());

  const std::string older = NewPath("older-again");
  EXPECT_EQ(OnRoot(older, kVdaFileCreate,
                   [&](IStorage* root) { return Holder()->SaveOlderFormat(root); }),
            0u);
  const Listed again = ListWithOlefile(older);
  ASSERT_EQ(again.streams.count("BWSG_0002001D00011"), 1u);
  EXPECT_EQ(again.streams.at("BWSG_0002001D00011").second, hex.str());

  ViewTestDocument small(*container);
  small->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(small.get(), true));
  InquiryListener none(small.get());
  const std::string tiny = OlderFile("older-tiny", std::vector<uint8_t>(12, 1));
  EXPECT_EQ(OnRoot(tiny, kVdaFileRead,
                   [&](IStorage* root) { return small->GetMacroHolder()->LoadOlderFormat(root); }),
            0u);
  EXPECT_TRUE(none.Questions().empty());
  EXPECT_TRUE(small->GetMacroHolder()->GetKeptBlock().empty());
}

// Without a kept block, macros of the engine cannot go into the older
// format: the note 0x2020BC6 and no stream; with one, the note 0x2020BC5
// and the block is written.
TEST_F(OlderMacrosTest, TheEnginesMacrosCannotBeSavedInTheOlderFormat) {
  testsupport::AddMacro(Engine(), u"Hello", u"Beep");
  InquiryListener questions(doc());
  const std::string older = NewPath("older-none");
  EXPECT_EQ(OnRoot(older, kVdaFileCreate,
                   [&](IStorage* root) { return Holder()->SaveOlderFormat(root); }),
            0u);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020BC6});
  EXPECT_EQ(ListWithOlefile(older).streams.count("BWSG_0002001D00011"), 0u);
}

// An engine that fails when asked for its count counts as -1: with an
// older block kept, the save in the older format fails with 0x2020CF2 and
// writes nothing; without one, it notes 0x2020BC6 and writes nothing. The
// engine's error does not stay pending with the run time.
TEST_F(OlderMacrosTest, AnEngineFailingToCountRefusesTheOlderSave) {
  ASSERT_EQ(testsupport::CallMember(Engine(), u"CountFails", DISPATCH_PROPERTYPUT,
                                    {testsupport::VariantOfLong(1004)}, nullptr),
            S_OK);
  EXPECT_EQ(Holder()->GetCount(), -1);
  EXPECT_FALSE(SprGetLastError()->pending);
  InquiryListener questions(doc());
  const std::string none = NewPath("count-fails-none");
  EXPECT_EQ(
      OnRoot(none, kVdaFileCreate, [&](IStorage* root) { return Holder()->SaveOlderFormat(root); }),
      0u);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020BC6});
  EXPECT_EQ(ListWithOlefile(none).streams.count("BWSG_0002001D00011"), 0u);

  questions.Answer(1);
  const std::string path = OlderFile("count-fails-block", Block());
  ASSERT_EQ(
      OnRoot(path, kVdaFileRead, [&](IStorage* root) { return Holder()->LoadOlderFormat(root); }),
      0u);
  ASSERT_FALSE(Holder()->GetKeptBlock().empty());
  const std::string kept = NewPath("count-fails-kept");
  EXPECT_EQ(
      OnRoot(kept, kVdaFileCreate, [&](IStorage* root) { return Holder()->SaveOlderFormat(root); }),
      0x2020CF2u);
  EXPECT_EQ(ListWithOlefile(kept).streams.count("BWSG_0002001D00011"), 0u);
}

// A file of the native format whose macros are only an older block: the
// block is converted (no question) and the conversion noted.
TEST_F(OlderMacrosTest, ANativeFileWithOnlyTheOlderBlockConvertsIt) {
  const std::string path = NewPath("native-older");
  {
    FixtureFile file(path);
    const VdaHandle macros = file.Storage(file.Root(), u"DocumentMacro");
    const VdaHandle v6 = file.Storage(macros, u"V6Data");
    file.Stream(v6, u"Data",
                OlderMacroBlock({MacroRecord("Only", "", 1, 0), TextBytes("Sub C\nEnd Sub")}));
    file.Commit();
  }
  InquiryListener questions(doc());
  EXPECT_EQ(
      OnRoot(path, kVdaFileRead, [&](IStorage* root) { return Holder()->LoadFromStorage(root); }),
      0u);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020BCA});
  EXPECT_EQ(Holder()->GetCount(), 1);
  EXPECT_EQ(testsupport::MacroScript(Engine(), testsupport::VariantOfLong(1)), u"Sub C\r\nEnd Sub");
}

// The figure-edit record's pane origin (1/100 mm from the page's corner)
// becomes the top-left corner the active pane shows.
// What the figure-edit record gives the document and its active pane: the
// two words, the edited area in document units (x 40 / 100 less the origin
// and 16384), the zoom with the special zoom 1, and the background colour
// only when it is black or white (else the pane's own colours are used).
TEST_F(NativeDocumentTest, TheFigureEditRecordSetsTheRecordAndTheActivePane) {
  CEditPane* pane = doc()->GetActiveViewPane();
  ASSERT_NE(pane, nullptr);
  struct Case {
    uint32_t colour;
    COLORREF shown;
  };
  const COLORREF paper = doc()->GetApp()->GetPaperColour();
  int n = 0;
  for (const Case& c : {Case{0, 0}, Case{0x123456, paper}}) {
    SCOPED_TRACE(c.colour);
    std::vector<uint8_t> record(560, 0);
    shared::PutU32BE(record.data() + 4, 0x01020304);
    shared::PutU32BE(record.data() + 8, 0x0A0B0C0D);
    const int32_t area[] = {1000, 2000, 3000, 4000};
    for (int i = 0; i < 4; ++i) shared::PutU32BE(record.data() + 12 + 4 * i, area[i]);
    shared::PutU32BE(record.data() + 36, 0x10000 + 2500);  // only the low 16 bits count
    shared::PutU32BE(record.data() + 40, c.colour);
    const std::string path = NewPath("editeffects" + std::to_string(n++));
    {
      FixtureFile file(path);
      file.Stream(file.Root(), u"EditInfo", record);
      file.Commit();
    }
    pane->SetBackColorValue(0x00FF00);
    pane->SetUseBackColor(1);
    pane->SetZoomSpecial(4);
    doc()->SetFigureEditExecution(1);
    DocumentFileContext context(file_command::kLoad, doc());
    context.options->figureEdit = 1;
    context.options->partMask = 0;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    shared::PageSetRecord set = doc()->GetPageSet();
    EXPECT_EQ(LoadNativeDocument(context, &set), 1);
    VdaOrd61(context.file);
    const FigureEditRecord* edit = doc()->GetFigureEditRecord();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->word1, 0x01020304u);
    EXPECT_EQ(edit->word2, 0x0A0B0C0Du);
    const DocumentCoordinateState& coordinates = doc()->Coordinates();
    for (int i = 0; i < 4; ++i) {
      const int32_t origin = i % 2 ? coordinates.originY : coordinates.originX;
      EXPECT_EQ(edit->figureRect[static_cast<size_t>(i)], area[i] * 40 / 100 - origin - 16384)
          << i;
    }
    EXPECT_EQ(edit->zoom, 2500);
    EXPECT_EQ(edit->backgroundColour, c.colour);
    EXPECT_EQ(pane->GetZoom(), 2500);
    EXPECT_EQ(pane->GetZoomSpecial(), 1);
    EXPECT_EQ(pane->GetBackgroundColor(), c.shown);
    doc()->SetFigureEditExecution(0);
  }
}

TEST_F(NativeDocumentTest, TheFigureEditRecordScrollsThePaneToItsOrigin) {
  CEditPane* pane = doc()->GetActiveViewPane();
  ASSERT_NE(pane, nullptr);
  panetest::FirstPaint(pane);
  std::vector<uint8_t> record(560, 0);
  shared::PutU32BE(record.data() + 28, 5000);  // 50 mm
  shared::PutU32BE(record.data() + 32, 8000);  // 80 mm
  shared::PutU32BE(record.data() + 36, 4000);  // zoom
  const std::string path = NewPath("editorigin");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"EditInfo", record);
    file.Commit();
  }
  doc()->SetFigureEditExecution(1);
  DocumentFileContext context(file_command::kLoad, doc());
  context.options->figureEdit = 1;
  context.options->partMask = 0;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  EXPECT_EQ(LoadNativeDocument(context, &set), 1);
  VdaOrd61(context.file);
  doc()->SetFigureEditExecution(0);
  const DocumentCoordinateState& c = doc()->Coordinates();
  const int32_t x = 5000 * 40 / 100 - c.originX - 16384;
  const int32_t y = 8000 * 40 / 100 - c.originY - 16384;
  const RECT shown = pane->GetVisibleRect();
  // The pane moves by whole pixels: at the zoom one pixel is a few units.
  EXPECT_NEAR(shown.left, x, 8);
  EXPECT_NEAR(shown.top, y, 8);
}

// A paste frame's embedded object is saved beside the figures and tied to
// the frame again when the document is loaded; an item no saved frame
// shows stays out of the file.
TEST_F(PageTransferTest, APasteFramesItemIsSavedAndTiedToItsFrameAgain) {
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie));
  struct Revoke {
    DWORD cookie;
    ~Revoke() { CoRevokeClassObject(cookie); }
  } revoke{cookie};
  CDravItemContainer& items = *doc()->GetItemContainer();
  auto embed = [&](uint8_t native) {
    EXPECT_EQ(S_OK, OleUtlCreateNewItem(&items, CLSID_StandInEmbed));
    COleUtlItem* item = items.GetMostRecentItem();
    SetOleItemFreshMark(item, 0);
    IStandInEmbed* data = nullptr;
    auto* client = static_cast<COleUtlClientItem*>(item);
    EXPECT_EQ(S_OK, client->GetObject()->QueryInterface(IID_IStandInEmbed,
                                                        reinterpret_cast<void**>(&data)));
    EXPECT_EQ(S_OK, data->SetNative(&native, 1));
    data->Release();
    return item;
  };
  COleUtlItem* shown = embed(7);
  embed(9);  // no frame shows it
  const int32_t number = shown->GetItemNumber();
  paste_frame::Record frame{};
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(frame.data() + at, kOnPage);
    shared::PutI32LE(frame.data() + at + 4, kOnPage);
    shared::PutI32LE(frame.data() + at + 8, kOnPage + 400);
    shared::PutI32LE(frame.data() + at + 12, kOnPage + 300);
  }
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, number);
  ASSERT_EQ(doc()->AppendFigure(9, frame.data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  const std::string path = SavedFile(doc(), "items");
  EXPECT_EQ(items.GetSavingWord(), 0);
  const Listed listed = ListWithOlefile(path);
  EXPECT_EQ(listed.streams.count("BWOleItems"), 1u);

  ViewTestDocument loaded(*container);
  ASSERT_EQ(LoadAs(loaded.get(), path, [](DocumentFileContext&) {}), 0);
  CDravItemContainer& read = *loaded->GetItemContainer();
  ASSERT_EQ(read.GetItemCount(), 1u);
  COleUtlItem* item = read.FindItemByIndex(number);
  ASSERT_NE(item, nullptr);
  int32_t page = 0;
  int32_t index = -1;
  GetOleItemFrameLocation(item, &page, &index);
  EXPECT_EQ(page, 9);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(loaded->GetFigureCount(9), 1);
  paste_frame::Record back{};
  const shared::PageSetRecord& set = loaded->GetPageSet();
  ASSERT_GT(
      loaded->ReadFigureFrom(&set, 9, 0, back.data(), paste_frame::kRecordSize, FDM_PART_WHOLE), 0);
  EXPECT_EQ(shared::ReadI32LE(back.data() + paste_frame::kItemNumberAt), number);
  EXPECT_TRUE(back[paste_frame::kFlagsAt] & 0x02);

  // The same page inserted over it: the file's item number is taken, so
  // the inserted frame's item joins under a new number that its frame
  // carries.
  ASSERT_EQ(LoadAs(loaded.get(), path,
                   [](DocumentFileContext& context) {
                     DocumentTransferOptions& o = *context.options;
                     o.transferKind = transfer_kind::kOverlapInsert;
                     o.partMask = transfer_parts::kFigures;
                     o.firstPage = o.lastPage = o.inputPage = 9;
                   }),
            0);
  ASSERT_EQ(read.GetItemCount(), 2u);
  ASSERT_EQ(loaded->GetFigureCount(9), 2);
  ASSERT_GT(
      loaded->ReadFigureFrom(&set, 9, 1, back.data(), paste_frame::kRecordSize, FDM_PART_WHOLE), 0);
  const int32_t inserted = shared::ReadI32LE(back.data() + paste_frame::kItemNumberAt);
  EXPECT_NE(inserted, number);
  EXPECT_NE(read.FindItemByIndex(inserted), nullptr);
  EXPECT_NE(read.FindItemByIndex(inserted), item);

  // Inserted as a new page 3 (slot 11), the frame's item knows its place.
  ASSERT_EQ(LoadAs(loaded.get(), path,
                   [](DocumentFileContext& context) {
                     DocumentTransferOptions& o = *context.options;
                     o.transferKind = transfer_kind::kPages;
                     o.partMask = transfer_parts::kFigures;
                     o.firstPage = 9;
                     o.lastPage = 9;
                     o.inputPage = 11;
                   }),
            0);
  ASSERT_EQ(loaded->GetFigureCount(11), 1);
  ASSERT_GT(
      loaded->ReadFigureFrom(&set, 11, 0, back.data(), paste_frame::kRecordSize, FDM_PART_WHOLE),
      0);
  COleUtlItem* third =
      read.FindItemByIndex(shared::ReadI32LE(back.data() + paste_frame::kItemNumberAt));
  ASSERT_NE(third, nullptr);
  GetOleItemFrameLocation(third, &page, &index);
  EXPECT_EQ(page, 11);
  EXPECT_EQ(index, 0);
}

// A frame whose item the file lacks fails the load with 0x2020CE7 and
// leaves the document's figures as they were.
TEST_F(PageTransferTest, AFrameWithoutItsItemFailsTheLoad) {
  paste_frame::Record frame{};
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, 77);
  ViewTestDocument source(*container);
  const FDMPAGESET set = ToStorePageSet(source->GetPageSet());
  // Written straight into the store: the document would refuse a frame
  // without its item.
  ASSERT_TRUE(FdmSelectEditPage(source->FigureStore(), &set, 9));
  ASSERT_TRUE(FdmAppendFigure(source->FigureStore(), frame.data()));
  const std::string path = NewPath("noitem");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    IStorage* root = nullptr;
    ASSERT_EQ(VdaOrd71(file.Root(), kVdaInterfaceWrite, &root), 0);
    ASSERT_EQ(VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, source->FigureStore(), &set,
                                       kVdaWholeFigureParts),
              1);
    root->Release();
    file.Commit();
  }
  ASSERT_EQ(doc()->AppendFigure(12, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  EXPECT_EQ(LoadAs(doc(), path, [](DocumentFileContext&) {}), 0x2020CE7);
  EXPECT_EQ(doc()->GetFigureCount(9), 0);
  EXPECT_EQ(doc()->GetFigureCount(12), 1);
}

// A restored frame's item is loaded (ItemLoaded, 64) while the read goes
// on and becomes present only when the whole read succeeded: after a read
// that fails on a later frame, the item of an earlier one is not present.
TEST_F(PageTransferTest, ARestoredItemIsLoadedUntilTheReadSucceeds) {
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie));
  struct Revoke {
    DWORD cookie;
    ~Revoke() { CoRevokeClassObject(cookie); }
  } revoke{cookie};
  ViewTestDocument source(*container);
  CDravItemContainer& items = *source->GetItemContainer();
  ASSERT_EQ(S_OK, OleUtlCreateNewItem(&items, CLSID_StandInEmbed));
  COleUtlItem* embedded = items.GetMostRecentItem();
  SetOleItemFreshMark(embedded, 0);
  auto frameOf = [](int32_t number) {
    paste_frame::Record frame{};
    frame[0] = 1;
    shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
    shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
    for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
      shared::PutI32LE(frame.data() + at, kOnPage);
      shared::PutI32LE(frame.data() + at + 4, kOnPage);
      shared::PutI32LE(frame.data() + at + 8, kOnPage + 400);
      shared::PutI32LE(frame.data() + at + 12, kOnPage + 300);
    }
    shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, number);
    return frame;
  };
  ASSERT_EQ(source->AppendFigure(9, frameOf(embedded->GetItemNumber()).data()), 1);
  const std::string path = SavedFile(source.get(), "loaded-items");

  // A whole read: the item is present and no longer merely loaded.
  {
    ViewTestDocument loaded(*container);
    ASSERT_EQ(LoadAs(loaded.get(), path, [](DocumentFileContext&) {}), 0);
    CDravItemContainer& read = *loaded->GetItemContainer();
    ASSERT_EQ(read.GetItemCount(), 1u);
    COleUtlItem* item = read.GetItemList().front();
    EXPECT_TRUE(OleItemHasFlags(item, ItemPresent));
    EXPECT_FALSE(OleItemHasFlags(item, ItemLoaded));
  }

  // The same file with a second frame whose item it lacks (written
  // straight into the store and over the file's figures): the read fails
  // on it, and the first frame's item stays merely loaded.
  const FDMPAGESET set = ToStorePageSet(source->GetPageSet());
  ASSERT_TRUE(FdmSelectEditPage(source->FigureStore(), &set, 9));
  ASSERT_TRUE(FdmAppendFigure(source->FigureStore(), frameOf(77).data()));
  {
    VdaHandle file = kVdaNoHandle;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileChange, &file), 0);
    IStorage* root = nullptr;
    ASSERT_EQ(VdaOrd71(file, kVdaInterfaceWrite, &root), 0);
    EXPECT_EQ(VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, source->FigureStore(), &set,
                                       kVdaWholeFigureParts),
              1);
    root->Release();
    EXPECT_EQ(VdaCommitFile(file), 0);
    VdaOrd61(file);
  }
  ViewTestDocument failed(*container);
  ASSERT_EQ(LoadAs(failed.get(), path, [](DocumentFileContext&) {}), 0x2020CE7);
  CDravItemContainer& read = *failed->GetItemContainer();
  ASSERT_EQ(read.GetItemCount(), 1u);
  COleUtlItem* item = read.GetItemList().front();
  EXPECT_TRUE(OleItemHasFlags(item, ItemLoaded));
  EXPECT_FALSE(OleItemHasFlags(item, ItemPresent));
}

// The document's DocumentMacros without an argument answers the engine,
// made on first use; a macro added through the holder has its script and
// comment.
TEST_F(NativeDocumentTest, DocumentMacrosAnswersTheEngineAndAddedMacrosHaveTheirTexts) {
  doc()->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc(), false));
  shared::OwnedScriptValue engine;
  ASSERT_EQ(InvokeDocumentMacros(doc(), {}, &engine), 0);
  CDravDocMacrosSite* holder = doc()->GetMacroHolder();
  ASSERT_NE(holder->GetSite(), nullptr) << "a site made on first use";
  IUnknown* object = engine.GetInterface();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(testsupport::MacroCount(object), 0);
  object->Release();

  holder->AddMacro(u"Hello", u"greets", u"Beep");
  EXPECT_EQ(holder->GetCount(), 1);
  VARIANT macro, comments;
  ASSERT_EQ(testsupport::CallMember(holder->GetSite()->GetEngine(), u"Item", DISPATCH_METHOD,
                                    {testsupport::VariantOfText(u"Hello")}, &macro),
            S_OK);
  ASSERT_EQ(
      testsupport::CallMember(macro.pdispVal, u"Comments", DISPATCH_PROPERTYGET, {}, &comments),
      S_OK);
  EXPECT_EQ(com::BstrView(comments.bstrVal), u"greets");
  EXPECT_EQ(testsupport::MacroScript(holder->GetSite()->GetEngine(),
                                     testsupport::VariantOfText(u"Hello")),
            u"Beep");
  VariantClear(&comments);
  VariantClear(&macro);

  // With one argument the member answers the engine's macro of that name
  // or number.
  for (const bool byName : {true, false}) {
    SCOPED_TRACE(byName);
    shared::ScriptValue which;
    if (byName) {
      which.InitFromScriptString(shared::CScriptString(u"Hello"));
    } else {
      which.SetLong(1);
    }
    shared::OwnedScriptValue answered;
    // The run time's stack takes the argument over.
    ASSERT_EQ(InvokeDocumentMacros(doc(), {which}, &answered), 0);
    IUnknown* one = answered.GetInterface();
    ASSERT_NE(one, nullptr);
    VARIANT script;
    ASSERT_EQ(testsupport::CallMember(one, u"Script", DISPATCH_PROPERTYGET, {}, &script), S_OK);
    EXPECT_EQ(com::BstrView(script.bstrVal), u"Beep");
    VariantClear(&script);
    one->Release();
  }
}

// An area save writes the selected figures alone, moved so that their
// bounding rectangle's top-left corner is the page origin.
TEST_F(PageTransferTest, AnAreaSaveWritesTheSelectionAtThePageOrigin) {
  const int16_t page = static_cast<int16_t>(doc()->GetFirstPageIndex());
  ASSERT_EQ(doc()->AppendFigure(page, LineRecord(kOnPage + 500, 1, kOnPage + 300).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(page, LineRecord(kOnPage + 900, 1, kOnPage + 700).data()), 1);
  CSelectionManager* selection = doc()->GetSelectionManager();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(selection->AddToWorkingSelection(page, 1), 1);
  selection->CommitWorkingSelection(1, 0);
  const std::string path = NewPath("area-selection");
  DocumentFileContext context(file_command::kSaveAs, doc());
  context.options->transferKind = transfer_kind::kArea;
  context.options->partMask = transfer_parts::kFigures;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  ASSERT_EQ(SaveNativeDocument(context, &set), 1);
  EXPECT_EQ(VdaCommitFile(context.file), 0);
  VdaOrd61(context.file);

  ViewTestDocument loaded(*container);
  ASSERT_EQ(LoadAs(loaded.get(), path, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(FirstXs(loaded.get(), 9), std::vector<int32_t>{-16384});
  for (int slot = 1; slot <= 107; ++slot) {
    if (slot != 9) EXPECT_EQ(loaded->GetFigureCount(slot), 0) << slot;
  }
}

// A figure-edit save keeps only the first normal page: the figures of any
// other page ask 0x20211F7 once; the answer 6 cancels the save, another
// answer sets the notice.
TEST_F(PageTransferTest, AFigureEditSaveThatDropsFiguresAsksOnce) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(11, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  doc()->SetFigureEditExecution(1);
  struct Case {
    LONG answer;
    int32_t raised;
    int32_t notice;
  };
  const Case cases[] = {{6, 0x2020CE9, 0}, {7, 0, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string path = NewPath("figure-edit" + std::to_string(n++));
    DocumentFileContext context(file_command::kSave, doc());
    context.options->figureEdit = 1;
    context.options->partMask = transfer_parts::kFigures;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file),
              0);
    InquiryListener questions(doc());
    questions.Answer(c.answer);
    shared::PageSetRecord set = doc()->GetPageSet();
    int32_t raised = 0;
    try {
      SaveNativeDocument(context, &set);
    } catch (const CSprException& e) {
      raised = e.Number();
      SprClearErrorState();
    }
    VdaOrd61(context.file);
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x20211F7});
    EXPECT_EQ(context.options->notice, c.notice);
  }
  doc()->SetFigureEditExecution(0);
}

// Reading the print settings updates the document's page (its paper) from
// what was read and marks the page changed; it neither fits the margins to the
// printer (which keeps a margin within half the paper) nor marks the
// document modified. A top margin of 200 mm on an A4 paper stays.
TEST_F(NativeDocumentTest, ReadPrintSettingsUpdateTheDocumentsPageAsRead) {
  struct Case {
    const char* name;
    bool divided;  // divided printing asks for "PrintStyle10"
  };
  for (const Case& c : {Case{"short", false}, Case{"long", true}}) {
    SCOPED_TRACE(c.name);
    ViewTestDocument first(*container);
    CPageSetup::Values& saved = first->GetPageSetup()->m_values;
    ASSERT_EQ(PRN_SelectPaperByName(&saved.paper, u"A4"), 0);
    saved.topMargin = 20000;
    saved.dividedPrinting = c.divided ? 1 : 0;
    const std::string path = NewPath(std::string("margin-") + c.name);
    ASSERT_EQ(Save(first.get(), path), 1);
    ViewTestDocument second(*container);
    second->ClearPageChangeFlags();
    second->ClearModified(false);
    ASSERT_EQ(Load(second.get(), path), 1);
    EXPECT_EQ(second->GetPageSetup()->m_values.topMargin, 20000);
    EXPECT_EQ(second->GetPageFrame().height, 11880);
    EXPECT_TRUE(second->IsPageChanged());
    EXPECT_FALSE(second->IsModified());
  }
  // The older block of 302 bytes read into the document's page setup: A4,
  // a top margin of 8000 document units (200 mm).
  std::vector<uint8_t> block(302, 0);
  shared::PutU16LE(block.data() + 18, 8000);
  for (size_t at : {30, 32, 34, 36}) shared::PutU16LE(block.data() + at, 3);
  const std::string path = NewPath("older302");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"Block", block);
    file.Commit();
  }
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &file), 0);
  {
    DocElement stream(DocElement::Kind::kStream);
    OpenDocStream(file, u"Block", stream.Out());
    doc()->ClearPageChangeFlags();
    EXPECT_EQ(ReadOlder302(*doc()->GetPageSetup(), stream.get()), 302u);
  }
  VdaOrd61(file);
  EXPECT_EQ(doc()->GetPageSetup()->m_values.topMargin, 20000);
  EXPECT_EQ(doc()->GetPageFrame().height, 11880);
  EXPECT_TRUE(doc()->IsPageChanged());
}

// A document that brings no paper leaves the default paper: a custom
// 48000 x 48000 paper, without divided printing.
TEST_F(NativeDocumentTest, AFileWithoutAPrintStyleLeavesTheDefaultPaper) {
  const std::string path = NewPath("nopaper");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
    file.Storage(file.Root(), u"DocumentInfo");
    file.Commit();
  }
  CPageSetup::Values& v = doc()->GetPageSetup()->m_values;
  v.dividedPrinting = 1;
  ASSERT_EQ(Load(doc(), path), 1);
  EXPECT_EQ(v.paper.paperSize, 0);
  EXPECT_EQ(v.paper.width, 48000);
  EXPECT_EQ(v.paper.height, 48000);
  EXPECT_EQ(v.dividedPrinting, 0);
  // The document's page and paper rectangles take the whole 48000 units.
  FDMRECT page{};
  FDMRECT paper{};
  doc()->GetPageRect(&page, 0);
  doc()->GetPageRect(&paper, CDravDoc::kPaperRectMode);
  const auto& m = doc()->GetPrintStyle().margins;  // left, right, top, bottom
  EXPECT_EQ(page.right - page.left, 48000);
  EXPECT_EQ(page.bottom - page.top, 48000);
  EXPECT_EQ(paper.right - paper.left, 48000 + m[0] + m[1]);
  EXPECT_EQ(paper.bottom - paper.top, 48000 + m[2] + m[3]);
}

namespace {

// A native file holding the figures of a page set as they are, written
// past the document's own save (which would filter and mark them).
void WriteFigureFile(const std::string& path, CDravDoc* owner, const shared::PageSetRecord& pages) {
  FixtureFile file(path);
  file.Stream(file.Root(), u"PageCount", PageCountBytes(4));
  IStorage* root = nullptr;
  ASSERT_EQ(VdaOrd71(file.Root(), kVdaInterfaceWrite, &root), 0);
  const FDMPAGESET set = ToStorePageSet(pages);
  ASSERT_EQ(VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, owner->FigureStore(), &set,
                                     kVdaWholeFigureParts),
            1);
  root->Release();
  file.Commit();
}

// Appends a record straight into a slot of the document's own page set.
void PutIntoSlot(CDravDoc* document, int slot, const std::vector<uint8_t>& record) {
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  ASSERT_TRUE(FdmSelectEditPage(document->FigureStore(), &set, slot));
  ASSERT_TRUE(FdmAppendFigure(document->FigureStore(), record.data()));
}

// An old spline (kind 8) with an empty first list and m defining points.
std::vector<uint8_t> OldSpline(int m, int32_t x) {
  const uint16_t length = static_cast<uint16_t>(18 + 2 + 8 * m);
  std::vector<uint8_t> r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6008);
  shared::PutU16LE(r.data() + 4, length);
  shared::PutU16LE(r.data() + 18, static_cast<uint16_t>(m));
  for (int i = 0; i < m; ++i) {
    shared::PutI32LE(r.data() + 20 + 8 * i, x + 100 * i);
    shared::PutI32LE(r.data() + 24 + 8 * i, kOnPage + (i % 2) * 50);
  }
  return r;
}

// A fill of outlines in the current form (plane 255).
std::vector<uint8_t> FillOf(const std::vector<std::vector<uint8_t>>& outlines) {
  std::vector<uint8_t> r(44 + 2 * outlines.size(), 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x600A);
  shared::PutU16LE(r.data() + 6, static_cast<uint16_t>(outlines.size()));
  for (size_t i = 0; i < outlines.size(); ++i) {
    shared::PutU16LE(r.data() + 44 + 2 * i, static_cast<uint16_t>(r.size()));
    r.insert(r.end(), outlines[i].begin(), outlines[i].end());
    r[r.size() - outlines[i].size()] = 255;
  }
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  return r;
}

// An image frame (kind 15) with its flag byte at 22.
std::vector<uint8_t> ImageFrameAt(int32_t x, uint8_t flags) {
  std::vector<uint8_t> r(60, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x600F);
  shared::PutU16LE(r.data() + 4, 60);
  shared::PutI32LE(r.data() + 6, x);
  shared::PutI32LE(r.data() + 10, kOnPage);
  shared::PutI32LE(r.data() + 14, x + 400);
  shared::PutI32LE(r.data() + 18, kOnPage + 300);
  r[22] = flags;
  return r;
}

// The kind, plane and byte 22 of each figure of a slot.
struct Seen {
  int kind;
  int plane;
  int byte22;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> FiguresOf(CDravDoc* document, const shared::PageSetRecord& set, int slot) {
  std::vector<Seen> seen;
  HFDM store = document->FigureStore();
  const FDMPAGESET pages = ToStorePageSet(set);
  std::vector<uint8_t> r(28000);
  for (int n = 0; n < FdmGetFigureCount(store, &pages, slot); ++n) {
    EXPECT_TRUE(FdmSelectPage(store, &pages, slot));
    EXPECT_GT(FdmReadFigure(store, n, r.data(), 28000, FDM_PART_WHOLE), 0);
    seen.push_back({r[2] & 0x1F, r[0], r[22]});
  }
  return seen;
}

}  // namespace

// A whole-document load gives a document whose page counts were narrowed
// (a page set taken over with fewer pages named) its 99 pages and 8
// background pages back, and its figures land on their pages.
TEST_F(PageTransferTest, AWholeDocumentLoadRestoresTheFullPageCounts) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  const std::string path = SavedFile(source.get(), "counts");
  shared::PageSetRecord full{};
  ASSERT_TRUE(doc()->CreatePageSet(&full, 99, 8));
  {
    ViewTestDocument target(*container);
    target->ChangePageSet({int32_t(full.blocks[0]), int32_t(full.blocks[1]),
                           int32_t(full.blocks[2]), int32_t(full.blocks[3])},
                          50, 4);
    ASSERT_EQ(target->GetNormalPageCount(), 50);
    ASSERT_EQ(LoadAs(target.get(), path, [](DocumentFileContext&) {}), 0);
    EXPECT_EQ(target->GetNormalPageCount(), 99);
    EXPECT_EQ(target->GetBackPageCount(), 8);
    EXPECT_NE(target->GetPageObject(107), nullptr) << "settings for every page";
    EXPECT_EQ(FirstXs(target.get(), 9), std::vector<int32_t>{kOnPage});
  }
  doc()->FreePageSet(&full);
}

// In figure edit the loaded figures of old kinds are converted: an old
// spline becomes a Bezier curve in its place; a reference definition that
// would become several figures is left out with the notice. Outside figure
// edit a file of the current generation keeps them as they are.
TEST_F(PageTransferTest, FigureEditConvertsFiguresOfOldKinds) {
  ViewTestDocument source(*container);
  PutIntoSlot(source.get(), 0,
              FillOf(std::vector<std::vector<uint8_t>>(7, OldSpline(40, kOnPage))));
  PutIntoSlot(source.get(), 9, OldSpline(3, kOnPage));
  PutIntoSlot(source.get(), 9, LineRecord(kOnPage, 1, kOnPage));
  const std::string path = NewPath("oldkinds");
  WriteFigureFile(path, source.get(), source->GetPageSet());
  struct Case {
    int32_t figureEdit;
    std::vector<Seen> page;
    int references;
    int32_t notice;
  };
  const Case cases[] = {
      {1, {{9, 1, 0}, {1, 1, 0}}, 0, 1},
      {0, {{8, 1, 0}, {1, 1, 0}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figureEdit);
    ViewTestDocument target(*container);
    target->SetFigureEditExecution(c.figureEdit);
    EXPECT_EQ(LoadAs(target.get(), path,
                     [&](DocumentFileContext& context) {
                       context.options->figureEdit = c.figureEdit;
                       context.options->partMask = transfer_parts::kFigures;
                     }),
              0);
    std::vector<Seen> page = FiguresOf(target.get(), target->GetPageSet(), 9);
    for (Seen& s : page) s.byte22 = 0;  // only kinds and planes are compared
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(target->GetFigureCount(0), c.references);
    EXPECT_EQ(notice_, c.notice);
    target->SetFigureEditExecution(0);
  }
}

// A whole document's post-processing covers the slots up to the one before
// the slot count: the planes of slot 108 become used, those of slot 109 do
// not.
TEST_F(PageTransferTest, AWholeDocumentPostProcessesUpToTheSlotBeforeTheCount) {
  ViewTestDocument source(*container);
  PutIntoSlot(source.get(), 9, LineRecord(kOnPage, 1, kOnPage));
  PutIntoSlot(source.get(), 108, LineRecord(kOnPage, 6, kOnPage));
  PutIntoSlot(source.get(), 109, LineRecord(kOnPage, 7, kOnPage));
  const std::string path = NewPath("lastslots");
  WriteFigureFile(path, source.get(), source->GetPageSet());
  ViewTestDocument target(*container);
  target->MemberState().usedPlanes = 0;
  ASSERT_EQ(LoadAs(target.get(), path, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(target->MemberState().usedPlanes, 0x1 | 0x20);
}

// An internal save copies the first slot once and the range of pages
// besides: the background page and the page both reach the file.
TEST_F(PageTransferTest, AnInternalSaveCopiesTheFirstSlotOnceAndTheRange) {
  ASSERT_EQ(doc()->AppendFigure(1, LineRecord(kOnPage + 1, 1, kOnPage).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(kOnPage + 9, 1, kOnPage).data()), 1);
  const std::string path = NewPath("internal");
  DocumentFileContext context(file_command::kInternalSave, doc());
  context.internalTransfer = 1;
  context.options->transferKind = transfer_kind::kInternal;
  context.options->partMask = transfer_parts::kFigures;
  context.options->firstPage = 1;
  context.options->lastPage = 108;
  context.options->inputPage = 1;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  ASSERT_EQ(SaveNativeDocument(context, &set), 1);
  EXPECT_EQ(VdaCommitFile(context.file), 0);
  VdaOrd61(context.file);
  ViewTestDocument loaded(*container);
  ASSERT_EQ(LoadAs(loaded.get(), path, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(FirstXs(loaded.get(), 1), std::vector<int32_t>{kOnPage + 1});
  EXPECT_EQ(FirstXs(loaded.get(), 9), std::vector<int32_t>{kOnPage + 9});
}

// Reference figures loaded with the document's must stay below 1000:
// 998 and one more load, 999 and one more raise 0x2020DFF.
TEST_F(PageTransferTest, TooManyReferenceFiguresRaise) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(0, NamedGroup(source->FigureStore(), "extra", kOnPage).data()), 1);
  const std::string path = SavedFile(source.get(), "onereference");
  struct Case {
    int own;
    int32_t raised;
  };
  const Case cases[] = {{998, 0}, {999, 0x2020DFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    ViewTestDocument target(*container);
    for (int i = 0; i < c.own; ++i) {
      const std::string name = "def" + std::to_string(i);
      PutIntoSlot(target.get(), 0, NamedGroup(target->FigureStore(), name.c_str(), kOnPage));
    }
    EXPECT_EQ(LoadAs(target.get(), path,
                     [](DocumentFileContext& context) {
                       context.options->transferKind = transfer_kind::kReferenceFigures;
                       context.options->partMask = transfer_parts::kFigures;
                     }),
              c.raised);
    EXPECT_EQ(target->GetFigureCount(0), c.raised ? c.own : c.own + 1);
  }
}

// An insert into a document that holds 1000 reference figures or more
// leaves it the first 999 and sets the notice.
TEST_F(PageTransferTest, AnInsertTrimsTheReferenceFiguresTo999) {
  ViewTestDocument source(*container);
  ASSERT_EQ(source->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  const std::string path = SavedFile(source.get(), "trim");
  struct Case {
    int own;
    int kept;
    int32_t notice;
  };
  const Case cases[] = {{999, 999, 0}, {1001, 999, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    ViewTestDocument target(*container);
    for (int i = 0; i < c.own; ++i) {
      const std::string name = "def" + std::to_string(i);
      PutIntoSlot(target.get(), 0, NamedGroup(target->FigureStore(), name.c_str(), kOnPage));
    }
    EXPECT_EQ(LoadAs(target.get(), path,
                     [](DocumentFileContext& context) {
                       DocumentTransferOptions& o = *context.options;
                       o.transferKind = transfer_kind::kOverlapInsert;
                       o.partMask = transfer_parts::kFigures;
                       o.firstPage = o.lastPage = o.inputPage = 9;
                     }),
              0);
    EXPECT_EQ(target->GetFigureCount(0), c.kept);
    EXPECT_EQ(target->GetReferenceMasterName(998), "def998");
    EXPECT_EQ(notice_, c.notice);
    EXPECT_EQ(target->GetFigureCount(9), 1);
  }
}

// A reference-figure save of a document without reference figures raises
// 0x2020C12.
TEST_F(PageTransferTest, AReferenceSaveWithoutDefinitionsRaises) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  const std::string path = NewPath("noreferencesave");
  DocumentFileContext context(file_command::kSaveReferFig, doc());
  context.options->transferKind = transfer_kind::kReferenceFigures;
  context.options->partMask = transfer_parts::kFigures;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  int32_t raised = 0;
  try {
    SaveNativeDocument(context, &set);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  VdaOrd61(context.file);
  EXPECT_EQ(raised, 0x2020C12);
}

// A paste frame whose item the document does not hold fails the save with
// 0x2020CE8.
TEST_F(PageTransferTest, AFrameWhoseItemIsMissingFailsTheSave) {
  paste_frame::Record frame{};
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(frame.data() + at, kOnPage);
    shared::PutI32LE(frame.data() + at + 4, kOnPage);
    shared::PutI32LE(frame.data() + at + 8, kOnPage + 400);
    shared::PutI32LE(frame.data() + at + 12, kOnPage + 300);
  }
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, 77);
  // Written straight into the store: the document would refuse a frame
  // without its item.
  PutIntoSlot(doc(), 9, std::vector<uint8_t>(frame.begin(), frame.end()));
  const std::string path = NewPath("itemmissing");
  DocumentFileContext context(file_command::kSaveAs, doc());
  context.options->partMask = transfer_parts::kFigures;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = doc()->GetPageSet();
  int32_t raised = 0;
  try {
    SaveNativeDocument(context, &set);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  VdaOrd61(context.file);
  EXPECT_EQ(raised, 0x2020CE8);
  EXPECT_EQ(doc()->GetItemContainer()->GetSavingWord(), 0) << "the saving flag is cleared";
}

// Declining the question about a cut range (4, or no answer: -1) cancels
// the insert with 0x2020CE9 and leaves the document's pages.
TEST_F(PageTransferTest, DecliningTheCutRangeCancels) {
  ViewTestDocument source(*container);
  for (int page = 1; page <= 20; ++page) {
    ASSERT_EQ(source->AppendFigure(8 + page, LineRecord(kOnPage + page, 1, kOnPage).data()), 1);
  }
  const std::string path = SavedFile(source.get(), "declined");
  for (LONG answer : {4L, -1L}) {
    SCOPED_TRACE(answer);
    ViewTestDocument target(*container);
    ASSERT_EQ(target->AppendFigure(98, LineRecord(kOnPage, 1, kOnPage).data()), 1);
    InquiryListener questions(target.get());
    questions.Answer(answer);
    EXPECT_EQ(LoadAs(target.get(), path,
                     [](DocumentFileContext& context) {
                       DocumentTransferOptions& o = *context.options;
                       o.transferKind = transfer_kind::kPages;
                       o.partMask = transfer_parts::kFigures;
                       o.firstPage = 12 + 8;
                       o.lastPage = 20 + 8;
                       o.inputPage = 100;
                     }),
              0x2020CE9);
    EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEE});
    EXPECT_EQ(FirstXs(target.get(), 98), std::vector<int32_t>{kOnPage});
    for (int slot = 99; slot <= 107; ++slot) EXPECT_EQ(target->GetFigureCount(slot), 0) << slot;
  }
}

// The answer 6 to the question about a same-named reference figure
// cancels the insert with 0x2020CE9; the document keeps its definitions.
TEST_F(PageTransferTest, TheAnswer6ToASameNamedReferenceCancels) {
  ViewTestDocument source(*container);
  HFDM store = source->FigureStore();
  ASSERT_EQ(source->AppendFigure(0, NamedGroup(store, "door", kOnPage + 1).data()), 1);
  ASSERT_EQ(source->AppendFigure(0, NamedGroup(store, "window", kOnPage + 2).data()), 1);
  const std::string path = SavedFile(source.get(), "samename");
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "door", kOnPage + 7).data()), 1);
  InquiryListener questions(doc());
  questions.Answer(6);
  EXPECT_EQ(LoadAs(doc(), path,
                   [](DocumentFileContext& context) {
                     context.options->transferKind = transfer_kind::kReferenceFigures;
                     context.options->partMask = transfer_parts::kFigures;
                   }),
            0x2020CE9);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEC});
  ASSERT_EQ(doc()->GetReferenceMasterCount(), 1);
  EXPECT_EQ(doc()->GetReferenceMasterName(0), "door");
}

// Background pages have their own room: an overlap insert of three at
// background page 7 asks and takes two; a page insert of background pages
// into a document whose 8 background pages are used raises 0x2020E05.
TEST_F(PageTransferTest, BackgroundPagesHaveTheirOwnRoom) {
  ViewTestDocument source(*container);
  for (int page = 1; page <= 3; ++page) {
    ASSERT_EQ(source->AppendFigure(page, LineRecord(kOnPage + page, 1, kOnPage).data()), 1);
  }
  const std::string path = SavedFile(source.get(), "background");
  {
    ViewTestDocument target(*container);
    InquiryListener questions(target.get());
    EXPECT_EQ(LoadAs(target.get(), path,
                     [](DocumentFileContext& context) {
                       DocumentTransferOptions& o = *context.options;
                       o.transferKind = transfer_kind::kOverlapInsert;
                       o.partMask = transfer_parts::kFigures;
                       o.firstPage = 1;
                       o.lastPage = 3;
                       o.inputPage = 7;
                     }),
              0);
    EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x2020CEE});
    EXPECT_EQ(FirstXs(target.get(), 7), std::vector<int32_t>{kOnPage + 1});
    EXPECT_EQ(FirstXs(target.get(), 8), std::vector<int32_t>{kOnPage + 2});
    EXPECT_EQ(target->GetFigureCount(9), 0);
  }
  ViewTestDocument full(*container);
  ASSERT_EQ(full->AppendFigure(8, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  EXPECT_EQ(LoadAs(full.get(), path,
                   [](DocumentFileContext& context) {
                     DocumentTransferOptions& o = *context.options;
                     o.transferKind = transfer_kind::kPages;
                     o.partMask = transfer_parts::kFigures;
                     o.firstPage = o.lastPage = 1;
                     o.inputPage = 2;
                   }),
            0x2020E05);
  EXPECT_EQ(full->GetFigureCount(2), 0);
}

// A figure-edit save takes its planes from the active pane: without one
// the framework's memory exception passes.
TEST_F(PageTransferTest, AFigureEditSaveWithoutAnActivePaneRaisesTheMemoryException) {
  ViewTestDocument inactive(*container);
  ASSERT_EQ(inactive->AppendFigure(9, LineRecord(kOnPage, 1, kOnPage).data()), 1);
  ASSERT_EQ(inactive->GetActiveViewPane(), nullptr);
  inactive->SetFigureEditExecution(1);
  const std::string path = NewPath("nopane");
  DocumentFileContext context(file_command::kSave, inactive.get());
  context.options->figureEdit = 1;
  context.options->partMask = transfer_parts::kFigures;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &context.file), 0);
  shared::PageSetRecord set = inactive->GetPageSet();
  bool memory = false;
  try {
    SaveNativeDocument(context, &set);
  } catch (CException* e) {
    memory = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
    e->Delete();
  }
  VdaOrd61(context.file);
  inactive->SetFigureEditExecution(0);
  EXPECT_TRUE(memory);
}

// A loaded figure whose plane byte is 255 takes plane 1 (and passes a file
// plane mask of plane 1); a figure of another plane outside the mask is
// left out.
TEST_F(PageTransferTest, APlaneByteOf255BecomesPlane1) {
  ViewTestDocument source(*container);
  PutIntoSlot(source.get(), 9, LineRecord(kOnPage, 255, kOnPage));
  PutIntoSlot(source.get(), 9, LineRecord(kOnPage + 10, 2, kOnPage));
  const std::string path = NewPath("plane255");
  WriteFigureFile(path, source.get(), source->GetPageSet());
  ViewTestDocument target(*container);
  EXPECT_EQ(LoadAs(target.get(), path,
                   [](DocumentFileContext& context) {
                     DocumentTransferOptions& o = *context.options;
                     o.transferKind = transfer_kind::kOverlapInsert;
                     o.partMask = transfer_parts::kFigures;
                     o.firstPage = o.lastPage = o.inputPage = 9;
                     o.filePlaneMask = 0x1;
                   }),
            0);
  const std::vector<Seen> page = FiguresOf(target.get(), target->GetPageSet(), 9);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].plane, 1);
  EXPECT_EQ(FirstXs(target.get(), 9), std::vector<int32_t>{kOnPage});
}

// An image frame gets flag 0x02 at byte 22 on its way into the file and on
// its way into the document.
TEST_F(PageTransferTest, ImageFramesAreFlaggedOnSaveAndLoad) {
  // Save: the file's own figures, read past the document's load.
  PutIntoSlot(doc(), 9, ImageFrameAt(kOnPage, 0x01));
  const std::string saved = SavedFile(doc(), "imagesave");
  {
    DocumentFileContext context(file_command::kLoad, doc());
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(saved).c_str(), kVdaFileRead, &context.file),
              0);
    IStorage* root = nullptr;
    ASSERT_EQ(VdaOrd71(context.file, kVdaInterfaceRead, &root), 0);
    shared::PageSetRecord read{};
    ASSERT_TRUE(doc()->CreatePageSet(&read, 99, 8));
    const FDMPAGESET set = ToStorePageSet(read);
    EXPECT_EQ(VdaReadFiguresFromStorage(root, kVdaStorageFigureForm, doc()->FigureStore(), &set,
                                        kVdaWholeFigureParts),
              1);
    root->Release();
    VdaOrd61(context.file);
    EXPECT_EQ(FiguresOf(doc(), read, 9), (std::vector<Seen>{{15, 1, 0x03}}));
    doc()->FreePageSet(&read);
  }
  // Load: a file whose frame lacks the flag.
  ViewTestDocument source(*container);
  PutIntoSlot(source.get(), 9, ImageFrameAt(kOnPage, 0x00));
  const std::string path = NewPath("imageload");
  WriteFigureFile(path, source.get(), source->GetPageSet());
  ViewTestDocument target(*container);
  ASSERT_EQ(LoadAs(target.get(), path, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(FiguresOf(target.get(), target->GetPageSet(), 9), (std::vector<Seen>{{15, 1, 0x02}}));
}

// A document run embedded keeps the print settings its container gave it
// (not even reset to the default paper), unless the container lets it edit
// fully.
TEST_F(NativeDocumentTest, AnEmbeddedDocumentKeepsItsContainersPrintSettings) {
  ViewTestDocument source(*container);
  CPageSetup::Values& given = source->GetPageSetup()->m_values;
  given.paper.paperSize = 0;
  given.paper.width = 30000;
  given.paper.height = 20000;
  const std::string path = NewPath("embeddedpaper");
  ASSERT_EQ(Save(source.get(), path), 1);
  container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(1));
  struct Case {
    bool fullEditing;
    int32_t width;
  };
  const Case cases[] = {{false, 25000}, {true, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullEditing);
    ViewTestDocument target(*container);
    ASSERT_TRUE(target->IsRunEmbedded());
    target->SetContainerFlag26(c.fullEditing);
    CPageSetup::Values& own = target->GetPageSetup()->m_values;
    own.paper.paperSize = 0;
    own.paper.width = 25000;
    own.paper.height = 25000;
    EXPECT_EQ(Load(target.get(), path), 1);
    EXPECT_EQ(own.paper.width, c.width);
  }
}

// Pages inserted with the paper fit are scaled whatever the size of their
// records: a composite past 7000 bytes is scaled like a line.
TEST_F(NativeDocumentTest, APaperFitScalesRecordsOfAnySize) {
  ViewTestDocument source(*container);
  std::vector<uint8_t> group(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(group.data());
  group[figures::kPlaneAt] = 1;
  for (int i = 0; i < 200; ++i) {
    // A polyline of four points.
    std::vector<uint8_t> child(18 + 32, 0);
    child[0] = 1;
    shared::PutU16LE(child.data() + 2, 0x6006);
    shared::PutU16LE(child.data() + 4, static_cast<uint16_t>(child.size()));
    shared::PutU16LE(child.data() + 16, 4);
    for (int k = 0; k < 4; ++k) {
      shared::PutI32LE(child.data() + 18 + 8 * k, kOnPage + i + 100 * k);
      shared::PutI32LE(child.data() + 22 + 8 * k, kOnPage + 50 * (k % 2));
    }
    ASSERT_TRUE(figures::AppendCompositeChild(source->FigureStore(), group.data(), child.data()));
  }
  ASSERT_GT(shared::ReadU16LE(group.data() + figures::kLengthAt), 7000);
  ASSERT_EQ(source->AppendFigure(9, group.data()), 1);
  const std::string path = NewPath("fitlarge");
  {
    FixtureFile file(path);
    std::vector<uint8_t> head = PageCountBytes(4);
    shared::PutU32BE(head.data() + 12, 1);
    file.Stream(file.Root(), u"PageCount", head);
    IStorage* root = nullptr;
    ASSERT_EQ(VdaOrd71(file.Root(), kVdaInterfaceWrite, &root), 0);
    const FDMPAGESET set = ToStorePageSet(source->GetPageSet());
    ASSERT_EQ(VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, source->FigureStore(), &set,
                                       kVdaWholeFigureParts),
              1);
    root->Release();
    file.Commit();
  }
  ViewTestDocument target(*container);
  DocumentFileContext context(file_command::kInsertDocumentPage, target.get());
  context.options->transferKind = transfer_kind::kPages;
  context.options->partMask = transfer_parts::kFigures;
  context.options->firstPage = context.options->lastPage = context.options->inputPage = 9;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
  shared::PageSetRecord set = target->GetPageSet();
  int32_t raised = 0;
  try {
    EXPECT_EQ(LoadNativeDocumentInto(context, &set), 1);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  VdaOrd61(context.file);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(target->GetFigureCount(9), 1);
}

// A 12-byte generation record leaves the fit word as the caller set it; a
// file with neither a generation record nor "DocumentInfo" raises
// 0x2020CC9.
TEST_F(NativeDocumentTest, AShortGenerationRecordKeepsTheFitWordAndNoneAtAllRaises) {
  struct Case {
    bool pageCount;
    int result;
    int32_t raised;
  };
  const Case cases[] = {{true, 1, 0}, {false, 0, 0x2020CC9}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageCount);
    const std::string path = NewPath("shortgeneration" + std::to_string(n++));
    {
      FixtureFile file(path);
      if (c.pageCount) file.Stream(file.Root(), u"PageCount", PageCountBytes(4, 3));
      file.Commit();
    }
    DocumentFileContext context(file_command::kLoad, doc());
    context.options->partMask = 0;
    context.options->fitToPaper = 5;
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
    shared::PageSetRecord set = doc()->GetPageSet();
    int result = -1;
    int32_t raised = 0;
    try {
      result = LoadNativeDocument(context, &set);
    } catch (const CSprException& e) {
      raised = e.Number();
      SprClearErrorState();
    }
    VdaOrd61(context.file);
    EXPECT_EQ(raised, c.raised);
    if (!c.raised) EXPECT_EQ(result, c.result);
    EXPECT_EQ(context.options->fitToPaper, 5);
  }
}

// A document is not empty while it holds a macro, also one just loaded and
// not changed since.
TEST_F(NativeDocumentTest, ADocumentHoldingLoadedMacrosIsNotEmpty) {
  // Saved from the document with the view: the macros follow the layout.
  doc()->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc(), true));
  testsupport::AddMacro(doc()->GetMacroHolder()->GetSite()->GetEngine(), u"Hello", u"Beep");
  const std::string path = NewPath("macroonly");
  ASSERT_EQ(Save(doc(), path), 1);
  auto isEmpty = [](CDravDoc* document) {
    void* object = nullptr;
    document->ExternalQueryInterface(&IID_IScriptObject, &object);
    auto* script = static_cast<IScriptObject*>(object);
    shared::OwnedScriptValue value;
    EXPECT_TRUE(shared::GetPropertyByName(script, u"IsEmpty", &value));
    script->Release();
    return value.ToBoolean();
  };
  ViewTestDocument loaded(*container);
  EXPECT_TRUE(isEmpty(loaded.get()));
  // Without a view the load would stop at the window layout.
  DocumentFileContext context(file_command::kLoad, loaded.get());
  context.options->partMask = transfer_parts::kAll & ~transfer_parts::kWindowLayout;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
  shared::PageSetRecord set = loaded->GetPageSet();
  ASSERT_EQ(LoadNativeDocumentInto(context, &set), 1);
  VdaOrd61(context.file);
  ASSERT_NE(loaded->GetMacroHolder(), nullptr);
  ASSERT_FALSE(loaded->AreMacrosDirty());
  ASSERT_EQ(loaded->GetMacroHolder()->GetCount(), 1);
  EXPECT_FALSE(isEmpty(loaded.get()));
}

// Generation-1 page records: 52 bytes (a name of 18 units, no assist-line
// mask), each followed by its scale guides.
TEST_F(NativeDocumentTest, FirstGenerationPageRecordsAreReadWithTheirGuides) {
  std::vector<uint8_t> pages;
  for (int slot = 1; slot <= 107; ++slot) {
    std::vector<uint8_t> r(52, 0);
    shared::PutU16BE(r.data() + 4, slot == 9 ? 4 : slot == 10 ? 8 : 1);
    shared::PutU16BE(r.data() + 6, 0xFFFF);
    shared::PutU16BE(r.data() + 8, 0x3FFF);
    if (slot == 9) {
      PutUnitsBE(r, 12, u"One");
      shared::PutU32BE(r.data() + 48, 1);
      r.resize(60, 0);
      shared::PutU16BE(r.data() + 52, ScaleGuide::kVertical);
      shared::PutU32BE(r.data() + 56, static_cast<uint32_t>(-15000));
    }
    pages.insert(pages.end(), r.begin(), r.end());
  }
  const std::string path = NewPath("generation1-pages");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(1, 3));
    file.Stream(file.Storage(file.Root(), u"DocumentInfo"), u"Page", pages);
    file.Commit();
  }
  ViewTestDocument target(*container);
  ASSERT_EQ(Load(target.get(), path), 1);
  const PagePlaneSettings& nine = *target->GetPageObject(9);
  EXPECT_EQ(nine.inputPlanes, 4);
  ASSERT_NE(nine.GetName(), nullptr);
  EXPECT_EQ(*nine.GetName(), u"One");
  ASSERT_EQ(nine.scaleGuides.size(), 1u);
  EXPECT_EQ(nine.scaleGuides[0].orientation, ScaleGuide::kVertical);
  EXPECT_EQ(nine.scaleGuides[0].position, -15000);
  EXPECT_EQ(target->GetPageObject(10)->inputPlanes, 8);
  EXPECT_EQ(target->GetPageObject(11)->inputPlanes, 1);
}

// A page of a second-generation file brings its own name: the document
// holding nothing else is not empty any more.
TEST_F(NativeDocumentTest, ADocumentWithANamedPageIsNotEmpty) {
  std::vector<uint8_t> pages(107 * 56, 0);
  PutUnitsBE(pages, 9 * 56 + 12, u"Cover");
  const std::string path = NewPath("named-page");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"PageCount", PageCountBytes(2));
    file.Stream(file.Storage(file.Root(), u"DocumentInfo"), u"Page", pages);
    file.Commit();
  }
  ViewTestDocument loaded(*container);
  ASSERT_TRUE(!loaded->HasContent());
  ASSERT_EQ(Load(loaded.get(), path), 1);
  const std::u16string* name = loaded->GetPageObject(10)->GetName();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(*name, u"Cover");
  EXPECT_TRUE(loaded->HasContent());
}

// A list of records whose length is not a multiple of 72 converts only its
// whole records.
TEST_F(OlderMacrosTest, OnlyWholeRecordsAreConverted) {
  std::vector<uint8_t> records = MacroRecord("Whole", "", 1, 0);
  const std::vector<uint8_t> part = MacroRecord("Part", "", 1, 0);
  records.insert(records.end(), part.begin(), part.begin() + 40);
  const std::string path = OlderFile("older-part", OlderMacroBlock({records, TextBytes("Sub W")}));
  InquiryListener questions(doc());
  questions.Answer(5);
  EXPECT_EQ(
      OnRoot(path, kVdaFileRead, [&](IStorage* root) { return Holder()->LoadOlderFormat(root); }),
      0u);
  EXPECT_EQ(questions.Questions(), (std::vector<LONG>{0x2020BC9, 0x2020BCA}));
  EXPECT_EQ(Holder()->GetCount(), 1);
  EXPECT_EQ(testsupport::MacroScript(Engine(), testsupport::VariantOfText(u"Whole")), u"Sub W");
}

// In figure edit the loaded figures are moved by the edited area's corner
// (from the page origin), and a figure-edit save keeps only the figures
// inside the area, moved back: the kept figure reaches the file where it
// came from, the one outside asks 0x20211F7 once and stays out.
TEST_F(PageTransferTest, FigureEditMovesByTheEditedAreaAndSavesOnlyWhatLiesInIt) {
  ViewTestDocument source(*container);
  PutIntoSlot(source.get(), 9, LineRecord(kOnPage, 1, kOnPage));
  PutIntoSlot(source.get(), 9, LineRecord(0, 1, kOnPage));
  const std::string path = NewPath("editarea");
  {
    FixtureFile file(path);
    IStorage* root = nullptr;
    ASSERT_EQ(VdaOrd71(file.Root(), kVdaInterfaceWrite, &root), 0);
    const FDMPAGESET set = ToStorePageSet(source->GetPageSet());
    ASSERT_EQ(VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, source->FigureStore(), &set,
                                       kVdaWholeFigureParts),
              1);
    root->Release();
    std::vector<uint8_t> edit(560, 0);
    const int32_t area[] = {1000, 2000, 11000, 12000};  // 1/100 mm
    for (int i = 0; i < 4; ++i) shared::PutU32BE(edit.data() + 12 + 4 * i, uint32_t(area[i]));
    shared::PutU32BE(edit.data() + 36, 1000);
    file.Stream(file.Root(), u"EditInfo", edit);
    file.Commit();
  }
  doc()->SetFigureEditExecution(1);
  struct Reset {
    CDravDoc* document;
    ~Reset() { document->SetFigureEditExecution(0); }
  } reset{doc()};
  ASSERT_EQ(LoadAs(doc(), path,
                   [](DocumentFileContext& context) {
                     context.options->figureEdit = 1;
                     context.options->partMask = transfer_parts::kFigures;
                   }),
            0);
  const DocumentCoordinateState& c = doc()->Coordinates();
  const int32_t dx = 1000 * 40 / 100 - c.originX;
  EXPECT_EQ(FirstXs(doc(), 9), (std::vector<int32_t>{kOnPage + dx, dx}));

  const std::string saved = NewPath("editareasaved");
  DocumentFileContext context(file_command::kSave, doc());
  context.options->figureEdit = 1;
  context.options->partMask = transfer_parts::kFigures;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(saved).c_str(), kVdaFileCreate, &context.file),
            0);
  InquiryListener questions(doc());
  shared::PageSetRecord set = doc()->GetPageSet();
  ASSERT_EQ(SaveNativeDocument(context, &set), 1);
  EXPECT_EQ(VdaCommitFile(context.file), 0);
  VdaOrd61(context.file);
  EXPECT_EQ(questions.Questions(), std::vector<LONG>{0x20211F7});
  ViewTestDocument loaded(*container);
  ASSERT_EQ(LoadAs(loaded.get(), saved, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(FirstXs(loaded.get(), 9), std::vector<int32_t>{kOnPage});
}

// A paste frame on plane 15 whose display flag 0x01 is set stays out of a
// saved file without its item being looked for.
TEST_F(PageTransferTest, AHiddenFrameOnPlane15IsNotSaved) {
  paste_frame::Record frame{};
  frame[0] = 15;
  frame[1] = 0x01;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(frame.data() + at, kOnPage);
    shared::PutI32LE(frame.data() + at + 4, kOnPage);
    shared::PutI32LE(frame.data() + at + 8, kOnPage + 400);
    shared::PutI32LE(frame.data() + at + 12, kOnPage + 300);
  }
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, 77);
  PutIntoSlot(doc(), 9, std::vector<uint8_t>(frame.begin(), frame.end()));
  PutIntoSlot(doc(), 9, LineRecord(kOnPage, 1, kOnPage));
  const std::string path = SavedFile(doc(), "hiddenframe");
  ViewTestDocument loaded(*container);
  ASSERT_EQ(LoadAs(loaded.get(), path, [](DocumentFileContext&) {}), 0);
  EXPECT_EQ(FirstXs(loaded.get(), 9), std::vector<int32_t>{kOnPage}) << "the line alone";
}

// A figure-edit load needs the document's figure-edit record: without one
// the edit stream raises 0x2020BC2.
TEST_F(NativeDocumentTest, AFigureEditLoadWithoutItsRecordRaises) {
  const std::string path = NewPath("editnorecord");
  {
    FixtureFile file(path);
    file.Stream(file.Root(), u"EditInfo", std::vector<uint8_t>(560, 0));
    file.Commit();
  }
  ViewTestDocument target(*container);
  ASSERT_EQ(target->GetFigureEditRecord(), nullptr);
  DocumentFileContext context(file_command::kLoad, target.get());
  context.options->figureEdit = 1;
  context.options->partMask = 0;
  ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file), 0);
  shared::PageSetRecord set = target->GetPageSet();
  int32_t raised = 0;
  try {
    LoadNativeDocument(context, &set);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  VdaOrd61(context.file);
  EXPECT_EQ(raised, 0x2020BC2);
}
