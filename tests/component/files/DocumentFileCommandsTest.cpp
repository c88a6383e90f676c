// The document's file members run by name, as macros and the core call
// them: a drawing saved with xbwSaveAs and opened again with Load, Save
// rewriting the document's own file, saves that fail leaving the old file
// as it was, and the arguments each member refuses.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "MacroEngines.h"
#include "OleItemFixture.h"
#include "ProcessStateGuard.h"
#include "RouteEventSink.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwdoc/DocProp.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlServerItem.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "bwvda/VdaBackup.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaStorage.h"
#include "bwvda/VdaTransfer.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "files/DocumentFileCommands.h"
#include "files/DocumentFileState.h"
#include "files/DravDocFile.h"
#include "files/PageTransfer.h"
#include "files/TransferDialog.h"
#include "geometry/PlaneMasks.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/CoordinateUnit.h"
#include "outside/EmbedServer.h"
#include "outside/StandInControls.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItems.h"
#include "shell/OleOperationStates.h"
#include "text/TextFrameEditor.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace file_commands_test {

namespace fs = std::filesystem;
using shared::OwnedScriptValue;
using shared::ScriptValue;

constexpr FILETIME kHeldTime{0x89ABCDEF, 0x01D9A000};

ScriptValue Text(const std::u16string& text) {
  ScriptValue v;
  v.InitFromScriptString(shared::CScriptString(text.c_str()));
  return v;
}
ScriptValue Long(int32_t n) {
  ScriptValue v;
  v.SetLong(n);
  return v;
}
ScriptValue Boolean(bool b) {
  ScriptValue v;
  v.SetBoolean(b);
  return v;
}
ScriptValue Missing() { return ScriptValue(); }

// The text of a value; "<not a text>" for a value that holds none.
std::u16string TextOf(const SprValue& v) {
  const auto* block = static_cast<const SprTextBlock*>(v.payload.ptr);
  if (!block) return u"<not a text>";
  return std::u16string(block->units, block->count - 1);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Near the page's top-left corner (-16384, -16384), inside the work area
// that inserts keep figures of.
constexpr int32_t kOnPage = -16000;

// A line from (kOnPage + x, kOnPage) 100 units to the right.
std::vector<uint8_t> LineRecord(int32_t x, uint8_t plane) {
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, kOnPage + x);
  shared::PutI32LE(r.data() + 20, kOnPage);
  shared::PutI32LE(r.data() + 24, kOnPage + x + 100);
  shared::PutI32LE(r.data() + 28, kOnPage);
  return r;
}

// A reference figure definition: a group of one line, named.
std::vector<uint8_t> NamedGroup(HFDM store, const char* name, int32_t x) {
  std::vector<uint8_t> r(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(r.data());
  r[figures::kPlaneAt] = 1;
  const std::vector<uint8_t> line = LineRecord(x, 1);
  figures::AppendCompositeChild(store, r.data(), line.data());
  EXPECT_TRUE(
      figures::SetAttachedBlock(store, r.data(), figures::kGroupNameKey,
                                {reinterpret_cast<const uint8_t*>(name), std::strlen(name)}));
  r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
  return r;
}

// A figure of a slot as the document keeps it.
std::vector<uint8_t> FigureAt(CDravDoc* document, int slot, int n) {
  std::vector<uint8_t> r(28000);
  const shared::PageSetRecord& set = document->GetPageSet();
  EXPECT_GT(document->ReadFigureFrom(&set, slot, n, r.data(), 28000, FDM_PART_WHOLE), 0);
  return r;
}

// The x of each figure of a slot (the first point of a line) from kOnPage.
std::vector<int32_t> FirstXs(CDravDoc* document, int slot) {
  std::vector<int32_t> xs;
  for (int n = 0; n < document->GetFigureCount(slot); ++n) {
    xs.push_back(shared::ReadI32LE(FigureAt(document, slot, n).data() + 16) - kOnPage);
  }
  return xs;
}

// The core's command server as the component sees it: its "xbwLoad"
// answers 5 without loading anything.
inline constexpr IID IID_ICoreLoad = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A096");

class CoreLoad : public CCmdTarget {
 public:
  CoreLoad();
  static void Load(shared::ArgFrame*, shared::ScriptValue* result) {
    ++calls;
    result->SetLong(5);
  }
  static inline int calls = 0;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

constexpr shared::DeziParam kAnyArg = shared::OptionalArg(shared::kDeziAny);
using CoreLoadTables = shared::DeziObjectClass<
    IID_ICoreLoad,
    shared::DeziMethod<u"xbwLoad", shared::kDeziLong, &CoreLoad::Load, kAnyArg, kAnyArg, kAnyArg,
                       kAnyArg, kAnyArg, kAnyArg, kAnyArg, kAnyArg>>;

BEGIN_INTERFACE_MAP(CoreLoad, CCmdTarget)
INTERFACE_PART(CoreLoad, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CoreLoad::CoreLoad() : m_xScript(this, &CoreLoadTables::descriptor) {}

class DocumentFileCommandsTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    BwSetStorageClock(&kHeldTime);
    BwVdaProbe().Reset();
    BwFdmProbe().Reset();
    folder_ = testsupport::TempRoot() + "/file-commands";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    BwSetMessageBoxResponder({});
    BwSetStorageClock(nullptr);
    BwVdaProbe().Reset();
    BwFdmProbe().Reset();
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(folder_)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::remove_all(folder_);
    SprClearErrorState();
    ActiveViewTest::TearDown();
  }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  static std::u16string Name(const std::string& path) { return win::WindowsPathFromLinux(path); }

  // Invokes a member by name; the run-time error number, 0 when none.
  static int32_t Invoke(CDravDoc* document, const char16_t* name, uint32_t flags,
                        std::vector<ScriptValue> args, SprValue* result) {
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
  int32_t Call(CDravDoc* document, const char16_t* name, std::vector<ScriptValue> args) {
    OwnedScriptValue result;
    return Invoke(document, name, kSprInvokeMethod, std::move(args), &result);
  }
  bool GetBoolean(CDravDoc* document, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(document, name, kSprInvokeGet, {}, &result), 0);
    return result.ToBoolean();
  }
  std::u16string GetText(CDravDoc* document, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(document, name, kSprInvokeGet, {}, &result), 0);
    return TextOf(result);
  }
  void PutBoolean(CDravDoc* document, const char16_t* name, bool value) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(document, name, kSprInvokePut, {Boolean(value)}, &result), 0);
  }
  // The names in the folder other than the ones given.
  // The record of who holds an expected file belongs to its holder while
  // it holds the file.
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end() &&
          !IsRecordOfAHeldFile(name, expected)) {
        names.push_back(name);
      }
    }
    return names;
  }

  bool IsRecordOfAHeldFile(const std::string& name, const std::vector<std::string>& files) const {
    for (const std::string& file : files) {
      std::u16string holder;
      if (name == "." + file + ".holder" &&
          VdaFileHolder(Name(PathOf(file)).c_str(), &holder) == 0) {
        return true;
      }
    }
    return false;
  }

  // Two damaged files beside the plan: one that is no document at all and
  // the plan cut in half.
  struct DamagedFiles {
    std::string garbage;
    std::string truncated;
  };
  DamagedFiles DamagedFilesBeside(const std::string& plan) const {
    const DamagedFiles files{PathOf("garbage.bdd"), PathOf("truncated.bdd")};
    std::ofstream(files.garbage, std::ios::binary) << "not a document at all";
    const std::vector<uint8_t> whole = FileBytes(plan);
    std::ofstream out(files.truncated, std::ios::binary);
    out.write(reinterpret_cast<const char*>(whole.data()),
              static_cast<std::streamsize>(whole.size() / 2));
    return files;
  }

  CDravDoc* doc() const { return doc_->get(); }
  // A drawing of two lines on the first page, saved by xbwSaveAs.
  std::string SavedPlan(const std::string& name = "plan.bdd") {
    EXPECT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
    EXPECT_EQ(doc()->AppendFigure(9, LineRecord(500, 2).data()), 1);
    const std::string path = PathOf(name);
    EXPECT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);
    return path;
  }

  testsupport::InstalledMacroEngines engines_;
  std::string folder_;
};

TEST_F(DocumentFileCommandsTest, ASavedPlanOpensAgainAndSaveRewritesItsOwnFile) {
  const std::string path = SavedPlan();
  // SaveAs does not rebind the document to the new file.
  EXPECT_FALSE(GetBoolean(doc(), u"IsNew"));
  EXPECT_NE(GetText(doc(), u"FullName"), Name(path));

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  OwnedScriptValue loaded;
  ASSERT_EQ(Invoke(second.get(), u"Load", kSprInvokeMethod, {Text(Name(path))}, &loaded), 0);
  EXPECT_EQ(loaded.ToLong(), 0);
  EXPECT_EQ(second->GetFigureCount(9), 2);
  EXPECT_FALSE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(GetText(second.get(), u"FullName"), Name(path));
  EXPECT_FALSE(second->IsModified());

  ASSERT_EQ(second->AppendFigure(9, LineRecord(900, 3).data()), 1);
  const std::vector<uint8_t> before = FileBytes(path);
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  EXPECT_NE(FileBytes(path), before);
  EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{});

  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  ASSERT_EQ(Call(third.get(), u"xbwLoad", {Text(Name(path))}), 0);
  EXPECT_EQ(third->GetFigureCount(9), 3);
}

TEST_F(DocumentFileCommandsTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = SavedPlan();
  const std::vector<uint8_t> old = FileBytes(path);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(7, 1).data()), 1);
  struct Case {
    const char* entry;
    int32_t code;
  };
  // A stream the writer cannot make fails with the storage's own code.
  const Case cases[] = {
      {"VdaOpenFile", 0x2020CE8}, {"VdaCommitFile", 0x2020CE8}, {"VdaOrd72", 0x2020CCD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BwVdaProbe().PlanFailure(c.entry, static_cast<int32_t>(STG_E_MEDIUMFULL));
    PutBoolean(doc(), u"xbwSaveWorkSpace", false);
    EXPECT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), c.code);
    BwVdaProbe().Reset();
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{});
    EXPECT_TRUE(GetBoolean(doc(), u"xbwSaveWorkSpace"));
  }
}

// A page figure that must change on its way into the file (here the
// store's mark, which a saved figure never carries) makes the
// writer copy the pages into a scratch page set of the figure store before
// it writes them; when the store refuses a figure there (it is full), the
// save fails as the writer's failure, the file on disk stays as it was and
// the document keeps its figures. Both the save to another name and the
// save onto the document's own file are shown.
TEST_F(DocumentFileCommandsTest, ASaveTheFigureStoreRefusesLeavesTheOldFileAndTheDocument) {
  const std::string path = SavedPlan();
  const std::vector<uint8_t> old = FileBytes(path);
  ViewTestDocument loaded(*container);
  ASSERT_NE(loaded.Activate(), nullptr);
  ASSERT_EQ(Call(loaded.get(), u"Load", {Text(Name(path))}), 0);
  ASSERT_EQ(loaded->AppendFigure(10, LineRecord(7, 1).data()), 1);
  const FDMPAGESET pages = ToStorePageSet(loaded->GetPageSet());
  ASSERT_TRUE(FdmSelectEditPage(loaded->FigureStore(), &pages, 10));
  ASSERT_TRUE(FdmSetFigureMark(loaded->FigureStore(), 0, 1));
  struct Case {
    const char16_t* member;
    std::vector<ScriptValue> args;
  };
  const Case cases[] = {{u"xbwSaveAs", {Text(Name(path))}}, {u"Save", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToUtf8(c.member));
    // The writer copies a page's figures in one call: the second page's
    // are refused.
    BwFdmProbe().PlanFailure("FdmAppendPageEntries", FDM_ERROR_BLOCK_MEMORY, 1);
    PutBoolean(loaded.get(), u"xbwSaveWorkSpace", false);
    EXPECT_EQ(Call(loaded.get(), c.member, c.args), 0x2020CE8);
    EXPECT_TRUE(BwFdmProbe().TakeFailure("FdmAppendPageEntries") == std::nullopt)
        << "the save did not reach the refused page";
    BwFdmProbe().Reset();
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{});
    EXPECT_TRUE(GetBoolean(loaded.get(), u"xbwSaveWorkSpace"));
    EXPECT_EQ(loaded->GetFigureCount(9), 2);
    EXPECT_EQ(loaded->GetFigureCount(10), 1);
  }
  // With the store taking the figures the same save writes all three.
  ASSERT_EQ(Call(loaded.get(), u"Save", {}), 0);
  ViewTestDocument again(*container);
  ASSERT_NE(again.Activate(), nullptr);
  ASSERT_EQ(Call(again.get(), u"xbwLoad", {Text(Name(path))}), 0);
  EXPECT_EQ(again->GetFigureCount(9) + again->GetFigureCount(10), 3);
}

// A save whose process dies while the new file is written (the file-size
// limit's signal kills it there) leaves the old file byte for byte and no
// temporary file.
TEST_F(DocumentFileCommandsTest, ASaveKilledWhileItWritesLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = SavedPlan();
  const std::vector<uint8_t> old = FileBytes(path);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(7, 1).data()), 1);
  constexpr rlim_t kRoomBytes = 512;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    room.rlim_cur = kRoomBytes;
    setrlimit(RLIMIT_FSIZE, &room);
    Call(doc(), u"xbwSaveAs", {Text(Name(path))});
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save ran to its end";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(FileBytes(path), old);
  EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{});
}

// The names a document reports: a new one is titled "図面" and has no
// folder; a loaded one shows its file unless the host restricts the file
// commands, which shows the file only in mode 2 of its own restriction or
// with the restriction lifted; an embedded one is the container's "図面".
TEST_F(DocumentFileCommandsTest, TheReportedNamesFollowTheHostsRestrictionAndEmbedding) {
  EXPECT_EQ(GetText(doc(), u"FullName"), u"図面");
  EXPECT_EQ(GetText(doc(), u"Name"), u"図面");
  EXPECT_EQ(GetText(doc(), u"Path"), u"");

  const std::string path = SavedPlan();
  const std::u16string fullName = Name(path);
  const std::u16string folder = fullName.substr(0, fullName.rfind(u'\\'));
  // SaveAs does not rebind: the document is still titled.
  EXPECT_EQ(GetText(doc(), u"FullName"), u"図面");
  EXPECT_EQ(GetText(doc(), u"Path"), u"");

  ViewTestDocument loaded(*container);
  ASSERT_NE(loaded.Activate(), nullptr);
  ASSERT_EQ(Call(loaded.get(), u"Load", {Text(fullName)}), 0);
  struct Case {
    const char* what;
    bool bam;
    bool spec;
    int32_t mode;
    bool special;
    bool showsFile;
  };
  const Case cases[] = {
      {"no restriction", false, false, 0, false, true},
      {"restricted", true, false, 2, false, false},
      {"own restriction, mode 2", true, true, 2, false, true},
      {"own restriction, mode 1", true, true, 1, false, false},
      {"own restriction, mode 3", true, true, 3, false, false},
      {"restriction lifted", true, false, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBoolean(loaded.get(), u"xbwBAM", c.bam);
    PutBoolean(loaded.get(), u"xbwBAM9Spec", c.spec);
    OwnedScriptValue ignored;
    ASSERT_EQ(Invoke(loaded.get(), u"xbwBAM9ExecMode", kSprInvokePut, {Long(c.mode)}, &ignored), 0);
    PutBoolean(loaded.get(), u"xbwSpecialBAM", c.special);
    EXPECT_EQ(GetText(loaded.get(), u"FullName"), c.showsFile ? fullName : u"plan.bdd");
    EXPECT_EQ(GetText(loaded.get(), u"Path"), c.showsFile ? folder : u"");
    EXPECT_EQ(GetText(loaded.get(), u"Name"), u"plan.bdd");
  }
  PutBoolean(loaded.get(), u"xbwBAM", false);
  PutBoolean(loaded.get(), u"xbwSpecialBAM", false);
  ASSERT_EQ(Call(loaded.get(), u"xbwReleaseDocumentHandle", {}), 0);
  EXPECT_TRUE(GetBoolean(loaded.get(), u"IsNew"));
  EXPECT_EQ(GetText(loaded.get(), u"FullName"), u"図面");

  container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(1));
  ViewTestDocument embedded(*container);
  ASSERT_TRUE(embedded->IsRunEmbedded());
  EXPECT_EQ(GetText(embedded.get(), u"FullName"), u"図面");
  EXPECT_EQ(GetText(embedded.get(), u"Name"), u"図面");
  EXPECT_EQ(GetText(embedded.get(), u"Path"), u"");
}

// Load leaves the document's old file whole: what the last SaveAs and the
// host set for the next transfer and export is forgotten with it.
TEST_F(DocumentFileCommandsTest, LoadResetsTheFileStateFully) {
  const std::string path = SavedPlan();
  ASSERT_EQ(GetText(doc(), u"xbwLastSaveType"), u"DravikV9.0");
  PutBoolean(doc(), u"xbwProhibitURLCache", true);
  OwnedScriptValue ignored;
  ASSERT_EQ(Invoke(doc(), u"xbwHtmlSaveKind", kSprInvokePut, {Long(2)}, &ignored), 0);
  ASSERT_EQ(Call(doc(), u"Load", {Text(Name(path))}), 0);
  EXPECT_EQ(GetText(doc(), u"xbwLastSaveType"), u"");
  EXPECT_FALSE(GetBoolean(doc(), u"xbwProhibitURLCache"));
  OwnedScriptValue kind;
  ASSERT_EQ(Invoke(doc(), u"xbwHtmlSaveKind", kSprInvokeGet, {}, &kind), 0);
  EXPECT_EQ(kind.ToLong(), 0);
  EXPECT_EQ(GetText(doc(), u"FullName"), Name(path));
  EXPECT_EQ(doc()->GetFigureCount(9), 2);
}

// Information is the document's own property object unless the host's
// restriction hides the file: then it is a new, empty one.
TEST_F(DocumentFileCommandsTest, InformationFollowsTheHostsRestriction) {
  struct Case {
    const char* what;
    bool bam;
    bool spec;
    int32_t mode;
    bool special;
    bool own;
  };
  const Case cases[] = {
      {"no restriction", false, false, 0, false, true},
      {"restricted", true, false, 2, false, false},
      {"own restriction, mode 2", true, true, 2, false, true},
      {"own restriction, mode 1", true, true, 1, false, false},
      {"restriction lifted", true, false, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBoolean(doc(), u"xbwBAM", c.bam);
    PutBoolean(doc(), u"xbwBAM9Spec", c.spec);
    OwnedScriptValue ignored;
    ASSERT_EQ(Invoke(doc(), u"xbwBAM9ExecMode", kSprInvokePut, {Long(c.mode)}, &ignored), 0);
    PutBoolean(doc(), u"xbwSpecialBAM", c.special);
    OwnedScriptValue information;
    ASSERT_EQ(Invoke(doc(), u"Information", kSprInvokeGet, {}, &information), 0);
    IScriptObject* object = information.GetObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object == doc()->GetFile()->GetPropertyHost(), c.own);
    object->Release();
  }
}

TEST_F(DocumentFileCommandsTest, MakeBackFileKeepsTheOldFileAsBak) {
  const std::string path = SavedPlan();
  const std::vector<uint8_t> old = FileBytes(path);
  PutBoolean(doc(), u"xbwMakeBackFile", true);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(7, 1).data()), 1);
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);
  EXPECT_EQ(FileBytes(PathOf("plan.BAK")), old);
  EXPECT_NE(FileBytes(path), old);
  // The next save puts the file it replaces in place of the earlier
  // backup, and leaves nothing else beside them.
  const std::vector<uint8_t> second = FileBytes(path);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(9, 1).data()), 1);
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);
  EXPECT_EQ(FileBytes(PathOf("plan.BAK")), second);
  EXPECT_NE(FileBytes(path), second);
  EXPECT_EQ(Leftovers({"plan.bdd", "plan.BAK"}), std::vector<std::string>{});
}

// A backup that is already another name of the file being replaced (left
// so by a save that failed after making it) still ends as the old file,
// with nothing left beside it.
TEST_F(DocumentFileCommandsTest, ABackupThatNamesTheOldFileAlreadyLeavesNothingBehind) {
  const std::string path = SavedPlan();
  const std::vector<uint8_t> old = FileBytes(path);
  fs::create_hard_link(path, PathOf("plan.BAK"));
  PutBoolean(doc(), u"xbwMakeBackFile", true);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(7, 1).data()), 1);
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);
  EXPECT_EQ(FileBytes(PathOf("plan.BAK")), old);
  EXPECT_NE(FileBytes(path), old);
  EXPECT_EQ(Leftovers({"plan.bdd", "plan.BAK"}), std::vector<std::string>{});
}

TEST_F(DocumentFileCommandsTest, SaveCopyAsKeepsNewNameAndSavedState) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  doc()->SetModified();
  ASSERT_FALSE(GetBoolean(doc(), u"Saved"));
  const std::u16string name = GetText(doc(), u"FullName");
  ASSERT_EQ(Call(doc(), u"SaveCopyAs", {Text(Name(PathOf("copy.bdd")))}), 0);
  EXPECT_TRUE(fs::exists(PathOf("copy.bdd")));
  EXPECT_TRUE(GetBoolean(doc(), u"IsNew"));
  EXPECT_EQ(GetText(doc(), u"FullName"), name);
  EXPECT_TRUE(doc()->IsModified());
  EXPECT_FALSE(GetBoolean(doc(), u"Saved"));
  EXPECT_TRUE(GetBoolean(doc(), u"xbwSaveUnusedReferFig"));
  // SaveAs, in contrast, counts as saved.
  ASSERT_EQ(Call(doc(), u"SaveAs", {Text(Name(PathOf("plan.bdd")))}), 0);
  EXPECT_TRUE(GetBoolean(doc(), u"Saved"));
  EXPECT_FALSE(GetBoolean(doc(), u"IsNew"));
}

TEST_F(DocumentFileCommandsTest, MembersRefuseTheirArgumentsWithTheirCodes) {
  // SaveArea saves from the active pane's page.
  SetFocus(view->m_hWnd);
  const std::string plan = SavedPlan();
  const std::string readOnly = PathOf("readonly.bdd");
  fs::copy_file(plan, readOnly);
  const std::u16string absent = Name(PathOf("absent.bdd"));
  struct Case {
    const char* what;
    const char16_t* member;
    std::vector<ScriptValue> args;
    int32_t code;
  };
  const Case cases[] = {
      {"no file name", u"Load", {}, 0x2020BEC},
      {"mode 5 before the file is looked at",
       u"Load",
       {Text(absent), Missing(), Missing(), Missing(), Missing(), Missing(), Long(5)},
       0x2020BE9},
      {"mode 0",
       u"xbwLoad",
       {Text(Name(plan)), Missing(), Missing(), Missing(), Missing(), Missing(), Long(0)},
       0x2020BE9},
      {"no such file", u"Load", {Text(absent)}, 0x2020CC9},
      {"a password of 16 characters",
       u"Load",
       {Text(Name(plan)), Text(u"0123456789abcdef")},
       0x2020BE9},
      {"a plane letter outside A to N",
       u"Load",
       {Text(Name(plan)), Missing(), Text(u"AZ")},
       0x2020BE9},
      {"an extension not of the format", u"xbwSaveAs", {Text(Name(PathOf("plan.txt")))}, 0x2020CD7},
      {"a format no writer takes",
       u"xbwSaveAs",
       {Text(Name(PathOf("plan.dxf"))), Missing(), Missing(), Missing(), Missing(), Text(u"DXF")},
       0x2020CD8},
      {"a format nobody knows",
       u"xbwSaveAs",
       {Text(Name(plan)), Missing(), Missing(), Missing(), Missing(), Text(u"Nonsense")},
       0x2020BE9},
      {"SavePlane 3",
       u"xbwSaveAs",
       {Text(Name(plan)), Missing(), Missing(), Missing(), Long(3)},
       0x2020BE9},
      {"a save password of 16 characters",
       u"SaveCopyAs",
       {Text(Name(plan)), Missing(), Text(u"0123456789abcdef")},
       0x2020BE9},
      {"Save of a new document", u"Save", {}, 0x2020CDA},
      {"SaveBackUp, which nothing writes yet", u"SaveBackUp", {}, 0x2020CE8},
      {"xbwSaveBackUp, which nothing writes yet", u"xbwSaveBackUp", {}, 0x2020CE8},
      {"LoadFormat with nothing to load",
       u"LoadFormat",
       {Text(Name(plan)), Missing(), Boolean(false), Boolean(false), Boolean(false)},
       0x2020BE9},
      {"FileEndPage 100",
       u"InsertDocumentPage",
       {Text(Name(plan)), Missing(), Long(1), Long(100)},
       0x2020BE9},
      {"FileEndPage B9",
       u"xbwInsertDocumentPage",
       {Text(Name(plan)), Missing(), Long(1), Text(u"B9")},
       0x2020BE9},
      {"FileStartPage R1",
       u"InsertDocumentOverlap",
       {Text(Name(plan)), Missing(), Missing(), Missing(), Text(u"R1")},
       0x2020BE9},
      {"InputPage 0",
       u"xbwInsertDocumentPage",
       {Text(Name(plan)), Missing(), Missing(), Missing(), Long(0)},
       0x2020BE9},
      {"SaveText to the extension of a native document",
       u"SaveText",
       {Text(Name(PathOf("plan.BDD")))},
       0x2020CD7},
      {"SaveText with a code set it does not write",
       u"SaveText",
       {Text(Name(PathOf("plan.txt"))), Missing(), Text(u"Through")},
       0x2020BE9},
      {"SaveText as unicode text to the extension of a native document",
       u"xbwSaveText",
       {Text(Name(PathOf("plan.bdd"))), Missing(), Text(u"UniCode"), Text(u"Text")},
       0x2020CD7},
      {"SavePage of page 100",
       u"SavePage",
       {Text(Name(PathOf("pages.bdd"))), Missing(), Missing(), Missing(), Long(1), Long(100)},
       0x2020BE9},
      {"SaveArea in the older version's format, which nothing writes yet",
       u"SaveArea",
       {Text(Name(PathOf("area.bd3"))), Missing(), Missing(), Missing(), Long(0),
        Text(u"DravikV3.1")},
       0x2020CD8},
      {"InsertDocumentText of a code set nobody knows",
       u"InsertDocumentText",
       {Text(Name(plan)), Text(u"Latin")},
       0x2020BE9},
      {"InsertDocumentText of a native document",
       u"xbwInsertDocumentText",
       {Text(Name(plan)), Text(u"euc")},
       0x2020CD9},
      {"LoadCopy of no file", u"LoadCopy", {Text(absent)}, 0x2020CC9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Call(doc(), c.member, c.args), c.code);
    EXPECT_EQ(doc()->GetFigureCount(9), 2) << "the document is unchanged";
  }
  EXPECT_EQ(Leftovers({"plan.bdd", "readonly.bdd"}), std::vector<std::string>{});

  // Save of a document whose file is read-only.
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(readOnly))}), 0);
  fs::permissions(readOnly,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::vector<uint8_t> bytes = FileBytes(readOnly);
  EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CDB);
  EXPECT_EQ(FileBytes(readOnly), bytes);
}

TEST_F(DocumentFileCommandsTest, ADamagedFileLeavesTheDocumentUnchangedOrEmpty) {
  const auto [garbage, truncated] = DamagedFilesBeside(SavedPlan());
  struct Case {
    std::string path;
  };
  for (const Case& c : {Case{garbage}, Case{truncated}}) {
    SCOPED_TRACE(c.path);
    ViewTestDocument target(*container);
    ASSERT_NE(target.Activate(), nullptr);
    ASSERT_EQ(target->AppendFigure(9, LineRecord(3, 1).data()), 1);
    const std::vector<uint8_t> before = FileBytes(c.path);
    const int32_t code = Call(target.get(), u"Load", {Text(Name(c.path))});
    EXPECT_TRUE(code == 0x2020CE6 || code == 0x2020CD1 || (code >= 0x2020CC5 && code <= 0x2020CD4))
        << std::hex << code;
    EXPECT_EQ(FileBytes(c.path), before);
    // Unchanged (the file was refused before the clear) or empty.
    const uint16_t figures = target->GetFigureCount(9);
    EXPECT_TRUE(figures == 1 || figures == 0) << figures;
    if (figures == 0) EXPECT_TRUE(GetBoolean(target.get(), u"IsNew"));
  }
}

TEST_F(DocumentFileCommandsTest, AFailedLoadForgetsThePasswordAndTheFile) {
  const std::string plan = SavedPlan();
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan)), Text(u"secret")}), 0);
  EXPECT_EQ(second->GetFile()->State().GetPassword(), u"secret");
  const std::string garbage = PathOf("broken.bdd");
  {
    const std::vector<uint8_t> whole = FileBytes(plan);
    std::ofstream out(garbage, std::ios::binary);
    out.write(reinterpret_cast<const char*>(whole.data()),
              static_cast<std::streamsize>(whole.size() - 512));
  }
  const int32_t code = Call(second.get(), u"Load", {Text(Name(garbage))});
  ASSERT_NE(code, 0);
  if (second->GetFigureCount(9) == 0) {
    EXPECT_EQ(second->GetFile()->State().GetPassword(), u"");
    EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
    // A Save now has no file to write to.
    EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CDA);
  } else {
    // Refused before the document was cleared: it keeps its file and
    // password.
    EXPECT_EQ(second->GetFile()->State().GetPassword(), u"secret");
    EXPECT_FALSE(GetBoolean(second.get(), u"IsNew"));
  }
}

TEST_F(DocumentFileCommandsTest, TheOpenFileAsksForTheLastPageWithFigures) {
  struct Case {
    uint32_t property;
    int32_t size;
    int32_t answer;
    uint32_t value;
  };
  const auto check = [&](const Case& c) {
    uint32_t out = 0xAAAAAAAA;
    EXPECT_EQ(CDocumentFileCommands::AnswerFileProperty(*doc(), c.property, c.size, &out), c.answer)
        << c.size;
    EXPECT_EQ(out, c.value) << c.size;
  };
  // No figures: page 1.
  check({0x3100000E, 4, 0, 1});
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(11, LineRecord(0, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(3, LineRecord(0, 1).data()), 1);
  const Case cases[] = {
      {0x3100000E, 1, 0, 0xAAAA0003},
      {0x3100000E, 2, 0, 0xAAAA0003},
      {0x3100000E, 3, 0, 3},
      {0x3100000E, 4, 0, 3},
      {0x3100000E, 5, static_cast<int32_t>(0x800F002E), 0xAAAAAAAA},
      {0x3100000E, 0, static_cast<int32_t>(0x800F002E), 0xAAAAAAAA},
      {0x3100000F, 4, static_cast<int32_t>(0x800F0023), 0xAAAAAAAA},
  };
  for (const Case& c : cases) check(c);
}

// The document a load binds to its file answers the library's question
// about that file: property 0x3100000E is the last page with figures (3
// here, 16 bits for sizes 1 and 2), a size of 5 is refused with 0x800F002E
// and another property with 0x800F0023. Once the document leaves the file
// nobody answers any more. A library that will not take the answer fails
// the load as the load's own failure and leaves the document on no file.
TEST_F(DocumentFileCommandsTest, TheLoadedDocumentAnswersItsOpenFilesPropertyQuestion) {
  ASSERT_EQ(doc()->AppendFigure(11, LineRecord(0, 1).data()), 1);
  const std::string plan = SavedPlan();
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  const VdaHandle use = second.get()->GetFile()->State().GetOpenFile();
  ASSERT_NE(use, kVdaNoHandle);
  struct Case {
    uint32_t property;
    int32_t size;
    int32_t answer;
    uint32_t value;
  };
  const Case cases[] = {
      {0x3100000E, 4, 0, 3},
      {0x3100000E, 2, 0, 0xAAAA0003},
      {0x3100000E, 5, static_cast<int32_t>(0x800F002E), 0xAAAAAAAA},
      {0x3100000F, 4, static_cast<int32_t>(0x800F0023), 0xAAAAAAAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    uint32_t out = 0xAAAAAAAA;
    EXPECT_EQ(VdaAskFileProperty(use, c.property, c.size, &out), c.answer);
    EXPECT_EQ(out, c.value);
  }
  ASSERT_EQ(Call(second.get(), u"xbwReleaseDocumentHandle", {}), 0);
  uint32_t out = 0;
  EXPECT_EQ(VdaAskFileProperty(use, 0x3100000E, 4, &out), kVdaErrBadHandle);

  const int uses = VdaFileUseCount();
  BwVdaProbe().PlanFailure("VdaSetFilePropertyCallback", static_cast<int32_t>(STG_E_ACCESSDENIED));
  EXPECT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0x2020CE7);
  EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(second->GetFigureCount(9), 0);
  EXPECT_EQ(second.get()->GetFile()->State().GetOpenFile(), kVdaNoHandle);
  EXPECT_EQ(VdaFileUseCount(), uses);
}

// A document's Information (its document-property object) given as
// FileName stands for the file the document is bound to: Load and LoadCopy
// read that file. The Information of a document bound to no file, and an
// object that is no document-property object, are refused with 0x2020BE9.
TEST_F(DocumentFileCommandsTest, AFileNameGivenAsADocumentsInformationNamesItsFile) {
  const std::string plan = SavedPlan();
  ViewTestDocument bound(*container);
  ASSERT_NE(bound.Activate(), nullptr);
  ASSERT_EQ(Call(bound.get(), u"Load", {Text(Name(plan))}), 0);
  const auto informationOf = [&](CDravDoc* document) {
    OwnedScriptValue information;
    EXPECT_EQ(Invoke(document, u"Information", kSprInvokeGet, {}, &information), 0);
    ScriptValue value;
    value.InitObject(information.GetObject(), shared::kInitObjectOwner);
    return value;
  };
  struct Case {
    const char* what;
    const char16_t* member;
  };
  for (const Case& c : {Case{"Load", u"Load"}, Case{"LoadCopy", u"LoadCopy"}}) {
    SCOPED_TRACE(c.what);
    ViewTestDocument reader(*container);
    ASSERT_NE(reader.Activate(), nullptr);
    ASSERT_EQ(reader->GetFigureCount(9), 0);
    OwnedScriptValue opened;
    ASSERT_EQ(
        Invoke(reader.get(), c.member, kSprInvokeMethod, {informationOf(bound.get())}, &opened), 0);
    EXPECT_EQ(reader->GetFigureCount(9), 2);
    // The bound document holds the file for writing: the reader's mode 1
    // reads it beside that user.
    EXPECT_EQ(opened.ToLong(), 1);
  }
  ViewTestDocument reader(*container);
  ASSERT_NE(reader.Activate(), nullptr);
  ASSERT_EQ(Call(reader.get(), u"Load", {informationOf(bound.get())}), 0);
  EXPECT_EQ(GetText(reader.get(), u"FullName"), Name(plan));

  ViewTestDocument untitled(*container);
  ASSERT_NE(untitled.Activate(), nullptr);
  EXPECT_EQ(Call(reader.get(), u"Load", {informationOf(untitled.get())}), 0x2020BE9);
  ScriptValue document;
  document.InitObject(&untitled->m_xScript, shared::kInitObjectAddRef);
  EXPECT_EQ(Call(reader.get(), u"Load", {document}), 0x2020BE9);
  EXPECT_EQ(reader->GetFigureCount(9), 2);
  // The bound document's file leaves with it: its Information names none.
  ASSERT_EQ(Call(bound.get(), u"xbwReleaseDocumentHandle", {}), 0);
  EXPECT_EQ(Call(reader.get(), u"Load", {informationOf(bound.get())}), 0x2020BE9);
}

TEST_F(DocumentFileCommandsTest, LoadCopyReadsTheFileButKeepsTheDocumentsName) {
  const std::string plan = SavedPlan();
  const std::u16string title = GetText(doc(), u"FullName");
  const bool isNew = GetBoolean(doc(), u"IsNew");
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(0, 1).data()), 1);
  for (const char16_t* member : {u"LoadCopy", u"xbwLoadCopy"}) {
    SCOPED_TRACE(win::WideToUtf8(member));
    OwnedScriptValue loaded;
    ASSERT_EQ(Invoke(doc(), member, kSprInvokeMethod, {Text(Name(plan))}, &loaded), 0);
    EXPECT_EQ(loaded.ToLong(), 0);
    EXPECT_EQ(doc()->GetFigureCount(9), 2);
    EXPECT_EQ(doc()->GetFigureCount(10), 0);
    EXPECT_EQ(GetBoolean(doc(), u"IsNew"), isNew);
    EXPECT_EQ(GetText(doc(), u"FullName"), title);
    // What the document shows is not what its own file holds.
    EXPECT_EQ(Call(doc(), u"Save", {}), 0x2020CDA);
  }
}

// The user works in the document's view, so loads and saves keep its
// window layout: the rulers are a setting LoadFormat's WindowInfo reads.
TEST_F(DocumentFileCommandsTest, LoadFormatTakesTheSettingsAndLeavesTheFigures) {
  SetFocus(view->m_hWnd);
  PutBoolean(doc(), u"DisplayRuler", true);
  const std::string plan = SavedPlan();
  PutBoolean(doc(), u"DisplayRuler", false);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(900, 1).data()), 1);
  ASSERT_EQ(Call(doc(), u"LoadFormat",
                 {Text(Name(plan)), Missing(), Boolean(false), Boolean(true), Boolean(false)}),
            0);
  EXPECT_TRUE(GetBoolean(doc(), u"DisplayRuler"));
  EXPECT_EQ(doc()->GetFigureCount(9), 3);
  EXPECT_FALSE(GetBoolean(doc(), u"IsNew") && GetText(doc(), u"FullName") == Name(plan));
}

// FileStartPage "B2" with FileEndPage 3 takes normal pages 2 and 3 (the
// start moves into the end page's kind) and lays them over the input page
// on; the document's own figures stay.
TEST_F(DocumentFileCommandsTest, AnOverlapInsertLaysTheChosenPagesOverTheDocument) {
  for (int slot : {9, 10, 11, 2})
    ASSERT_EQ(doc()->AppendFigure(slot, LineRecord(slot, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(77, 1).data()), 1);
  const std::string path = PathOf("pages.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);

  ViewTestDocument target(*container);
  ASSERT_NE(target.Activate(), nullptr);
  ASSERT_EQ(target->AppendFigure(9, LineRecord(5, 1).data()), 1);
  ASSERT_EQ(Call(target.get(), u"InsertDocumentOverlap",
                 {Text(Name(path)), Missing(), Missing(), Missing(), Text(u"B2"), Long(3)}),
            0);
  // Page 2 (two figures) onto page 1, page 3 onto page 2.
  EXPECT_EQ(target->GetFigureCount(9), 1 + 2);
  EXPECT_EQ(target->GetFigureCount(10), 1);
  EXPECT_EQ(target->GetFigureCount(11), 0);
  EXPECT_EQ(target->GetFigureCount(2), 0);
}

// A read that fails half way through a LoadFormat or an insert leaves the
// document as it was: the settings read before the failure are taken back
// and no figure of the file stays.
TEST_F(DocumentFileCommandsTest, AFailedFormatLoadOrInsertLeavesTheDocumentAsItWas) {
  SetFocus(view->m_hWnd);
  PutBoolean(doc(), u"DisplayRuler", true);
  const std::string plan = SavedPlan();
  // A call hands its argument texts to the run time, so each call gets
  // arguments of its own.
  struct Case {
    const char* what;
    const char16_t* member;
    bool allSwitches;
    std::vector<ScriptValue> Args(const std::u16string& name) const {
      if (!allSwitches) return {Text(name)};
      return {Text(name), Missing(), Boolean(true), Boolean(true), Boolean(true)};
    }
  };
  const Case cases[] = {
      {"LoadFormat of every setting", u"LoadFormat", true},
      {"an overlap insert", u"xbwInsertDocumentOverlap", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBoolean(doc(), u"DisplayRuler", false);
    // How many stream reads the command makes when nothing fails.
    BwVdaProbe().Reset();
    ASSERT_EQ(Call(doc(), c.member, c.Args(Name(plan))), 0);
    size_t reads = 0;
    for (const auto& call : BwVdaProbe().Calls()) reads += call.entry == "VdaOrd78";
    ASSERT_GT(reads, 1u);
    // The document as the failing command finds it.
    ASSERT_EQ(Call(doc(), u"xbwLoad", {Text(Name(plan))}), 0);
    PutBoolean(doc(), u"DisplayRuler", false);
    ASSERT_EQ(doc()->AppendFigure(10, LineRecord(3, 1).data()), 1);
    for (size_t failing : {reads - 1, reads / 2}) {
      SCOPED_TRACE(failing);
      BwVdaProbe().Reset();
      BwVdaProbe().PlanFailure("VdaOrd78", static_cast<int32_t>(STG_E_READFAULT),
                               static_cast<int>(failing));
      EXPECT_NE(Call(doc(), c.member, c.Args(Name(plan))), 0);
      BwVdaProbe().Reset();
      EXPECT_FALSE(GetBoolean(doc(), u"DisplayRuler"));
      EXPECT_EQ(doc()->GetFigureCount(9), 2);
      EXPECT_EQ(doc()->GetFigureCount(10), 1);
      EXPECT_EQ(GetText(doc(), u"FullName"), Name(plan));
    }
  }
}

// A LoadFormat or an insert that fails half way keeps the document's undo
// history: the step made before it is still there and still undoes (a page
// inserted at page 1 moves the first page's line back). A page insert's own
// room is taken away again without a trace in the history.
TEST_F(DocumentFileCommandsTest, AFailedFormatLoadOrInsertKeepsTheUndoHistory) {
  SetFocus(view->m_hWnd);
  const std::string plan = SavedPlan();
  ASSERT_EQ(Call(doc(), u"xbwLoad", {Text(Name(plan))}), 0);
  CUndoManager* undo = doc()->GetUndoManager();
  struct Case {
    const char* what;
    const char16_t* member;
    std::vector<ScriptValue> Args(const std::u16string& name) const {
      if (std::u16string(member) == u"LoadFormat") {
        return {Text(name), Missing(), Boolean(true), Boolean(true), Boolean(true)};
      }
      if (std::u16string(member) == u"InsertDocumentPage") {
        return {Text(name), Missing(), Long(1), Long(1), Long(2)};
      }
      return {Text(name)};
    }
  };
  const Case cases[] = {
      {"LoadFormat", u"LoadFormat"},
      {"an overlap insert", u"InsertDocumentOverlap"},
      {"a page insert", u"InsertDocumentPage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // How many stream reads the command makes when nothing fails; the
    // document is loaded again after it.
    BwVdaProbe().Reset();
    ASSERT_EQ(Call(doc(), c.member, c.Args(Name(plan))), 0);
    size_t reads = 0;
    for (const auto& call : BwVdaProbe().Calls()) reads += call.entry == "VdaOrd78";
    ASSERT_GT(reads, 0u);
    ASSERT_EQ(Call(doc(), u"xbwLoad", {Text(Name(plan))}), 0);
    ASSERT_EQ(undo->GetHistoryCount(), 0);
    // The step the history holds: page 1's two lines pushed to page 2.
    ASSERT_EQ(doc()->InsertPages(CDravDoc::kPageGroup, 1, 1), 1);
    ASSERT_EQ(undo->GetHistoryCount(), 1);
    ASSERT_EQ(doc()->GetFigureCount(10), 2);
    BwVdaProbe().Reset();
    BwVdaProbe().PlanFailure("VdaOrd78", static_cast<int32_t>(STG_E_READFAULT),
                             static_cast<int>(reads - 1));
    EXPECT_NE(Call(doc(), c.member, c.Args(Name(plan))), 0);
    BwVdaProbe().Reset();
    EXPECT_EQ(undo->GetHistoryCount(), 1);
    EXPECT_FALSE(undo->CanRedo());
    EXPECT_EQ(doc()->GetFigureCount(9), 0);
    EXPECT_EQ(doc()->GetFigureCount(10), 2);
    EXPECT_EQ(doc()->GetFigureCount(11), 0);
    undo->Undo(0);
    EXPECT_EQ(doc()->GetFigureCount(9), 2);
    EXPECT_EQ(doc()->GetFigureCount(10), 0);
  }
}

// LoadFormat is one undo step: undo gives the earlier formats back (the
// rulers off again) and redo the loaded ones; the figures never change.
TEST_F(DocumentFileCommandsTest, UndoAfterLoadFormatGivesTheEarlierFormatsBack) {
  SetFocus(view->m_hWnd);
  PutBoolean(doc(), u"DisplayRuler", true);
  const std::string plan = SavedPlan();
  ASSERT_EQ(Call(doc(), u"xbwLoad", {Text(Name(plan))}), 0);
  PutBoolean(doc(), u"DisplayRuler", false);
  CUndoManager* undo = doc()->GetUndoManager();
  ASSERT_EQ(undo->GetHistoryCount(), 0);
  ASSERT_EQ(Call(doc(), u"LoadFormat",
                 {Text(Name(plan)), Missing(), Boolean(false), Boolean(true), Boolean(false)}),
            0);
  EXPECT_TRUE(GetBoolean(doc(), u"DisplayRuler"));
  EXPECT_EQ(undo->GetHistoryCount(), 1);
  EXPECT_TRUE(doc()->IsModified());
  undo->Undo(0);
  EXPECT_FALSE(GetBoolean(doc(), u"DisplayRuler"));
  EXPECT_EQ(doc()->GetFigureCount(9), 2);
  EXPECT_TRUE(undo->CanRedo());
  undo->Redo();
  EXPECT_TRUE(GetBoolean(doc(), u"DisplayRuler"));
  EXPECT_EQ(doc()->GetFigureCount(9), 2);
}

// A damaged file given to LoadFormat or an insert, no document file at all
// or a document cut short (which the compound-file reader no longer takes),
// is of no known format (0x2020CE6). The file stays as it was, and so do
// the document's figures, settings and undo history. (A read that fails
// inside a file the reader takes is shown above; text that is no document
// at all is what the text insert reads, in TextFrameFilesTest.)
TEST_F(DocumentFileCommandsTest, ADamagedFileGivenToLoadFormatOrAnInsertChangesNothing) {
  SetFocus(view->m_hWnd);
  PutBoolean(doc(), u"DisplayRuler", true);
  const std::string plan = SavedPlan();
  const auto [garbage, truncated] = DamagedFilesBeside(plan);
  ASSERT_EQ(Call(doc(), u"xbwLoad", {Text(Name(plan))}), 0);
  PutBoolean(doc(), u"DisplayRuler", false);
  CUndoManager* undo = doc()->GetUndoManager();
  ASSERT_EQ(doc()->InsertPages(CDravDoc::kPageGroup, 1, 1), 1);
  struct Case {
    const char* what;
    std::string path;
    const char16_t* member;
    int32_t code;
  };
  const Case cases[] = {
      {"garbage, LoadFormat", garbage, u"LoadFormat", 0x2020CE6},
      {"garbage, overlap insert", garbage, u"InsertDocumentOverlap", 0x2020CE6},
      {"garbage, page insert", garbage, u"InsertDocumentPage", 0x2020CE6},
      {"garbage, reference insert", garbage, u"InsertReferFig", 0x2020CE6},
      {"truncated, LoadFormat", truncated, u"LoadFormat", 0x2020CE6},
      {"truncated, overlap insert", truncated, u"InsertDocumentOverlap", 0x2020CE6},
      {"truncated, page insert", truncated, u"InsertDocumentPage", 0x2020CE6},
      {"truncated, text insert", truncated, u"InsertDocumentText", 0x2020CE6},
      {"truncated, reference insert", truncated, u"InsertReferFig", 0x2020CE6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> before = FileBytes(c.path);
    const bool formats = std::u16string(c.member) == u"LoadFormat";
    EXPECT_EQ(Call(doc(), c.member,
                   formats ? std::vector<ScriptValue>{Text(Name(c.path)), Missing(), Boolean(true),
                                                      Boolean(true), Boolean(true)}
                           : std::vector<ScriptValue>{Text(Name(c.path))}),
              c.code);
    EXPECT_EQ(FileBytes(c.path), before);
    EXPECT_FALSE(GetBoolean(doc(), u"DisplayRuler"));
    EXPECT_EQ(doc()->GetFigureCount(9), 0);
    EXPECT_EQ(doc()->GetFigureCount(10), 2);
    EXPECT_EQ(doc()->GetFigureCount(11), 0);
    EXPECT_EQ(undo->GetHistoryCount(), 1);
    EXPECT_FALSE(undo->CanRedo());
  }
}

// A storage failure the component has no code of its own for (the storage
// refusing access while a stream is read or made) is 0x2020CF2 inside the
// command; Load reports it as 0x2020CDF and SaveAs as 0x2020CE0, and the
// file stays as it was.
TEST_F(DocumentFileCommandsTest, AnUnnamedStorageFailureIsTheLoadOrSaveFamilysOwnCode) {
  const std::string plan = SavedPlan();
  const std::vector<uint8_t> old = FileBytes(plan);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(7, 1).data()), 1);
  struct Case {
    const char* entry;
    const char16_t* member;
    int32_t code;
  };
  const Case cases[] = {
      {"VdaOrd78", u"Load", 0x2020CDF},
      {"VdaOrd72", u"SaveAs", 0x2020CE0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ViewTestDocument target(*container);
    ASSERT_NE(target.Activate(), nullptr);
    ASSERT_EQ(target->AppendFigure(9, LineRecord(3, 1).data()), 1);
    BwVdaProbe().PlanFailure(c.entry, static_cast<int32_t>(STG_E_ACCESSDENIED));
    EXPECT_EQ(Call(target.get(), c.member, {Text(Name(plan))}), c.code);
    EXPECT_TRUE(BwVdaProbe().TakeFailure(c.entry) == std::nullopt) << "the failure was not met";
    BwVdaProbe().Reset();
    EXPECT_EQ(FileBytes(plan), old);
  }
}

// xbwSaveWorkSpace and xbwSaveUnusedReferFig apply to one save: a save that
// went to its writer turns both on again, whether it wrote (SaveAs,
// SaveCopyAs) or found no writer for its format (0x2020CD8); a save the
// checks refused before that (an extension not of the format 0x2020CD7, a
// partial save onto the own file 0x2020F83) leaves them off.
TEST_F(DocumentFileCommandsTest, TheOneSaveOptionsAreOnAgainAfterASaveThatReachedItsWriter) {
  const std::string plan = SavedPlan();
  ASSERT_EQ(Call(doc(), u"Load", {Text(Name(plan))}), 0);
  struct Case {
    const char* what;
    const char16_t* member;
    std::vector<ScriptValue> args;
    int32_t code;
    bool on;
  };
  const std::u16string copy = Name(PathOf("copy.bdd"));
  const Case cases[] = {
      {"wrong extension", u"SaveAs", {Text(Name(PathOf("plan.txt")))}, 0x2020CD7, false},
      {"own file, partial", u"SavePage", {Text(Name(plan))}, 0x2020F83, false},
      {"no writer",
       u"SaveAs",
       {Text(Name(PathOf("plan.dxf"))), Missing(), Missing(), Missing(), Missing(), Text(u"DXF")},
       0x2020CD8,
       true},
      {"a copy", u"SaveCopyAs", {Text(copy)}, 0, true},
      {"SaveAs", u"SaveAs", {Text(copy)}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBoolean(doc(), u"xbwSaveWorkSpace", false);
    PutBoolean(doc(), u"xbwSaveUnusedReferFig", false);
    EXPECT_EQ(Call(doc(), c.member, c.args), c.code);
    EXPECT_EQ(GetBoolean(doc(), u"xbwSaveWorkSpace"), c.on);
    EXPECT_EQ(GetBoolean(doc(), u"xbwSaveUnusedReferFig"), c.on);
  }
}

// Partial saves check their target before anything is written: the
// document's own file is refused and stays as it was.
TEST_F(DocumentFileCommandsTest, PartialSavesRefuseTheOwnFile) {
  const std::string plan = SavedPlan();
  ASSERT_EQ(Call(doc(), u"Load", {Text(Name(plan))}), 0);
  const std::vector<uint8_t> bytes = FileBytes(plan);
  EXPECT_EQ(Call(doc(), u"SavePage", {Text(Name(plan))}), 0x2020F83);
  EXPECT_EQ(Call(doc(), u"xbwSaveReferFig", {Text(Name(plan))}), 0x2020F83);
  EXPECT_EQ(FileBytes(plan), bytes);
  EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{});
}

// InsertDocumentPage makes room at the input page: the file's pages 1 and
// 2 go in before the document's page 2, which moves on to page 4.
TEST_F(DocumentFileCommandsTest, APageInsertPushesTheDocumentsPagesOn) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(11, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(22, 1).data()), 1);
  const std::string path = PathOf("pages.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);

  ViewTestDocument target(*container);
  ASSERT_NE(target.Activate(), nullptr);
  ASSERT_EQ(target->AppendFigure(9, LineRecord(1, 1).data()), 1);
  ASSERT_EQ(target->AppendFigure(10, LineRecord(2, 1).data()), 1);
  ASSERT_EQ(Call(target.get(), u"InsertDocumentPage",
                 {Text(Name(path)), Missing(), Long(1), Long(2), Long(2)}),
            0);
  EXPECT_EQ(FirstXs(target.get(), 9), std::vector<int32_t>{1});
  EXPECT_EQ(FirstXs(target.get(), 10), std::vector<int32_t>{11});
  EXPECT_EQ(FirstXs(target.get(), 11), std::vector<int32_t>{22});
  EXPECT_EQ(FirstXs(target.get(), 12), std::vector<int32_t>{2});
  EXPECT_TRUE(target->IsModified());
}

// X and Y of an overlap insert are a position in the user's unit: the
// figures move from the page's corner to it (10 mm and 20 mm, 40 units a
// millimetre) and go onto the input plane's lowest plane.
// A page insert into a document that already holds the most reference
// figure definitions drops the last ones; the user is told once, after the
// pages were read, and the insert still succeeds.
TEST_F(DocumentFileCommandsTest, AnInsertThatDropsDefinitionsTellsTheUserOnce) {
  const std::string plan = SavedPlan();
  ViewTestDocument target(*container);
  ASSERT_NE(target.Activate(), nullptr);
  HFDM store = target->FigureStore();
  for (int n = 0; n < page_transfer::kMostReferenceFigures; ++n) {
    const std::string name = "r" + std::to_string(n);
    ASSERT_EQ(target->AppendFigure(0, NamedGroup(store, name.c_str(), n).data()), 1) << n;
  }
  IOleObject* object = nullptr;
  target->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  EXPECT_EQ(Call(target.get(), u"InsertDocumentPage", {Text(Name(plan))}), 0);
  EXPECT_EQ(target->GetReferenceMasterCount(), page_transfer::kMostReferenceFigures - 1);
  ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
  const auto asked = std::find_if(sink->events.begin(), sink->events.end(),
                                  [](const RouteEvent& e) { return e.id == kEventXbwInquire; });
  EXPECT_EQ(asked->args.at(0).lVal, 0x2020CEA);
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  sink->Release();
  object->Release();
}

TEST_F(DocumentFileCommandsTest, AnOverlapInsertMovesByXAndYOntoTheInputPlane) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string path = PathOf("overlap.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);

  ViewTestDocument target(*container);
  ASSERT_NE(target.Activate(), nullptr);
  ASSERT_EQ(Call(target.get(), u"InsertDocumentOverlap",
                 {Text(Name(path)), Missing(), Long(10), Long(20), Missing(), Missing(), Missing(),
                  Missing(), Text(u"CD")}),
            0);
  ASSERT_EQ(target->GetFigureCount(9), 1);
  const std::vector<uint8_t> r = FigureAt(target.get(), 9, 0);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 16), kOnPage + 400);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 20), kOnPage + 800);
  EXPECT_EQ(r[figures::kPlaneAt], 3);
}

// SavePage writes the chosen pages from the first page on; SaveArea the
// selection, its top-left corner at the page's corner; both are read back
// by Load.
TEST_F(DocumentFileCommandsTest, PageAndAreaSavesWriteTheirPartOnly) {
  SetFocus(view->m_hWnd);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(1, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(500, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(2, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(3, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(11, LineRecord(4, 1).data()), 1);
  const std::string page = PathOf("page.bdd");
  ASSERT_EQ(Call(doc(), u"SavePage",
                 {Text(Name(page)), Missing(), Missing(), Missing(), Long(2), Long(2)}),
            0);
  CSelectionManager* selection = doc()->GetSelectionManager();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(selection->AddToWorkingSelection(9, 1), 1);
  selection->CommitWorkingSelection(1, 0);
  const std::string area = PathOf("area.bdd");
  ASSERT_EQ(Call(doc(), u"SaveArea", {Text(Name(area))}), 0);

  ViewTestDocument loaded(*container);
  ASSERT_NE(loaded.Activate(), nullptr);
  ASSERT_EQ(Call(loaded.get(), u"Load", {Text(Name(page))}), 0);
  EXPECT_EQ(FirstXs(loaded.get(), 9), (std::vector<int32_t>{2, 3}));
  for (int slot : {10, 11}) EXPECT_EQ(loaded->GetFigureCount(slot), 0) << slot;
  ASSERT_EQ(Call(loaded.get(), u"Load", {Text(Name(area))}), 0);
  EXPECT_EQ(FirstXs(loaded.get(), 9), std::vector<int32_t>{-16384 - kOnPage});
  for (int slot : {10, 11}) EXPECT_EQ(loaded->GetFigureCount(slot), 0) << slot;
}

// SaveReferFig writes the reference figure definitions alone; InsertReferFig
// adds those the document has no definition of the same name for.
TEST_F(DocumentFileCommandsTest, ReferenceFiguresSavedAndInsertedMergeByName) {
  HFDM store = doc()->FigureStore();
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "door", 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "window", 2).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(7, 1).data()), 1);
  const std::string path = PathOf("references.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveReferFig", {Text(Name(path))}), 0);
  // A document read again has its file's definitions, not twice.
  const std::string whole = PathOf("whole.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(whole))}), 0);
  ASSERT_EQ(Call(doc(), u"Load", {Text(Name(whole))}), 0);
  EXPECT_EQ(doc()->GetReferenceMasterCount(), 2);

  ViewTestDocument target(*container);
  ASSERT_NE(target.Activate(), nullptr);
  ASSERT_EQ(target->AppendFigure(0, NamedGroup(store, "door", 9).data()), 1);
  const std::vector<uint8_t> door = FigureAt(target.get(), 0, 0);
  ASSERT_EQ(Call(target.get(), u"xbwInsertReferFig", {Text(Name(path))}), 0);
  ASSERT_EQ(target->GetReferenceMasterCount(), 2);
  EXPECT_EQ(target->GetReferenceMasterName(0), "door");
  EXPECT_EQ(target->GetReferenceMasterName(1), "window");
  // The document's own "door" stays; the file's pages are not inserted.
  EXPECT_EQ(FigureAt(target.get(), 0, 0), door);
  EXPECT_EQ(target->GetFigureCount(9), 0);
  EXPECT_TRUE(target->IsModified());

  // A file without definitions has nothing to insert.
  ViewTestDocument empty(*container);
  ASSERT_NE(empty.Activate(), nullptr);
  ASSERT_EQ(empty->AppendFigure(9, LineRecord(7, 1).data()), 1);
  const std::string plain = PathOf("plain.bdd");
  ASSERT_EQ(Call(empty.get(), u"xbwSaveAs", {Text(Name(plain))}), 0);
  EXPECT_NE(Call(target.get(), u"xbwInsertReferFig", {Text(Name(plain))}), 0);
  EXPECT_EQ(target->GetReferenceMasterCount(), 2);
}

// Load reads a whole document into the document it empties: each page
// holds the file's figures alone, in the file's order, whatever the
// document held before and however often the same file is loaded, and the
// file's reference figure definitions replace the document's.
TEST_F(DocumentFileCommandsTest, LoadLeavesEachPageWithTheFilesFiguresAlone) {
  HFDM store = doc()->FigureStore();
  ASSERT_EQ(doc()->AppendFigure(0, NamedGroup(store, "door", 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(1, LineRecord(10, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(20, 1).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(30, 2).data()), 1);
  ASSERT_EQ(doc()->AppendFigure(107, LineRecord(40, 1).data()), 1);
  const std::string path = PathOf("pages.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);

  ViewTestDocument target(*container);
  ASSERT_NE(target.Activate(), nullptr);
  ASSERT_EQ(target->AppendFigure(0, NamedGroup(store, "window", 5).data()), 1);
  ASSERT_EQ(target->AppendFigure(9, LineRecord(50, 1).data()), 1);
  ASSERT_EQ(target->AppendFigure(10, LineRecord(60, 1).data()), 1);
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    ASSERT_EQ(Call(target.get(), u"Load", {Text(Name(path))}), 0);
    ASSERT_EQ(target->GetReferenceMasterCount(), 1);
    EXPECT_EQ(target->GetReferenceMasterName(0), "door");
    EXPECT_EQ(FirstXs(target.get(), 1), std::vector<int32_t>{10});
    EXPECT_EQ(FirstXs(target.get(), 9), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(target->GetFigureCount(10), 0);
    EXPECT_EQ(FirstXs(target.get(), 107), std::vector<int32_t>{40});
    EXPECT_FALSE(target->IsModified());
  }
}

// A password given to SaveAs protects the file: the file keeps only the
// library's salted hash, a wrong password is refused with 0x2020CC8, none
// asks the host (xbwInquirePassword) and is refused even when the host sets
// xbwCheckPasswordResult, and the right one opens it. Save keeps it.
TEST_F(DocumentFileCommandsTest, APasswordProtectsTheSavedFile) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("locked.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan)), Text(u"a comment"), Text(u"secret")}), 0);
  const std::vector<uint8_t> bytes = FileBytes(plan);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_EQ(text.find(std::string("s\0e\0c\0r\0e\0t", 11)), std::string::npos);

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  struct Case {
    const char* what;
    const char16_t* member;
    const char16_t* password;
    int32_t code;
  };
  const Case cases[] = {
      {"a wrong password", u"Load", u"Secret", 0x2020CC8},
      {"a wrong password to a copy", u"LoadCopy", u"guess", 0x2020CC8},
      {"no password", u"xbwLoad", nullptr, 0x2020CE9},
      {"no password to LoadFormat", u"LoadFormat", nullptr, 0x2020CE9},
  };
  PutBoolean(second.get(), u"xbwCheckPasswordResult", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ScriptValue> args{Text(Name(plan))};
    if (c.password) args.push_back(Text(c.password));
    if (std::u16string_view(c.member) == u"LoadFormat") {
      if (!c.password) args.push_back(Missing());
      for (int i = 0; i < 3; ++i) args.push_back(Boolean(true));
    }
    EXPECT_EQ(Call(second.get(), c.member, std::move(args)), c.code);
    EXPECT_EQ(second->GetFigureCount(10), 1) << "refused before the document is cleared";
  }
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan)), Text(u"secret")}), 0);
  EXPECT_EQ(second->GetFigureCount(9), 1);
  // Save writes the file again with the password it was opened with.
  ASSERT_EQ(second->AppendFigure(9, LineRecord(50, 1).data()), 1);
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  EXPECT_EQ(Call(third.get(), u"Load", {Text(Name(plan)), Text(u"wrong")}), 0x2020CC8);
  ASSERT_EQ(Call(third.get(), u"Load", {Text(Name(plan)), Text(u"secret")}), 0);
  EXPECT_EQ(third->GetFigureCount(9), 2);
}

// The host answers xbwInquirePassword by putting a password on the
// document-property object the event carries and setting
// xbwCheckPasswordResult; the component checks that password like a given
// one, and a document loaded with it saves under it again.
TEST_F(DocumentFileCommandsTest, APasswordTheHostGivesIsCheckedAndKept) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("asked.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan)), Text(u""), Text(u"open")}), 0);

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  IOleObject* object = nullptr;
  second->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  const char16_t* offered = nullptr;
  int32_t checkResult = 0;
  sink->onEvent = [&](DISPID id) {
    if (id != kEventXbwInquirePassword) return;
    const VARIANT& properties = sink->events.back().args.at(0);
    ASSERT_EQ(properties.vt, VT_DISPATCH);
    ASSERT_NE(properties.pdispVal, nullptr);
    if (offered) {
      OLECHAR name[] = u"Password";
      LPOLESTR names[] = {name};
      DISPID member = 0;
      ASSERT_EQ(properties.pdispVal->GetIDsOfNames(IID_NULL, names, 1, 0, &member), S_OK);
      VARIANT value;
      value.vt = VT_BSTR;
      value.bstrVal = SysAllocString(offered);
      DISPID named = DISPID_PROPERTYPUT;
      DISPPARAMS params{&value, &named, 1, 1};
      EXPECT_EQ(properties.pdispVal->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params,
                                            nullptr, nullptr, nullptr),
                S_OK);
      VariantClear(&value);
    }
    OwnedScriptValue ignored;
    EXPECT_EQ(Invoke(second.get(), u"xbwCheckPasswordResult", kSprInvokePut, {Long(checkResult)},
                     &ignored),
              0);
  };
  struct Case {
    const char* what;
    const char16_t* offered;
    int32_t checkResult;
    int32_t code;
  };
  const Case cases[] = {
      {"no password given", nullptr, 1, 0x2020CE9},
      {"a wrong password given", u"shut", 1, 0x2020CC8},
      {"the right password, but the host says cancelled", u"open", 0, 0x2020CE9},
      {"the right password", u"open", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offered = c.offered;
    checkResult = c.checkResult;
    const size_t asked = sink->CountOf(kEventXbwInquirePassword);
    EXPECT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), c.code);
    EXPECT_EQ(sink->CountOf(kEventXbwInquirePassword), asked + 1);
    EXPECT_EQ(second->GetFigureCount(9), c.code == 0 ? 1 : 0);
    EXPECT_EQ(second->GetFigureCount(10), c.code == 0 ? 0 : 1) << "refused before the clear";
  }
  // Save keeps the password the host gave.
  ASSERT_EQ(second->AppendFigure(9, LineRecord(50, 1).data()), 1);
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  EXPECT_EQ(Call(third.get(), u"Load", {Text(Name(plan)), Text(u"shut")}), 0x2020CC8);
  ASSERT_EQ(Call(third.get(), u"Load", {Text(Name(plan)), Text(u"open")}), 0);
  EXPECT_EQ(third->GetFigureCount(9), 2);
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  sink->Release();
  object->Release();
}

// An error answer of the library to "is the file protected" or "is the
// password right" refuses the load with the library's code; it never
// opens the file as unprotected.
TEST_F(DocumentFileCommandsTest, AnErrorOfThePasswordQueriesRefusesTheLoad) {
  const std::string plan = SavedPlan();
  const std::string locked = PathOf("locked.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(locked)), Text(u""), Text(u"pw")}), 0);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  const struct {
    const char* entry;
    const std::string& file;
    const char16_t* password;
  } cases[] = {{"DocPropIsProtected", plan, nullptr}, {"DocPropCheckPassword", locked, u"pw"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    BwDocProbe().Reset();
    BwDocProbe().PlanFailure(c.entry, -3);
    std::vector<ScriptValue> args{Text(Name(c.file))};
    if (c.password) args.push_back(Text(c.password));
    EXPECT_EQ(Call(second.get(), u"Load", std::move(args)), 0x2020CCB);
    EXPECT_EQ(second->GetFigureCount(10), 1) << "refused before the clear";
  }
  BwDocProbe().Reset();
}

// Load returns the file's open state; in mode 4 a file that is not simply
// editable is put to the user first (a message box, or xbwInquire while
// xbwDravik is on), and a refusal leaves the document as it was.
TEST_F(DocumentFileCommandsTest, TheOpenCheckAsksInModeFourAndLoadReturnsTheOpenState) {
  const std::string plan = SavedPlan();
  ViewTestDocument holder(*container);
  ASSERT_NE(holder.Activate(), nullptr);
  ASSERT_EQ(Call(holder.get(), u"Load", {Text(Name(plan))}), 0);

  int boxes = 0;
  std::u16string asked;
  int answer = IDNO;
  // The automatic backup is held off while a file command runs, also while
  // it waits for the user.
  bool backupHeldOff = false;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    ++boxes;
    asked = text;
    backupHeldOff = GetAutoBackupBusyCount() > 0;
    return answer;
  });
  const auto load = [&](CDravDoc* target, const char16_t* member, const std::string& path,
                        int32_t mode, int32_t* opened) {
    OwnedScriptValue result;
    const int32_t code = Invoke(
        target, member, kSprInvokeMethod,
        {Text(Name(path)), Missing(), Missing(), Missing(), Missing(), Missing(), Long(mode)},
        &result);
    if (code == 0) *opened = result.ToLong();
    return code;
  };
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  int32_t opened = -1;
  // Mode 1 opens a file in use without asking.
  ASSERT_EQ(load(second.get(), u"Load", plan, 1, &opened), 0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(boxes, 0);

  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  ASSERT_EQ(third->AppendFigure(10, LineRecord(3, 1).data()), 1);
  EXPECT_EQ(load(third.get(), u"Load", plan, 4, &opened), 0x2020CE9);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(asked, u"既に開いてます。読込をを続けますか？");
  EXPECT_TRUE(backupHeldOff);
  EXPECT_TRUE(GetBoolean(third.get(), u"xbwCanAutoBackUp")) << "the refused load left its section";
  EXPECT_EQ(third->GetFigureCount(10), 1);
  answer = IDYES;
  ASSERT_EQ(load(third.get(), u"Load", plan, 4, &opened), 0);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(third->GetFigureCount(9), 2);

  // A read-only file, asked through xbwInquire while xbwDravik is on.
  const std::string readOnly = PathOf("readonly.bdd");
  fs::copy_file(plan, readOnly);
  fs::permissions(readOnly,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ViewTestDocument fourth(*container);
  ASSERT_NE(fourth.Activate(), nullptr);
  PutBoolean(fourth.get(), u"xbwDravik", true);
  IOleObject* object = nullptr;
  fourth->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  sink->answer = 4;
  EXPECT_EQ(load(fourth.get(), u"xbwLoad", readOnly, 4, &opened), 0x2020CE9);
  ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
  EXPECT_EQ(sink->events.back().args.at(0).lVal, 0x2020C75);
  sink->answer = 1;
  ASSERT_EQ(load(fourth.get(), u"xbwLoad", readOnly, 4, &opened), 0);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(boxes, 2) << "no box while xbwDravik is on";
  BwSetMessageBoxResponder({});
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  sink->Release();
  object->Release();
  PutBoolean(fourth.get(), u"xbwDravik", false);
}

// A template opened by Load without Form gives a new, untitled document
// with the template's content; with Form it is opened as itself.
TEST_F(DocumentFileCommandsTest, ATemplateOpensAsANewDocumentUnlessFormIsSet) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string path = PathOf("form.bdt");
  ASSERT_EQ(Call(doc(), u"SaveAs",
                 {Text(Name(path)), Missing(), Missing(), Missing(), Missing(),
                  Text(u"DravikV9.0Template")}),
            0);
  EXPECT_EQ(GetText(doc(), u"xbwLastSaveType"), u"DravikV9.0Template");
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  OwnedScriptValue result;
  ASSERT_EQ(Invoke(second.get(), u"Load", kSprInvokeMethod, {Text(Name(path))}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_EQ(second->GetFigureCount(9), 1);
  EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_NE(GetText(second.get(), u"FullName"), Name(path));
  EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CDA);

  ASSERT_EQ(Call(second.get(), u"Load",
                 {Text(Name(path)), Missing(), Missing(), Missing(), Boolean(true)}),
            0);
  EXPECT_FALSE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(GetText(second.get(), u"FullName"), Name(path));
}

// The text item of the properties a file keeps ("<none>" when absent).
std::u16string ItemInFile(const std::string& path, int item) {
  VdaHandle root = kVdaNoHandle;
  if (VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &root) != 0) {
    return u"<unreadable>";
  }
  IStorage* storage = nullptr;
  std::u16string text = u"<unreadable>";
  HDOCPROP properties = DocPropCreate();
  if (VdaOrd71(root, kVdaInterfaceRead, &storage) == 0 &&
      DocPropReadFromStorage(properties, storage) == 0 &&
      DocPropGetText(properties, item, &text) != 0) {
    text = u"<none>";
  }
  DocPropFree(properties);
  if (storage) storage->Release();
  VdaOrd61(root);
  return text;
}

// A loaded document takes the file's information: its Title (the Comment
// of the save), keywords and format (Type); Save writes them again with
// the title the document was given since, and a template opened as itself
// stays a template. A template opened as a new document names it in
// Template; Forced marks the document ForceEditing. A failed load leaves
// no information behind.
TEST_F(DocumentFileCommandsTest, TheDocumentKeepsTheFilesInformationAndSaveWritesItAgain) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("plan.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan)), Text(u"計画"), Missing(), Text(u"森")}),
            0);
  EXPECT_EQ(GetText(doc(), u"Title"), u"") << "SaveAs leaves the document's own information";

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  EXPECT_EQ(GetText(second.get(), u"Title"), u"計画");
  EXPECT_EQ(GetText(second.get(), u"Type"), u"DravikV9.0");
  EXPECT_EQ(GetText(second.get(), u"Template"), u"");
  EXPECT_FALSE(GetBoolean(second.get(), u"ForceEditing"));
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  EXPECT_EQ(ItemInFile(plan, 9), u"計画") << "Save keeps the title";
  EXPECT_EQ(ItemInFile(plan, 24), u"森") << "and the keywords";

  OwnedScriptValue ignored;
  ASSERT_EQ(Invoke(second.get(), u"Title", kSprInvokePut, {Text(u"新しい計画")}, &ignored), 0);
  EXPECT_EQ(GetText(second.get(), u"Title"), u"新しい計画");
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  EXPECT_EQ(ItemInFile(plan, 9), u"新しい計画");
  // SaveCopyAs without a Comment writes the document's title too.
  const std::string copy = PathOf("copy.bdd");
  ASSERT_EQ(Call(second.get(), u"SaveCopyAs", {Text(Name(copy))}), 0);
  EXPECT_EQ(ItemInFile(copy, 9), u"新しい計画");
  EXPECT_EQ(ItemInFile(copy, 24), u"森");

  // The library's refusals of a new title.
  const struct {
    int answer;
    int32_t code;
  } refusals[] = {{-6, 0x20209BD}, {-3, 0x2020BC2}};
  for (const auto& r : refusals) {
    BwDocProbe().Reset();
    BwDocProbe().PlanFailure("DocPropSetText", r.answer);
    EXPECT_EQ(Invoke(second.get(), u"Title", kSprInvokePut, {Text(u"x")}, &ignored), r.code);
  }
  BwDocProbe().Reset();
  EXPECT_EQ(GetText(second.get(), u"Title"), u"新しい計画");

  // A template: as itself it keeps its format through Save; as a new
  // document it names the template.
  const std::string form = PathOf("form.bdt");
  ASSERT_EQ(Call(doc(), u"SaveAs",
                 {Text(Name(form)), Text(u"様式"), Missing(), Missing(), Missing(),
                  Text(u"DravikV9.0Template")}),
            0);
  ASSERT_EQ(Call(second.get(), u"Load",
                 {Text(Name(form)), Missing(), Missing(), Missing(), Boolean(true)}),
            0);
  EXPECT_EQ(GetText(second.get(), u"Type"), u"DravikV9.0Template");
  EXPECT_EQ(GetText(second.get(), u"Template"), u"");
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  EXPECT_EQ(ItemInFile(form, 37), u"DravikV9.0Template") << "still a template";
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(form))}), 0);
  EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(GetText(second.get(), u"Template"), Name(form));
  EXPECT_EQ(GetText(second.get(), u"Type"), u"DravikV9.0");
  EXPECT_EQ(GetText(second.get(), u"Title"), u"様式");

  ASSERT_EQ(Call(second.get(), u"Load",
                 {Text(Name(plan)), Missing(), Missing(), Missing(), Missing(), Boolean(true)}),
            0);
  EXPECT_TRUE(GetBoolean(second.get(), u"ForceEditing"));
  EXPECT_EQ(GetText(second.get(), u"Template"), u"");

  // A load that fails after the clear leaves an untitled document.
  const std::string broken = PathOf("broken.bdd");
  std::ofstream(broken, std::ios::binary) << "not a document";
  EXPECT_NE(Call(second.get(), u"Load", {Text(Name(broken))}), 0);
  BwVdaProbe().PlanFailure("VdaOrd72", static_cast<int32_t>(STG_E_READFAULT));
  EXPECT_NE(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  BwVdaProbe().Reset();
  EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(GetText(second.get(), u"Title"), u"");
  EXPECT_EQ(GetText(second.get(), u"Type"), u"");
  EXPECT_FALSE(GetBoolean(second.get(), u"ForceEditing"));
}

// A loaded document's information answers for the file it is bound to:
// the style it was read in, its use of the file (read only when opened
// so), the file's keywords; the heading a file information object writes
// on that use is the document's title, which the next Save writes.
TEST_F(DocumentFileCommandsTest, ALoadedDocumentsInformationAnswersForItsFile) {
  // A member of a document's information object read by name.
  const auto read = [](CDravDoc* document, const char16_t* name, OwnedScriptValue* value) {
    OwnedScriptValue information;
    EXPECT_EQ(Invoke(document, u"Information", kSprInvokeGet, {}, &information), 0);
    IScriptObject* object = information.GetObject();
    if (!object) return;
    EXPECT_EQ(shared::TryGetPropertyByName(object, name, value), shared::kCallDone);
    object->Release();
  };
  const auto flag = [&](CDravDoc* document, const char16_t* name) {
    OwnedScriptValue value;
    read(document, name, &value);
    return value.ToBoolean();
  };
  const auto number = [&](CDravDoc* document, const char16_t* name) {
    OwnedScriptValue value;
    read(document, name, &value);
    return value.ToLong();
  };
  const auto text = [&](CDravDoc* document, const char16_t* name) {
    OwnedScriptValue value;
    read(document, name, &value);
    return TextOf(value);
  };
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("plan.bdd");
  const std::string form = PathOf("form.bdt");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan)), Text(u"計画"), Missing(), Text(u"森")}),
            0);
  ASSERT_EQ(Call(doc(), u"xbwSaveAs",
                 {Text(Name(form)), Text(u"様式"), Missing(), Missing(), Missing(),
                  Text(u"DravikV9.0Template")}),
            0);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  EXPECT_EQ(number(second.get(), u"xbwDocHandle"), 0) << "no file yet";
  struct Case {
    const std::string* path;
    int32_t mode;
    bool form;
    const char16_t* style;
    bool readOnly;
  };
  // A template opened as itself (Form) is bound to its file as a document
  // is.
  const Case cases[] = {
      {&plan, 4, false, u"DravikV9.0", false},
      {&plan, 3, false, u"DravikV9.0", true},
      {&form, 4, true, u"DravikV9.0Template", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.path + " mode " + std::to_string(c.mode));
    ASSERT_EQ(Call(second.get(), u"Load",
                   {Text(Name(*c.path)), Missing(), Missing(), Missing(), Boolean(c.form),
                    Missing(), Long(c.mode)}),
              0);
    EXPECT_EQ(text(second.get(), u"xbwPreConvertType"), c.style);
    EXPECT_EQ(flag(second.get(), u"ReadOnly"), c.readOnly);
    EXPECT_TRUE(flag(second.get(), u"Editable"));
    EXPECT_FALSE(flag(second.get(), u"HasPassword"));
    EXPECT_EQ(number(second.get(), u"XBWDOCHANDLE"),
              second.get()->GetFile()->State().GetOpenFile());
  }

  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  EXPECT_EQ(text(second.get(), u"Keyword"), u"森");
  const auto use = static_cast<VdaHandle>(number(second.get(), u"xbwDocHandle"));
  const std::u16string heading = u"改訂計画";
  std::vector<uint8_t> bytes = {0x02, 0x00, 0x00, 0x31};
  for (char16_t unit : heading) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  VdaObject attribute = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagAttribute, static_cast<uint32_t>(bytes.size()), &attribute),
            0);
  std::memcpy(attribute, bytes.data(), bytes.size());
  ASSERT_EQ(VdaWriteObject(use, attribute, kVdaWriteReplace), 0);
  VdaFreeObject(attribute);
  EXPECT_EQ(GetText(second.get(), u"Title"), heading);
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  EXPECT_EQ(ItemInFile(plan, 9), heading);
}

// xbwReleaseDocumentHandle lets the document leave its file: new, without
// name, title or password, its content kept; Save then has no file.
TEST_F(DocumentFileCommandsTest, ReleasingTheHandleLeavesTheDocumentUntitled) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("plan.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan)), Text(u"計画"), Text(u"pw")}), 0);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan)), Text(u"pw")}), 0);
  ASSERT_EQ(Call(second.get(), u"xbwSaveAs", {Text(Name(PathOf("saved.bdd")))}), 0);
  ASSERT_EQ(GetText(second.get(), u"xbwLastSaveType"), u"DravikV9.0");
  PutBoolean(second.get(), u"xbwProhibitURLCache", true);
  OwnedScriptValue ignored;
  ASSERT_EQ(Invoke(second.get(), u"xbwHtmlSaveKind", kSprInvokePut, {Long(2)}, &ignored), 0);
  // The host's restriction refuses it as it refuses a load.
  PutBoolean(second.get(), u"xbwBAM", true);
  EXPECT_EQ(Call(second.get(), u"xbwReleaseDocumentHandle", {}), 0x2020CDD);
  EXPECT_EQ(Call(second.get(), u"xbwReplaceDocumentInformation", {Text(Name(plan)), Text(u"pw")}),
            0x2020CDD);
  EXPECT_EQ(GetText(second.get(), u"FullName"), u"plan.bdd") << "the restriction shows the title";
  PutBoolean(second.get(), u"xbwBAM", false);
  ASSERT_EQ(Call(second.get(), u"xbwReleaseDocumentHandle", {}), 0);
  EXPECT_EQ(GetText(second.get(), u"xbwLastSaveType"), u"");
  EXPECT_FALSE(GetBoolean(second.get(), u"xbwProhibitURLCache"));
  OwnedScriptValue kind;
  ASSERT_EQ(Invoke(second.get(), u"xbwHtmlSaveKind", kSprInvokeGet, {}, &kind), 0);
  EXPECT_EQ(kind.ToLong(), 0);
  EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(GetText(second.get(), u"FullName"), u"図面");
  EXPECT_EQ(GetText(second.get(), u"Title"), u"");
  EXPECT_EQ(second->GetFigureCount(9), 1) << "the content stays";
  EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CDA);
  // The password went with the file: a copy saved now is not protected.
  const std::string copy = PathOf("copy.bdd");
  ASSERT_EQ(Call(second.get(), u"SaveCopyAs", {Text(Name(copy))}), 0);
  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  EXPECT_EQ(Call(third.get(), u"Load", {Text(Name(copy))}), 0);
}

// xbwReplaceDocumentInformation binds the document to another file without
// reading it: the file's password is checked, the document takes the
// file's name, information and password, and Save writes there. A refusal
// leaves the document untitled; its content never changes.
TEST_F(DocumentFileCommandsTest, ReplacingTheInformationBindsTheDocumentToAnotherFile) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("plan.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan))}), 0);
  const std::string other = PathOf("other.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(other)), Text(u"別"), Text(u"pw")}), 0);

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  const struct {
    const char* what;
    std::vector<ScriptValue> args;
    int32_t code;
  } refusals[] = {
      {"no file name", {Missing()}, 0x2020BEC},
      {"mode 5", {Text(Name(other)), Text(u"pw"), Long(5)}, 0x2020BE9},
      {"no such file", {Text(Name(PathOf("none.bdd")))}, 0x2020CC9},
      {"no password", {Text(Name(other))}, 0x2020CE9},
      {"a wrong password", {Text(Name(other)), Text(u"shut")}, 0x2020CC8},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
    ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
    EXPECT_EQ(Call(second.get(), u"xbwReplaceDocumentInformation", r.args), r.code);
    if (r.code == 0x2020BEC || r.code == 0x2020BE9) {
      EXPECT_EQ(GetText(second.get(), u"FullName"), Name(plan)) << "refused before any change";
    } else {
      EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));
      EXPECT_EQ(GetText(second.get(), u"FullName"), u"図面");
    }
    EXPECT_EQ(second->GetFigureCount(10), 1) << "the content is not touched";
  }
  ASSERT_EQ(Call(second.get(), u"xbwReplaceDocumentInformation", {Text(Name(other)), Text(u"pw")}),
            0);
  EXPECT_FALSE(GetBoolean(second.get(), u"IsNew"));
  EXPECT_EQ(GetText(second.get(), u"FullName"), Name(other));
  EXPECT_EQ(GetText(second.get(), u"Title"), u"別");
  EXPECT_EQ(second->GetFigureCount(10), 1);
  EXPECT_EQ(second->GetFigureCount(9), 1);
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  EXPECT_EQ(Call(third.get(), u"Load", {Text(Name(other)), Text(u"shut")}), 0x2020CC8);
  ASSERT_EQ(Call(third.get(), u"Load", {Text(Name(other)), Text(u"pw")}), 0);
  EXPECT_EQ(third->GetFigureCount(10), 1) << "Save wrote the document into the file";
}

// While xbwDravik is on, Load hands the call to the core's "xbwLoad" and
// returns its answer; the hidden xbwLoad still loads the file itself.
TEST_F(DocumentFileCommandsTest, WithXbwDravikLoadIsTheCoresAndXbwLoadStillLoads) {
  const std::string plan = SavedPlan();
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  CoreLoad core;
  CoreLoad::calls = 0;
  TheDravApp().SetHostScriptObject(&core.m_xScript);
  IDispatch* automation = second->GetCustomAmbientObject(kBwAmbientApplicationObject);
  ASSERT_NE(automation, nullptr);
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = automation;
  container->SetCustomAmbient(kBwAmbientHostObject, object);
  PutBoolean(second.get(), u"xbwDravik", true);
  OwnedScriptValue result;
  const int32_t handed =
      Invoke(second.get(), u"Load", kSprInvokeMethod, {Text(Name(plan))}, &result);
  const int32_t loaded = Call(second.get(), u"xbwLoad", {Text(Name(plan))});
  PutBoolean(second.get(), u"xbwDravik", false);
  TheDravApp().SetHostScriptObject(nullptr);
  automation->Release();
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(result.ToLong(), 5);
  EXPECT_EQ(CoreLoad::calls, 1);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(second->GetFigureCount(9), 2);
}

// A framework exception inside a load (here the macro engines, which a
// document's macros need, are not installed) reaches the caller as the
// load family's code, and the document is left empty, not half read.
TEST_F(DocumentFileCommandsTest, AFrameworkFailureInsideALoadIsTheLoadFamilysCode) {
  // The user works in the document: its view has the focus, so the load
  // reads the window layout and the macros after it.
  SetFocus(view->m_hWnd);
  const std::string plan = SavedPlan();
  HMODULE engines = LoadLibraryW(outside::kMacroEngineModule);
  ASSERT_NE(engines, nullptr);
  using EntryFn = HRESULT (*)();
  auto unregister = reinterpret_cast<EntryFn>(GetProcAddress(engines, "DllUnregisterServer"));
  auto reregister = reinterpret_cast<EntryFn>(GetProcAddress(engines, "DllRegisterServer"));
  ASSERT_TRUE(unregister && reregister);
  ASSERT_EQ(unregister(), S_OK);
  const int32_t code = Call(doc(), u"Load", {Text(Name(plan))});
  EXPECT_EQ(reregister(), S_OK);
  FreeLibrary(engines);
  EXPECT_EQ(code, 0x2020CE7);
  EXPECT_EQ(doc()->GetFigureCount(9), 0);
  EXPECT_TRUE(GetBoolean(doc(), u"IsNew"));
}

// Controls shown in frames, saved and opened again: each frame is tied to
// its control in the opened document and carries that item's number and
// presentation block (the file's block of the saving process means nothing
// here); the item knows its frame's rectangle; picture and chart controls
// are asked to bring their presentation up to date, other controls are not.
TEST_F(DocumentFileCommandsTest, OpenedControlFramesAreTiedToTheirItemsAndRefreshed) {
  const StandInControls controls;
  struct Case {
    const char16_t* progId;
    ULONG updates;
  };
  const Case cases[] = {{u"BW.PictureCtrl.1", 1}, {u"BW.Chart.1", 1}, {u"BW.MovieCtrl.1", 0}};
  CDravItemContainer& items = *doc()->GetItemContainer();
  std::vector<int32_t> numbers;
  for (size_t i = 0; i < std::size(cases); ++i) {
    COleUtlItem* item = items.InsertControl(cases[i].progId, 0);
    ASSERT_NE(item, nullptr);
    numbers.push_back(item->GetItemNumber());
    paste_frame::Record frame{};
    frame[0] = 1;
    shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
    shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
    const int32_t left = kOnPage + 1000 * static_cast<int32_t>(i);
    PutFrameRects(frame.data(), RECT{left, kOnPage, left + 600, kOnPage + 400});
    shared::PutU32LE(frame.data() + paste_frame::kDataBlockAt, 0x5A5A5A5A);
    shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, numbers.back());
    ASSERT_EQ(doc()->AppendFigure(9, frame.data()), 1);
  }
  const std::string path = PathOf("controls.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(path))}), 0);

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(path))}), 0);
  ASSERT_EQ(second->GetFigureCount(9), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(static_cast<int>(i));
    std::vector<uint8_t> frame = FigureAt(second.get(), 9, static_cast<int>(i));
    COleUtlItem* item = FindFrameRecordItem(second.get(), frame.data());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemNumber(), numbers[i]);
    const MISCBLOCK block = GetOleItemDataBlock(item);
    EXPECT_NE(block, 0u);
    EXPECT_EQ(shared::ReadU32LE(frame.data() + paste_frame::kDataBlockAt), block);
    int32_t page = 0;
    int32_t index = -1;
    GetOleItemFrameLocation(item, &page, &index);
    EXPECT_EQ(page, 9);
    EXPECT_EQ(index, static_cast<int32_t>(i));
    // The rectangle the item keeps, written into a record whose own
    // rectangle is cleared.
    const RECT shown = ReadFrameRect(frame.data());
    PutFrameRects(frame.data(), RECT{});
    RestoreFrameRectFromItem(second.get(), frame.data());
    const RECT kept = ReadFrameRect(frame.data());
    EXPECT_EQ(kept.left, shown.left);
    EXPECT_EQ(kept.top, shown.top);
    EXPECT_EQ(kept.right, shown.right);
    EXPECT_EQ(kept.bottom, shown.bottom);
    IStandInControl* control = nullptr;
    IOleObject* object = GetOleItemObject(item);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->QueryInterface(IID_IStandInControl, reinterpret_cast<void**>(&control)),
              S_OK);
    object->Release();
    EXPECT_EQ(control->UpdateCount(), cases[i].updates);
    control->Release();
  }
}

// A load brings the links that update always up to date with their
// source files (a link updated on call keeps what the file held) and
// allows or greys the OLE-object commands by the items it read: links
// present allow 0x202000B and grey 0x2020014; none grey 0x202000B.
TEST_F(DocumentFileCommandsTest, ALoadUpdatesItsAutomaticLinksAndTheOleCommandStates) {
  SetFocus(view->GetSafeHwnd());
  DWORD server = 0;
  ASSERT_EQ(RegisterStandInEmbedServer(&server), S_OK);
  testsupport::ProcessStateGuard state;
  state.AtEnd([server] { CoRevokeClassObject(server); });
  const std::u16string always = ole_item_test::WriteObjectFile("load-link-always.stg", "before");
  const std::u16string onCall = ole_item_test::WriteObjectFile("load-link-oncall.stg", "before");
  CDravItemContainer& items = *doc()->GetItemContainer();
  std::vector<int32_t> numbers;
  for (const std::u16string* source : {&always, &onCall}) {
    ASSERT_EQ(OleUtlCreateLinkFromFile(&items, source->c_str()), S_OK);
    auto* link = dynamic_cast<CDravLinkItem*>(items.GetMostRecentItem());
    ASSERT_NE(link, nullptr);
    ApplyServerExtentToItem(link);
    if (source == &onCall) link->SetAutoUpdate(0);
    ASSERT_EQ(PlaceOleItemOnPage(link, doc()->GetFirstPageIndex(), nullptr), 0u);
    numbers.push_back(link->GetItemNumber());
  }
  const std::string plan = PathOf("links.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan))}), 0);
  const std::string bare = PathOf("bare.bdd");
  {
    ViewTestDocument empty(*container);
    ASSERT_EQ(Call(empty.get(), u"xbwSaveAs", {Text(Name(bare))}), 0);
  }
  ole_item_test::WriteObjectFile("load-link-always.stg", "after");
  ole_item_test::WriteObjectFile("load-link-oncall.stg", "after");

  ViewTestDocument second(*container);
  CDravView* shown = second.Activate();
  ASSERT_NE(shown, nullptr);
  second->SetActiveView(shown);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(bare))}), 0);
  EXPECT_TRUE(shown->IsCommandProhibited(ole_operation::kCode0B)) << "no links";
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  CDravItemContainer& loaded = *second->GetItemContainer();
  EXPECT_EQ(ole_item_test::NativeOf(loaded.FindItemByIndex(numbers[0])), "after");
  EXPECT_EQ(ole_item_test::NativeOf(loaded.FindItemByIndex(numbers[1])), "before");
  EXPECT_FALSE(shown->IsCommandProhibited(ole_operation::kCode0B));
  EXPECT_TRUE(shown->IsCommandProhibited(ole_operation::kCode14));
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(bare))}), 0);
  EXPECT_TRUE(shown->IsCommandProhibited(ole_operation::kCode0B)) << "the links went";
}

// Another program using a file: a child process holds a use of it with the
// codes given until the test lets it go.
class OtherProgram {
 public:
  // user: the name the program records as the file's holder; none records
  // nothing (a program that tells nobody who it runs for).
  OtherProgram(const std::u16string& name, uint32_t access, uint32_t share,
               const char16_t* user = nullptr) {
    EXPECT_EQ(pipe(ready_), 0);
    EXPECT_EQ(pipe(finish_), 0);
    child_ = fork();
    if (child_ == 0) {
      VdaHandle use = kVdaNoHandle;
      const char opened = VdaOpenFileUse(name.c_str(), access, share, &use) == 0 &&
                                  (!user || VdaRecordFileHolder(use, user) == 0)
                              ? 'y'
                              : 'n';
      (void)!write(ready_[1], &opened, 1);
      char done = 0;
      (void)!read(finish_[0], &done, 1);
      _exit(0);
    }
    char opened = 0;
    EXPECT_EQ(read(ready_[0], &opened, 1), 1);
    EXPECT_EQ(opened, 'y');
  }
  ~OtherProgram() {
    const char done = 'x';
    (void)!write(finish_[1], &done, 1);
    int status = 0;
    waitpid(child_, &status, 0);
    for (int fd : {ready_[0], ready_[1], finish_[0], finish_[1]}) close(fd);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

 private:
  int ready_[2] = {-1, -1};
  int finish_[2] = {-1, -1};
  pid_t child_ = -1;
};

// The state word of a file as a new user sees it.
uint32_t StateOf(const std::u16string& name) {
  uint32_t state = 0xFFFF;
  EXPECT_EQ(VdaFileState(name.c_str(), &state), 0);
  return state;
}

// Load (or the member named) with an open mode and Forced; the open state
// it answers in *opened.
int32_t LoadInMode(CDravDoc* document, const std::u16string& name, int32_t mode, bool forced,
                   int32_t* opened, const char16_t* member = u"Load") {
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 7);
  const ScriptValue args[] = {Text(name), Missing(),       Missing(), Missing(),
                              Missing(),  Boolean(forced), Long(mode)};
  for (uint32_t i = 0; i < 7; ++i) *SprStackAt(&SprValueStack, first + i) = args[i];
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = 7;
  OwnedScriptValue result;
  int32_t error = 0;
  try {
    document->m_xScript.InvokeMember(-1, member, kSprInvokeMethod, &frame, &result);
    *opened = result.ToLong();
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

// A loaded document keeps its file open: other documents see it in use and
// open it by their mode's codes (beside it for reading, or not at all when
// they want it to themselves), only the holder saves onto it, also after
// its own save replaced the file, and the file is free again once the
// holder lets it go or goes.
TEST_F(DocumentFileCommandsTest, ALoadedDocumentKeepsItsFileInUseByTheModesCodes) {
  const std::string plan = SavedPlan();
  const std::u16string name = Name(plan);
  EXPECT_EQ(StateOf(name), 0u);
  auto holder = std::make_unique<ViewTestDocument>(*container);
  ASSERT_NE(holder->Activate(), nullptr);
  int32_t opened = -1;
  ASSERT_EQ(LoadInMode(holder->get(), name, 2, false, &opened), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(StateOf(name), kVdaStateInUse);
  // Kept to itself (mode 2): no other document opens it, and the refused
  // document stays as it was.
  {
    ViewTestDocument other(*container);
    ASSERT_NE(other.Activate(), nullptr);
    ASSERT_EQ(other->AppendFigure(10, LineRecord(3, 1).data()), 1);
    EXPECT_EQ(LoadInMode(other.get(), name, 1, false, &opened), 0x2020CDF);
    EXPECT_EQ(other->GetFigureCount(10), 1);
    EXPECT_EQ(other->GetFigureCount(9), 0);
    // Forced, it is opened for reading.
    ASSERT_EQ(LoadInMode(other.get(), name, 1, true, &opened), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(other->GetFigureCount(9), 2);
    EXPECT_EQ(Call(other.get(), u"Save", {}), 0x2020CDB);
  }
  ASSERT_EQ(Call(holder->get(), u"xbwReleaseDocumentHandle", {}), 0);
  EXPECT_EQ(StateOf(name), 0u) << "the released document let the file go";

  ASSERT_EQ(LoadInMode(holder->get(), name, 1, false, &opened), 0);
  struct Case {
    int32_t mode;
    int32_t code;
  };
  // Beside a holder that others may read from (mode 1): modes 1 and 3 open
  // it for reading only, mode 2 is refused.
  for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{2, 0x2020CDF}}) {
    SCOPED_TRACE(c.mode);
    ViewTestDocument other(*container);
    ASSERT_NE(other.Activate(), nullptr);
    opened = -1;
    EXPECT_EQ(LoadInMode(other.get(), name, c.mode, false, &opened), c.code);
    if (c.code != 0) continue;
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(other->AppendFigure(10, LineRecord(3, 1).data()), 1);
    const std::vector<uint8_t> before = FileBytes(plan);
    EXPECT_EQ(Call(other.get(), u"Save", {}), 0x2020CDB);
    // Nor may it be written over under another document's name.
    ViewTestDocument third(*container);
    EXPECT_EQ(Call(third.get(), u"xbwSaveAs", {Text(name)}), 0x2020CE8);
    EXPECT_EQ(FileBytes(plan), before);
  }
  // The holder saves; the file that replaced the old one is still held.
  ASSERT_EQ(holder->get()->AppendFigure(10, LineRecord(5, 1).data()), 1);
  ASSERT_EQ(Call(holder->get(), u"Save", {}), 0);
  EXPECT_EQ(StateOf(name), kVdaStateInUse);
  {
    ViewTestDocument other(*container);
    ASSERT_NE(other.Activate(), nullptr);
    EXPECT_EQ(LoadInMode(other.get(), name, 2, false, &opened), 0x2020CDF);
  }
  holder.reset();
  EXPECT_EQ(StateOf(name), 0u) << "a document that goes lets its file go";
  ViewTestDocument last(*container);
  ASSERT_NE(last.Activate(), nullptr);
  ASSERT_EQ(LoadInMode(last.get(), name, 2, false, &opened), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(last->GetFigureCount(10), 1);
}

// Another program's use of the file counts as another document's does: a
// program keeping the file to itself refuses Load (unless forced, which
// reads it), one writing it leaves Load reading and Save refused; once the
// program ends, the file opens for writing.
TEST_F(DocumentFileCommandsTest, AnotherProgramsUseOfTheFileIsRespected) {
  const std::string plan = SavedPlan();
  const std::u16string name = Name(plan);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  int32_t opened = -1;
  {
    OtherProgram program(name, kVdaAccessExclusive, kVdaShareExclusive);
    EXPECT_EQ(StateOf(name), kVdaStateInUse);
    EXPECT_EQ(LoadInMode(second.get(), name, 1, false, &opened), 0x2020CDF);
    EXPECT_EQ(second->GetFigureCount(9), 0);
    ASSERT_EQ(LoadInMode(second.get(), name, 1, true, &opened), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CDB);
  }
  {
    OtherProgram program(name, kVdaAccessShared, kVdaShareDenyWrite);
    ASSERT_EQ(LoadInMode(second.get(), name, 1, false, &opened), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(second->GetFigureCount(9), 2);
    EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CDB);
    EXPECT_EQ(Call(doc(), u"xbwSaveAs", {Text(name)}), 0x2020CE8);
  }
  // Asked in mode 4, the user who has the file is not known (a box, or
  // xbwInquire 0x2020C4E while xbwDravik is on).
  {
    OtherProgram program(name, kVdaAccessShared, kVdaShareDenyWrite);
    std::u16string asked;
    BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
      asked = text;
      return IDNO;
    });
    EXPECT_EQ(LoadInMode(second.get(), name, 4, false, &opened), 0x2020CE9);
    EXPECT_EQ(asked, u"他で編集されています。読込を続けますか？");
    BwSetMessageBoxResponder({});
    PutBoolean(second.get(), u"xbwDravik", true);
    IOleObject* object = nullptr;
    second->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
    ASSERT_NE(object, nullptr);
    auto* sink = new RouteEventSink;
    DWORD cookie = 0;
    ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
    sink->answer = 4;
    EXPECT_EQ(LoadInMode(second.get(), name, 4, false, &opened, u"xbwLoad"), 0x2020CE9);
    ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
    EXPECT_EQ(sink->events.back().args.at(0).lVal, 0x2020C4E);
    OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
    sink->Release();
    object->Release();
    PutBoolean(second.get(), u"xbwDravik", false);
  }
  ASSERT_EQ(LoadInMode(second.get(), name, 1, false, &opened), 0);
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  EXPECT_EQ(Call(second.get(), u"Save", {}), 0);
}

// The container's sink on a document's events while it lasts.
class ConnectedSink {
 public:
  explicit ConnectedSink(CDravDoc* document) {
    document->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    EXPECT_NE(object_, nullptr);
    if (object_) EXPECT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
  }
  ~ConnectedSink() {
    if (object_) {
      OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
      object_->Release();
    }
    sink_->Release();
  }
  ConnectedSink(const ConnectedSink&) = delete;
  ConnectedSink& operator=(const ConnectedSink&) = delete;
  RouteEventSink* operator->() const { return sink_; }

 private:
  IOleObject* object_ = nullptr;
  RouteEventSink* sink_ = new RouteEventSink;
  DWORD cookie_ = 0;
};

// Asked in mode 4 about a file another program holds, the check names the
// user its record names (the box's "%s", xbwInquireEx 0x2021203 with the
// name as its one text); a record of the current user asks as about a
// file the user has open; a document that holds a file records its user.
TEST_F(DocumentFileCommandsTest, TheOpenCheckNamesTheUserWhoHoldsTheFile) {
  const std::string plan = SavedPlan();
  const std::u16string name = Name(plan);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  std::vector<std::u16string> asked;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    asked.emplace_back(text);
    return IDNO;
  });
  int32_t opened = -1;
  {
    OtherProgram program(name, kVdaAccessShared, kVdaShareDenyWrite, u"田中");
    EXPECT_EQ(LoadInMode(second.get(), name, 4, false, &opened), 0x2020CE9);
    EXPECT_EQ(asked,
              std::vector<std::u16string>{u"田中さんが編集しています。読込をを続けますか？"});
    PutBoolean(second.get(), u"xbwDravik", true);
    const ConnectedSink sink(second.get());
    sink->answer = 4;
    EXPECT_EQ(LoadInMode(second.get(), name, 4, false, &opened, u"xbwLoad"), 0x2020CE9);
    ASSERT_EQ(sink->CountOf(kEventXbwInquireEx), 1u);
    EXPECT_EQ(sink->CountOf(kEventXbwInquire), 0u);
    const RouteEvent& inquiry = sink->events.back();
    EXPECT_EQ(inquiry.args.at(0).lVal, 0x2021203);
    EXPECT_EQ(inquiry.args.at(1).lVal, 1);
    EXPECT_EQ(InquireText(inquiry.args.at(2), 1), u"田中");
    EXPECT_EQ(InquireText(inquiry.args.at(2), 2), u"");
    EXPECT_EQ(second->GetFigureCount(10), 1) << "refused before the document changed";
    PutBoolean(second.get(), u"xbwDravik", false);
  }
  asked.clear();
  {
    const std::u16string user = MiscGetUserName();
    ASSERT_FALSE(user.empty());
    OtherProgram program(name, kVdaAccessShared, kVdaShareDenyWrite, user.c_str());
    EXPECT_EQ(LoadInMode(second.get(), name, 4, false, &opened), 0x2020CE9);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"既に開いてます。読込をを続けますか？"});
  }
  BwSetMessageBoxResponder({});
  ASSERT_EQ(LoadInMode(second.get(), name, 1, false, &opened), 0);
  std::u16string holder;
  ASSERT_EQ(VdaFileHolder(name.c_str(), &holder), 0);
  EXPECT_EQ(holder, MiscGetUserName());
  ASSERT_EQ(Call(second.get(), u"xbwReleaseDocumentHandle", {}), 0);
  EXPECT_EQ(VdaFileHolder(name.c_str(), &holder), kVdaErrNotFound);
  EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{}) << "the record went";
}

// A file on a write-protected disk is asked about in mode 4 ("ディスクが
// 保護されている…", xbwInquire 0x2020C77), opens in open state 4, and Save
// of the document refuses it with 0x2020CE8.
TEST_F(DocumentFileCommandsTest, AFileOnAWriteProtectedDiskIsAskedAboutAndNotSaved) {
  const std::string plan = SavedPlan();
  const std::u16string name = Name(plan);
  testsupport::ProcessStateGuard state;
  state.AtEnd([] { BwVdaSetWriteState(std::nullopt); });
  BwVdaSetWriteState(kVdaStateProtectedDisk);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  std::vector<std::u16string> asked;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    asked.emplace_back(text);
    return IDNO;
  });
  int32_t opened = -1;
  EXPECT_EQ(LoadInMode(second.get(), name, 4, false, &opened), 0x2020CE9);
  EXPECT_EQ(asked, std::vector<std::u16string>{
                       u"ディスクが保護されているため、参照専用で読み込みます。読み込みますか？"});
  BwSetMessageBoxResponder({});
  PutBoolean(second.get(), u"xbwDravik", true);
  const ConnectedSink sink(second.get());
  sink->answer = 1;
  ASSERT_EQ(LoadInMode(second.get(), name, 4, false, &opened, u"xbwLoad"), 0);
  ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
  const auto inquiry = std::find_if(sink->events.begin(), sink->events.end(),
                                    [](const RouteEvent& e) { return e.id == kEventXbwInquire; });
  EXPECT_EQ(inquiry->args.at(0).lVal, 0x2020C77);
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(second->GetFigureCount(9), 2);
  PutBoolean(second.get(), u"xbwDravik", false);
  const std::vector<uint8_t> before = FileBytes(plan);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  EXPECT_EQ(Call(second.get(), u"Save", {}), 0x2020CE8);
  EXPECT_EQ(FileBytes(plan), before);
}

// The names olefile finds in a compound file, one a line.
constexpr char kOlefileNames[] = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in ole.listdir(streams=True, storages=True):
    print("/".join(path))
)";

// SaveBackUp writes the whole document, edits included, into its backup in
// the product's backup folder on drive C:, a compound file an independent
// reader reads; the file itself, the document's name and its unsaved state
// stay, nothing is written beside the file, and the document counts as
// backed up. A write that fails leaves the previous backup and no
// temporary file. A document bound to no file has nothing to back up.
TEST_F(DocumentFileCommandsTest, SaveBackUpWritesTheDocumentIntoTheBackupFolder) {
  const std::string plan = SavedPlan();
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  const std::vector<uint8_t> before = FileBytes(plan);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(7, 1).data()), 1);
  second->SetModified();
  EXPECT_FALSE(GetBoolean(second.get(), u"xbwBackedUp"));
  ASSERT_EQ(Call(second.get(), u"SaveBackUp", {}), 0);
  EXPECT_TRUE(GetBoolean(second.get(), u"xbwBackedUp"));
  EXPECT_EQ(FileBytes(plan), before);
  EXPECT_TRUE(second->IsModified());
  EXPECT_EQ(GetText(second.get(), u"FullName"), Name(plan));
  EXPECT_EQ(Leftovers({"plan.bdd"}), std::vector<std::string>{});

  const std::u16string backupName = VdaBackupFileName(kVdaBackupProduct, Name(plan));
  ASSERT_EQ(backupName.rfind(u"C:\\Brindlewax\\Backup\\BW Dravik\\plan~", 0), 0u)
      << win::WideToUtf8(backupName);
  EXPECT_EQ(backupName.substr(backupName.size() - 4), u".bdd");
  const std::string backup = *win::LinuxPathFromWindows(backupName);
  const fs::path folder = fs::path(backup).parent_path();
  const auto folderNames = [&folder] {
    std::vector<std::string> names;
    // The data library's record of the held backup (".<name>.holder")
    // is no file of the backup's.
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name[0] != '.') names.push_back(name);
    }
    return names;
  };
  EXPECT_EQ(folderNames(), std::vector<std::string>{fs::path(backup).filename().string()});
  const testsupport::ProgramResult listed =
      testsupport::RunProgram({"/usr/bin/python3", "-c", kOlefileNames, backup});
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
  EXPECT_FALSE(listed.output.empty());

  ViewTestDocument copy(*container);
  ASSERT_NE(copy.Activate(), nullptr);
  ASSERT_EQ(Call(copy.get(), u"Load", {Text(backupName)}), 0);
  EXPECT_EQ(copy->GetFigureCount(9), 2);
  EXPECT_EQ(copy->GetFigureCount(10), 1);

  // The next backup's write fails (the file-size limit refuses the
  // writes): the previous backup stays as it was, nothing else is left.
  const std::vector<uint8_t> previous = FileBytes(backup);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  second->SetModified();
  {
    const testsupport::FileSizeLimit full(512);
    EXPECT_EQ(Call(second.get(), u"SaveBackUp", {}), 0x2020CE8) << "the failed write is reported";
  }
  EXPECT_FALSE(GetBoolean(second.get(), u"xbwBackedUp"));
  EXPECT_EQ(FileBytes(backup), previous);
  EXPECT_EQ(folderNames(), std::vector<std::string>{fs::path(backup).filename().string()});
  EXPECT_EQ(FileBytes(plan), before);

  ViewTestDocument untitled(*container);
  EXPECT_EQ(Call(untitled.get(), u"xbwSaveBackUp", {}), 0x2020CE8);
}

// A document loading its own file again is not another user of it: mode 4
// asks nothing, the open state is 0 and the document holds the file for
// writing again. xbwReplaceDocumentInformation binds with a use of the
// file as Load does: beside a holder it reads only, and a mode that wants
// the file to itself is refused, leaving the document untitled.
TEST_F(DocumentFileCommandsTest, ItsOwnUseIsNoOtherUserAndReplacingTakesAUseToo) {
  const std::string plan = SavedPlan();
  const std::u16string name = Name(plan);
  int boxes = 0;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view, std::u16string_view, UINT) {
    ++boxes;
    return IDYES;
  });
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  int32_t opened = -1;
  ASSERT_EQ(LoadInMode(second.get(), name, 1, false, &opened), 0);
  ASSERT_EQ(LoadInMode(second.get(), name, 4, false, &opened), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(StateOf(name), kVdaStateInUse);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  EXPECT_EQ(Call(second.get(), u"Save", {}), 0);

  ViewTestDocument third(*container);
  ASSERT_NE(third.Activate(), nullptr);
  ASSERT_EQ(Call(third.get(), u"xbwReplaceDocumentInformation", {Text(name)}), 0);
  EXPECT_EQ(GetText(third.get(), u"FullName"), name);
  EXPECT_EQ(Call(third.get(), u"Save", {}), 0x2020CDB);
  EXPECT_EQ(Call(third.get(), u"xbwReplaceDocumentInformation", {Text(name), Missing(), Long(2)}),
            0x2020CDF);
  EXPECT_TRUE(GetBoolean(third.get(), u"IsNew"));
  EXPECT_EQ(GetText(third.get(), u"FullName"), u"図面");
  // Once the holder lets the file go, the bound document writes it.
  ASSERT_EQ(Call(second.get(), u"xbwReleaseDocumentHandle", {}), 0);
  ASSERT_EQ(Call(third.get(), u"xbwReplaceDocumentInformation", {Text(name)}), 0);
  EXPECT_EQ(Call(third.get(), u"Save", {}), 0);
  BwSetMessageBoxResponder({});
}

// A save ends an open text-frame editing first (committing it), the
// backup too; a document not editing text is left as it is.
TEST_F(DocumentFileCommandsTest, SavesEndAnOpenTextEditingFirst) {
  const std::string plan = SavedPlan();
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  second->SetTextEditor(std::make_unique<CTextFrameEditor>(second.get()));
  CTextFrameEditor* editor = second->GetTextEditor();
  second->SetInputMode(50);
  for (const char16_t* member : {u"Save", u"SaveBackUp", u"xbwSaveCopyAs"}) {
    SCOPED_TRACE(win::WideToUtf8(member));
    ASSERT_TRUE(editor->BeginEditing());
    std::vector<ScriptValue> args;
    if (member == std::u16string_view(u"xbwSaveCopyAs")) args = {Text(Name(PathOf("copy.bdd")))};
    ASSERT_EQ(Call(second.get(), member, args), 0);
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_EQ(editor->GetLastEndCode(), CTextFrameEditor::kEndCommit);
  }
}

// A file command makes the current mouse mode let go of the input it is in
// the middle of (a line half drawn); SaveBackUp leaves it drawing.
TEST_F(DocumentFileCommandsTest, FileCommandsCancelTheModesPendingInputButTheBackupDoesNot) {
  const std::string plan = SavedPlan();
  constexpr int kLineType = 10;
  ASSERT_EQ(doc()->SetInputMode(kLineType), 1);
  CMouseMode* mode = doc()->GetCurrentMode();
  ASSERT_NE(mode, nullptr);
  const int page = doc()->GetFirstPageIndex();
  struct Case {
    const char16_t* member;
    std::vector<ScriptValue> args;
    int state;
  };
  const Case cases[] = {
      {u"Load", {Text(Name(plan))}, CMouseMode::kStateIdle},
      {u"SaveBackUp", {}, CMouseMode::kStateTracking},
      {u"Save", {}, CMouseMode::kStateIdle},
      {u"xbwLoadCopy", {Text(Name(plan))}, CMouseMode::kStateIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToUtf8(c.member));
    mode->OnLButtonDown(0, page, 0, 0);
    mode->OnMouseMove(MK_LBUTTON, page, 500, 500);
    ASSERT_EQ(mode->GetState(), CMouseMode::kStateTracking);
    ASSERT_EQ(Call(doc(), c.member, c.args), 0);
    EXPECT_EQ(mode->GetState(), c.state);
    mode->Cancel();
  }
}

// The file state takes a document's file use once: a second Attach (or one
// without a use) refuses with 0x2020CF1 and leaves the state untitled with
// both uses closed; a full Reset closes the use, a partial one keeps it.
TEST_F(DocumentFileCommandsTest, TheFileStateAttachesOneUseAndResetLetsItGo) {
  const std::u16string name = Name(SavedPlan());
  const int uses = VdaFileUseCount();
  const auto open = [&] {
    VdaHandle use = kVdaNoHandle;
    EXPECT_EQ(VdaOpenFileUse(name.c_str(), kVdaAccessShared, kVdaShareDenyWrite, &use), 0);
    return use;
  };
  CDocumentFileState state;
  const VdaHandle first = open();
  state.Attach(first, &CDocumentFileCommands::AnswerPropertyOf, doc());
  state.Set(CDocumentFileState::kIsNew, false);
  EXPECT_EQ(state.GetOpenFile(), first);
  int32_t raised = 0;
  try {
    state.Attach(open(), &CDocumentFileCommands::AnswerPropertyOf, doc());
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020CF1);
  EXPECT_EQ(state.GetOpenFile(), kVdaNoHandle);
  EXPECT_TRUE(state.Has(CDocumentFileState::kIsNew));
  EXPECT_EQ(VdaFileUseCount(), uses);
  raised = 0;
  try {
    state.Attach(kVdaNoHandle, &CDocumentFileCommands::AnswerPropertyOf, doc());
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020CF1);

  state.Attach(open(), &CDocumentFileCommands::AnswerPropertyOf, doc());
  state.Reset(false);
  EXPECT_NE(state.GetOpenFile(), kVdaNoHandle);
  EXPECT_EQ(StateOf(name), kVdaStateInUse);
  state.Reset(true);
  EXPECT_EQ(state.GetOpenFile(), kVdaNoHandle);
  EXPECT_EQ(StateOf(name), 0u);
  EXPECT_EQ(VdaFileUseCount(), uses);
}

TEST_F(DocumentFileCommandsTest, AFileTheDocumentLibraryDoesNotIdentifyIsRefusedByItsAnswer) {
  const std::string plan = SavedPlan();
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(3, 1).data()), 1);
  struct Case {
    const char16_t* member;
    int answer;
    int32_t code;
  };
  const Case cases[] = {
      {u"Load", -36, 0x2020CE5},
      {u"xbwLoadCopy", -36, 0x2020CE5},
      {u"InsertDocumentPage", -36, 0x2020CE5},
      {u"Load", -35, 0x2020CE6},
      {u"xbwReplaceDocumentInformation", -36, 0x2020CE5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << win::WideToUtf8(c.member) << " " << c.answer);
    BwDocProbe().PlanFailure("DocPropIdentify", c.answer);
    EXPECT_EQ(Call(doc(), c.member, {Text(Name(plan))}), c.code);
    BwDocProbe().Reset();
  }
  // Properties the library cannot read make a file of no format known.
  BwDocProbe().PlanFailure("DocPropReadFromStorage", kDocPropErrDamaged);
  EXPECT_EQ(Call(doc(), u"Load", {Text(Name(plan))}), 0x2020CE6);
  BwDocProbe().Reset();
  // The check comes before the document is cleared.
  EXPECT_EQ(doc()->GetFigureCount(10), 1);
}

// The password of a protected file is checked before the file is
// identified: a wrong one is refused as such even for a file the library
// would not identify, and the identification comes after the check.
TEST_F(DocumentFileCommandsTest, ThePasswordIsCheckedBeforeTheFileIsIdentified) {
  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  const std::string plan = PathOf("locked.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan)), Missing(), Text(u"secret")}), 0);
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  BwDocProbe().Reset();
  BwDocProbe().PlanFailure("DocPropIdentify", kDocPropErrOtherProgram);
  EXPECT_EQ(Call(second.get(), u"Load", {Text(Name(plan)), Text(u"wrong")}), 0x2020CC8);
  BwDocProbe().Reset();
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan)), Text(u"secret")}), 0);
  std::vector<std::string> order;
  for (const win::StandInCall& call : BwDocProbe().Calls()) {
    if (call.entry == "DocPropCheckPassword" || call.entry == "DocPropIdentify") {
      order.push_back(call.entry);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"DocPropCheckPassword", "DocPropIdentify"}));
  EXPECT_EQ(second->GetFigureCount(9), 1);
}

// Each open state the mode-4 check puts to the user: the message box while
// xbwDravik is off, xbwInquire (buttons 1, first answer 3) while it is on;
// No, 4 or -1 refuse with 0x2020CE9 before the document changes.
TEST_F(DocumentFileCommandsTest, TheOpenCheckAsksForAFileOpenHereAndAReadOnlyFolder) {
  const std::string plan = SavedPlan();
  ViewTestDocument holder(*container);
  ASSERT_NE(holder.Activate(), nullptr);
  ASSERT_EQ(Call(holder.get(), u"Load", {Text(Name(plan))}), 0);
  fs::create_directory(PathOf("ro"));
  const std::string inReadOnlyFolder = PathOf("ro/plan.bdd");
  fs::copy_file(plan, inReadOnlyFolder);
  fs::permissions(PathOf("ro"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  std::vector<std::u16string> boxes;
  int boxAnswer = IDNO;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    boxes.emplace_back(text);
    return boxAnswer;
  });
  ViewTestDocument asker(*container);
  ASSERT_NE(asker.Activate(), nullptr);
  ASSERT_EQ(asker->AppendFigure(10, LineRecord(3, 1).data()), 1);
  IOleObject* object = nullptr;
  asker->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);

  struct Case {
    const std::string* path;
    bool dravik;
    LONG answer;
    int32_t code;
    LONG message;
    const char16_t* text;
    int32_t state;
  };
  const Case cases[] = {
      {&plan, true, 4, 0x2020CE9, 0x2021216, nullptr, 0},
      {&plan, true, -1, 0x2020CE9, 0x2021216, nullptr, 0},
      {&inReadOnlyFolder, true, 4, 0x2020CE9, 0x2020C76, nullptr, 0},
      {&inReadOnlyFolder, false, IDNO, 0x2020CE9, 0,
       u"参照専用フォルダのファイルです。読込を続けますか？", 0},
      {&inReadOnlyFolder, false, IDYES, 0, 0, u"参照専用フォルダのファイルです。読込を続けますか？",
       3},
      {&plan, true, 1, 0, 0x2021216, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << *c.path << " " << c.answer);
    PutBoolean(asker.get(), u"xbwDravik", c.dravik);
    sink->Clear();
    boxes.clear();
    sink->answer = c.answer;
    boxAnswer = static_cast<int>(c.answer);
    OwnedScriptValue result;
    // With xbwDravik on, Load is the core's: xbwLoad is the component's.
    EXPECT_EQ(Invoke(asker.get(), u"xbwLoad", kSprInvokeMethod,
                     {Text(Name(*c.path)), Missing(), Missing(), Missing(), Missing(), Missing(),
                      Long(4)},
                     &result),
              c.code);
    if (c.dravik) {
      ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
      const auto asked = std::find_if(sink->events.begin(), sink->events.end(),
                                      [](const RouteEvent& e) { return e.id == kEventXbwInquire; });
      EXPECT_EQ(asked->args.at(0).lVal, c.message);
      EXPECT_EQ(asked->args.at(1).lVal, 1);
      EXPECT_EQ(asked->args.at(2).lVal, 3);
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(boxes, std::vector<std::u16string>{c.text});
      EXPECT_EQ(sink->CountOf(kEventXbwInquire), 0u);
    }
    if (c.code != 0) {
      EXPECT_EQ(asker->GetFigureCount(10), 1) << "refused before the document changed";
    } else {
      EXPECT_EQ(result.ToLong(), c.state);
      EXPECT_EQ(asker->GetFigureCount(9), 2);
      ASSERT_EQ(Call(asker.get(), u"xbwReleaseDocumentHandle", {}), 0);
      ASSERT_EQ(asker->AppendFigure(10, LineRecord(3, 1).data()), 1);
    }
  }
  PutBoolean(asker.get(), u"xbwDravik", false);
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  sink->Release();
  object->Release();
}

// A container's sink on the document's item: how often it heard of a save.
class ChangeSink final : public IAdviseSink {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IAdviseSink ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  void OnViewChange(DWORD, LONG) override {}
  void OnRename(IMoniker*) override {}
  void OnSave() override { ++saves; }
  void OnClose() override {}
  int saves = 0;
};
// Invokes a member of any run-time object by name; the error number, 0
// when none.
int32_t InvokeOn(shared::DeziInterfacePart& script, const char16_t* name, uint32_t flags,
                 std::vector<ScriptValue> args, SprValue* result) {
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
    script.InvokeMember(-1, name, flags, &frame, result);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

TEST_F(DocumentFileCommandsTest, ALoadShowsTheFilesDecimalsAndAllowsTheFigureCommands) {
  // The plan is drawn in inches, which show two decimals.
  OwnedScriptValue ignored;
  ASSERT_EQ(
      InvokeOn(doc()->GetCoordinateUnit()->m_xScript, u"mode", kSprInvokePut, {Long(2)}, &ignored),
      0);
  const std::string plan = SavedPlan();

  ViewTestDocument second(*container);
  CDravView* view = second.Activate();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(second.UIActivate());
  const auto decimals = [&] {
    OwnedScriptValue shown;
    EXPECT_EQ(InvokeOn(second->GetCoordinateUnit()->m_xScript, u"ScaleFloatNum", kSprInvokeGet, {},
                       &shown),
              0);
    return shown.ToLong();
  };
  ASSERT_EQ(decimals(), 1) << "a new document measures in millimetres";
  EXPECT_TRUE(view->IsCommandProhibited(0x202005A));
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(plan))}), 0);
  EXPECT_EQ(decimals(), 2);
  EXPECT_FALSE(view->IsCommandProhibited(0x202005A)) << "the loaded document has figures";

  // A file without figures leaves the code in place.
  ViewTestDocument empty(*container);
  ASSERT_NE(empty.Activate(), nullptr);
  const std::string blank = PathOf("blank.bdd");
  ASSERT_EQ(Call(empty.get(), u"xbwSaveAs", {Text(Name(blank))}), 0);
  ASSERT_EQ(Call(second.get(), u"Load", {Text(Name(blank))}), 0);
  EXPECT_TRUE(view->IsCommandProhibited(0x202005A));
}

TEST_F(DocumentFileCommandsTest, PartialSavesLeaveTheDocumentsSavedStateAndOnlyTheBackupIsSilent) {
  ChangeSink sink;
  COleUtlServerItem* item = doc()->GetEmbeddedItem();
  ASSERT_NE(item, nullptr);
  IOleObject* object = nullptr;
  ASSERT_EQ(item->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(object->Advise(&sink, &cookie), S_OK);
  // A container linked to a part of the document hears of saves as well.
  ChangeSink linkSink;
  COleUtlServerItem link(doc());
  link.SetItemName(u"P1");
  ASSERT_TRUE(link.IsLinkedItem());
  IOleObject* linkObject = nullptr;
  ASSERT_EQ(link.ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&linkObject)),
            S_OK);
  DWORD linkCookie = 0;
  ASSERT_EQ(linkObject->Advise(&linkSink, &linkCookie), S_OK);

  ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0, 1).data()), 1);
  doc()->SetModified();
  int saves = 0;
  for (const char16_t* member : {u"SavePage", u"xbwSaveCopyAs"}) {
    SCOPED_TRACE(win::WideToUtf8(member));
    ASSERT_EQ(Call(doc(), member, {Text(Name(PathOf("part.bdd")))}), 0);
    EXPECT_TRUE(GetBoolean(doc(), u"IsNew"));
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(sink.saves, ++saves) << "the containers hear of every save";
    fs::remove(PathOf("part.bdd"));
  }
  // SaveAs marks the document saved; the backup of its file tells nobody.
  const std::string plan = PathOf("plan.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(plan))}), 0);
  EXPECT_FALSE(GetBoolean(doc(), u"IsNew"));
  EXPECT_FALSE(doc()->IsModified());
  EXPECT_EQ(sink.saves, ++saves);
  ASSERT_EQ(Call(doc(), u"Load", {Text(Name(plan))}), 0);
  ASSERT_EQ(Call(doc(), u"SaveBackUp", {}), 0);
  EXPECT_EQ(sink.saves, saves);
  // A failed save tells nobody.
  EXPECT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(PathOf("x.txt")))}), 0x2020CD7);
  EXPECT_EQ(sink.saves, saves);
  EXPECT_EQ(linkSink.saves, saves) << "the link heard of each save the embedding did";
  linkObject->Unadvise(linkCookie);
  linkObject->Release();
  object->Unadvise(cookie);
  object->Release();
}

// Remote files: the remote side stood in by a folder of the test's own.
class RemoteFileCommandsTest : public DocumentFileCommandsTest {
 protected:
  void SetUp() override {
    DocumentFileCommandsTest::SetUp();
    remotes_ = VdaRemoteCount();
    remoteFolder_ = PathOf("remote");
    fs::create_directories(remoteFolder_ + "/host/plans");
    if (const char* old = getenv("BW_REMOTE_ROOT")) oldRoot_ = old;
    setenv("BW_REMOTE_ROOT", remoteFolder_.c_str(), 1);
  }
  void TearDown() override {
    BwSetDialogResponder({});
    if (oldRoot_) {
      setenv("BW_REMOTE_ROOT", oldRoot_->c_str(), 1);
    } else {
      unsetenv("BW_REMOTE_ROOT");
    }
    EXPECT_EQ(VdaRemoteCount(), remotes_) << "every remote file closed";
    DocumentFileCommandsTest::TearDown();
  }
  // The flags of the downloads started since the probe was reset.
  static std::vector<int64_t> DownloadFlags() {
    std::vector<int64_t> flags;
    for (const win::StandInCall& call : BwVdaProbe().Calls()) {
      if (call.entry == "VdaStartDownload") flags.push_back(call.args.at(1));
    }
    return flags;
  }
  // Adds line figures until the document's file is larger than one piece
  // of a transfer, so that a transfer of it shows its progress.
  void MakeLarge(CDravDoc* document) {
    for (int n = 0; n < 3000; ++n) {
      ASSERT_EQ(document->AppendFigure(9, LineRecord(n, 1).data()), 1);
    }
  }

  std::string remoteFolder_;
  std::optional<std::string> oldRoot_;
  int remotes_ = 0;
};

TEST_F(RemoteFileCommandsTest, ARemotePlanIsDownloadedReadAndUploadedBack) {
  const std::string plan = SavedPlan();
  const std::string remote = remoteFolder_ + "/host/plans/plan.bdd";
  fs::copy_file(plan, remote);
  const std::u16string url = u"http://host/plans/plan.bdd";

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  BwVdaProbe().Reset();
  OwnedScriptValue loaded;
  ASSERT_EQ(Invoke(second.get(), u"Load", kSprInvokeMethod, {Text(url)}, &loaded), 0);
  EXPECT_EQ(loaded.ToLong(), 0);
  EXPECT_EQ(second->GetFigureCount(9), 2);
  EXPECT_EQ(GetText(second.get(), u"FullName"), url);
  EXPECT_FALSE(GetBoolean(second.get(), u"IsNew"));
  PutBoolean(second.get(), u"xbwProhibitURLCache", true);
  ASSERT_EQ(Call(second.get(), u"LoadCopy", {Text(url)}), 0);
  EXPECT_EQ(DownloadFlags(), (std::vector<int64_t>{0x20000000, 0x20000010}));

  // Save writes the local copy and uploads it; the next Load reads it.
  ASSERT_EQ(second->AppendFigure(9, LineRecord(900, 3).data()), 1);
  const std::vector<uint8_t> before = FileBytes(remote);
  BwVdaProbe().Reset();
  ASSERT_EQ(Call(second.get(), u"Save", {}), 0);
  EXPECT_NE(FileBytes(remote), before);
  std::vector<int64_t> uploads;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == "VdaStartUpload") uploads.push_back(call.args.at(1));
  }
  EXPECT_EQ(uploads, std::vector<int64_t>{0x20000000});
  ASSERT_EQ(Call(second.get(), u"xbwSaveAs", {Text(u"https://host/plans/copy.bdd")}), 0);
  for (const char* name : {"plan.bdd", "copy.bdd"}) {
    SCOPED_TRACE(name);
    ViewTestDocument reader(*container);
    ASSERT_NE(reader.Activate(), nullptr);
    ASSERT_EQ(Call(reader.get(), u"Load", {Text(Name(remoteFolder_ + "/host/plans/" + name))}), 0);
    EXPECT_EQ(reader->GetFigureCount(9), 3);
  }
  // Nothing but the two files in the remote folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(remoteFolder_ + "/host/plans")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copy.bdd", "plan.bdd"}));
}

TEST_F(RemoteFileCommandsTest, TransferFailuresRaiseTheirCodesAndLeaveTheDocument) {
  const std::string plan = SavedPlan();
  fs::copy_file(plan, remoteFolder_ + "/host/plans/plan.bdd");
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(3, 1).data()), 1);
  struct Case {
    const char* what;
    const char16_t* member;
    const char16_t* name;
    const char* planned;
    int32_t plannedResult;
    int32_t code;
  };
  const Case cases[] = {
      {"missing remote file", u"Load", u"http://host/plans/none.bdd", nullptr, 0, 0x2020CD2},
      {"name leaving the folder", u"Load", u"http://host/../plan.bdd", nullptr, 0, 0x2020CD3},
      {"name leaving the folder", u"xbwSaveAs", u"http://host/../x.bdd", nullptr, 0, 0x2020CD3},
      {"missing remote folder", u"xbwSaveAs", u"http://host/nowhere/x.bdd", nullptr, 0, 0x2020CD6},
      {"start refused", u"Load", u"http://host/plans/plan.bdd", "VdaStartDownload",
       static_cast<int32_t>(0x800F0037), 0x2020CD6},
      {"start cancelled", u"LoadCopy", u"http://host/plans/plan.bdd", "VdaStartDownload",
       static_cast<int32_t>(0x800F0036), 0x2020CE9},
      {"start failed otherwise", u"LoadFormat", u"http://host/plans/plan.bdd", "VdaStartDownload",
       static_cast<int32_t>(0x800F0099), 0x2020CD4},
      {"upload failed otherwise", u"xbwSaveCopyAs", u"http://host/plans/up.bdd", "VdaStartUpload",
       static_cast<int32_t>(0x800F0098), 0x2020CD4},
      {"callback refused", u"Load", u"http://host/plans/plan.bdd", "VdaSetDownloadCallback",
       static_cast<int32_t>(0x800F0097), 0x2020CD4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.planned) BwVdaProbe().PlanFailure(c.planned, c.plannedResult);
    std::vector<ScriptValue> args{Text(c.name)};
    if (std::u16string_view(c.member) == u"LoadFormat") {
      args.insert(args.end(), {Missing(), Boolean(true)});
    }
    EXPECT_EQ(Call(doc(), c.member, args), c.code);
    // A failed download comes before the document is cleared.
    EXPECT_EQ(doc()->GetFigureCount(9), 2);
    EXPECT_EQ(doc()->GetFigureCount(10), 1);
    BwVdaProbe().Reset();
  }
  EXPECT_FALSE(fs::exists(remoteFolder_ + "/host/plans/up.bdd"));
  EXPECT_FALSE(fs::exists(remoteFolder_ + "/plan.bdd"));
}

TEST_F(RemoteFileCommandsTest, CancellingTheDialogAbandonsTheTransfer) {
  MakeLarge(doc());
  const std::string big = PathOf("big.bdd");
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(big))}), 0);
  ASSERT_GT(fs::file_size(big), 64u * 1024);
  const std::string remote = remoteFolder_ + "/host/plans/big.bdd";
  fs::copy_file(big, remote);
  ASSERT_EQ(doc()->AppendFigure(10, LineRecord(3, 1).data()), 1);

  int asked = 0;
  std::u16string sizes;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    ++asked;
    auto* transfer = dynamic_cast<CTransferDialog*>(&dialog);
    EXPECT_NE(transfer, nullptr);
    if (transfer) sizes = transfer->SizeText();
    return IDCANCEL;
  });
  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  ASSERT_EQ(second->AppendFigure(10, LineRecord(3, 1).data()), 1);
  BwVdaProbe().Reset();
  EXPECT_EQ(Call(second.get(), u"Load", {Text(u"http://host/plans/big.bdd")}), 0x2020CE9);
  EXPECT_EQ(asked, 1);
  // The download is abandoned (1, 0) and the callback taken off again.
  std::vector<std::vector<int64_t>> abandoned;
  std::vector<int64_t> installed;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == "VdaAbandonDownload") abandoned.push_back({call.args.at(1), call.args.at(2)});
    if (call.entry == "VdaSetDownloadCallback") installed.push_back(call.args.at(1));
  }
  EXPECT_EQ(abandoned, (std::vector<std::vector<int64_t>>{{1, 0}}));
  EXPECT_EQ(installed, (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(sizes.substr(0, 10), u"0ﾊﾞｲﾄ転送済み/");
  EXPECT_EQ(second->GetFigureCount(10), 1) << "the document is not cleared";
  EXPECT_TRUE(GetBoolean(second.get(), u"IsNew"));

  // An upload cancelled in the dialog is abandoned (2, 0) and puts the
  // remote file back.
  const std::vector<uint8_t> old = FileBytes(remote);
  BwVdaProbe().Reset();
  EXPECT_EQ(Call(doc(), u"xbwSaveCopyAs", {Text(u"http://host/plans/big.bdd")}), 0x2020CE9);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(FileBytes(remote), old);
  abandoned.clear();
  installed.clear();
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == "VdaAbandonUpload") abandoned.push_back({call.args.at(1), call.args.at(2)});
    if (call.entry == "VdaSetUploadCallback") installed.push_back(call.args.at(1));
    EXPECT_NE(call.entry, "VdaAbandonDownload");
  }
  EXPECT_EQ(abandoned, (std::vector<std::vector<int64_t>>{{2, 0}}));
  EXPECT_EQ(installed, (std::vector<int64_t>{1, 0}));

  // A user who lets the transfer run gets the file.
  BwSetDialogResponder([&](CDialog&) -> INT_PTR {
    ++asked;
    return IDOK;
  });
  ASSERT_EQ(Call(second.get(), u"Load", {Text(u"http://host/plans/big.bdd")}), 0);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(second->GetFigureCount(9), 3000);
}

// The host application as the run time's root object: its main window.
inline constexpr IID IID_IHostRoot = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A097");

class HostRoot : public CCmdTarget {
 public:
  HostRoot();
  static void Window(shared::ArgFrame*, shared::ScriptValue* result) { result->SetLong(window); }
  static inline int32_t window = 0;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

using HostRootTables = shared::DeziObjectClass<
    IID_IHostRoot,
    shared::DeziProperty<u"hWnd", shared::Arg(shared::kDeziLong), &HostRoot::Window>>;

BEGIN_INTERFACE_MAP(HostRoot, CCmdTarget)
INTERFACE_PART(HostRoot, IID_IScriptObject, Script)
END_INTERFACE_MAP()

HostRoot::HostRoot() : m_xScript(this, &HostRootTables::descriptor) {}

// A document without an active view runs its transfer dialog over the
// host's main window; after a download the window the main window last had
// active (its own dialog here) comes to the front again. With an active
// view the dialog belongs to the view's window.
TEST_F(RemoteFileCommandsTest, TheDialogBelongsToTheMainWindowWithoutAViewAndItsPopupComesBack) {
  const std::string plan = SavedPlan();
  fs::copy_file(plan, remoteFolder_ + "/host/plans/plan.bdd");
  MakeLarge(doc());
  ASSERT_EQ(Call(doc(), u"xbwSaveAs", {Text(Name(remoteFolder_ + "/host/plans/big.bdd"))}), 0);

  const HWND main = CreateWindowExW(0, AfxRegisterWndClass(0), u"main", WS_OVERLAPPED | WS_VISIBLE,
                                    0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  const HWND popup = CreateWindowExW(0, AfxRegisterWndClass(0), u"popup", WS_POPUP | WS_VISIBLE, 10,
                                     10, 100, 100, main, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  HostRoot root;
  testsupport::ProcessStateGuard state;
  state.AtEnd([main, popup] {
    SprSetGlobalObject(nullptr);
    HostRoot::window = 0;
    DestroyWindow(popup);
    DestroyWindow(main);
  });
  HostRoot::window = static_cast<int32_t>(BwHandleValue(main));
  SprSetGlobalObject(reinterpret_cast<IScriptObject*>(&root.m_xScript));
  SetActiveWindow(popup);

  std::vector<HWND> owners;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    owners.push_back(GetWindow(dialog.m_hWnd, GW_OWNER));
    // While the transfer runs the user visits the main window's own
    // dialog and goes back to the main window.
    SetActiveWindow(popup);
    SetActiveWindow(main);
    return IDOK;
  });
  ViewTestDocument unseen(*container);
  ASSERT_EQ(Call(unseen.get(), u"Load", {Text(u"http://host/plans/big.bdd")}), 0);
  EXPECT_EQ(unseen->GetFigureCount(9), 3002);
  EXPECT_EQ(owners, std::vector<HWND>{main});
  EXPECT_EQ(GetForegroundWindow(), popup);

  ViewTestDocument seen(*container);
  CDravView* view = seen.Activate();
  ASSERT_NE(view, nullptr);
  seen->SetActiveView(view);
  owners.clear();
  ASSERT_EQ(Call(seen.get(), u"Load", {Text(u"http://host/plans/big.bdd")}), 0);
  EXPECT_EQ(owners, std::vector<HWND>{GetAncestor(view->GetSafeHwnd(), GA_ROOT)});
}

}  // namespace file_commands_test
