// The catalog source's stand-in: the script played to an advised sink from
// the source's own thread, the end of reports, the record of calls and the
// calls made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaLibrary.h"
#include "com/HResult.h"
#include "win/Paths.h"
#include "win/PointerHandles.h"

namespace {

// A sink that writes down each notification and the thread it came on.
class RecordingSink final : public ICatalogSink, public ICatalogEventSink {
 public:
  // The two bases are separate subobjects, so each branch casts to the interface asked for before
  // storing the pointer. IUnknown shares the ICatalogSink branch, which gives one identity pointer
  // for every such query. An unknown id stores null and leaves the count alone.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_ICatalogSink || iid == IID_IUnknown) {
      *object = static_cast<ICatalogSink*>(this);
    } else if (iid == IID_ICatalogEventSink) {
      *object = static_cast<ICatalogEventSink*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  // The count never deletes anything, because the sinks here are locals of the tests. It exists to
  // be read: 2 while a source holds both interfaces, 0 once it has let go.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  HRESULT QueryWindowObject(LONG, LONG, LONG, LONG, LONG, LONG, LONG_PTR*) override {
    return Note("QueryWindowObject");
  }
  HRESULT ClearItems(WPARAM) override { return Note("ClearItems"); }
  HRESULT SetColumns(WPARAM, VdaObject, VdaObject list, const int32_t*) override {
    // A list object begins with its entry count, so the first uint32_t is the number of columns.
    columns = *static_cast<const uint32_t*>(list);
    return Note("SetColumns");
  }
  HRESULT SetViewMode(WPARAM, LPARAM mode) override {
    return Note("SetViewMode " + std::to_string(mode));
  }
  HRESULT SetImageList(WPARAM, HANDLE, LPARAM) override { return Note("SetImageList"); }
  HRESULT SetExpectedCount(WPARAM, LONG) override { return Note("SetExpectedCount"); }
  HRESULT UpdateItem(WPARAM, LONG, VdaObject) override { return Note("UpdateItem"); }
  HRESULT SelectItem(WPARAM, LONG) override { return Note("SelectItem"); }
  HRESULT SetItems(WPARAM mode, LONG start, VdaObject items, VdaObject) override {
    // The rows' names and sizes, as the list holds them.
    const auto* count = static_cast<const uint32_t*>(items);
    // The entries are object pointers laid out one after another behind the list's header.
    const auto* entries = reinterpret_cast<const VdaObject*>(
        static_cast<const uint8_t*>(items) + kVdaListHeaderBytes);
    for (uint32_t i = 0; i < *count; ++i) {
      const auto* item = static_cast<const VdaCatalogItem*>(entries[i]);
      // A row reads name, size and icon with "|" between them. A missing size becomes "-", as in
      // "sub|-|1", while an empty file gives "c.bdd|0|0". The icon is written as one character, so
      // only 0 to 9 come out as digits.
      rows.push_back(std::u16string(item->columns[1]) + u"|" +
                     (item->columns[2] ? item->columns[2] : u"-") + u"|" +
                     static_cast<char16_t>(u'0' + item->icon));
    }
    // The note holds the mode, the first index and the entry count: three items from index 0 in
    // mode 1 give "SetItems 1 0 3".
    return Note("SetItems " + std::to_string(mode) + " " + std::to_string(start) + " " +
                std::to_string(*static_cast<const uint32_t*>(items)));
  }
  HRESULT SetLocation(WPARAM, VdaObject entry) override {
    const auto* location = static_cast<const VdaCatalogLocation*>(entry);
    return Note("SetLocation " + std::to_string(location->level));
  }
  HRESULT TreeNode(WPARAM, LONG parent, LONG_PTR after, VdaObject) override {
    return Note("TreeNode " + std::to_string(parent) + " " + std::to_string(after));
  }
  HRESULT InsertNodes(WPARAM, LONG, VdaObject) override { return Note("InsertNodes"); }
  HRESULT ExpandNode(WPARAM, LONG node) override {
    return Note("ExpandNode " + std::to_string(node));
  }
  HRESULT DeleteNode(WPARAM, LONG) override { return Note("DeleteNode"); }
  HRESULT SelectNode(WPARAM, LONG node) override {
    return Note("SelectNode " + std::to_string(node));
  }
  HRESULT OnStatus(WPARAM, VdaObject status) override {
    const auto* fields = static_cast<const VdaCatalogStatus*>(status);
    return Note("OnStatus " + std::to_string(fields->flags) + " " + std::to_string(fields->value1));
  }
  HRESULT EndCapture(WPARAM, WPARAM, LPARAM) override { return Note("EndCapture"); }
  HRESULT ResultHandles(WPARAM, VdaHandle*, LONG) override { return Note("ResultHandles"); }
  HRESULT DeselectAll(WPARAM) override { return Note("DeselectAll"); }
  HRESULT EditLabel(WPARAM, LONG) override { return Note("EditLabel"); }
  HRESULT Navigate(LONG, VdaObject) override { return Note("Navigate"); }
  HRESULT DeleteItem(WPARAM, LONG) override { return Note("DeleteItem"); }
  HRESULT Message(WPARAM, VdaObject) override { return Note("Message"); }
  HRESULT OnEvent(WPARAM code, VdaObject object, LONG value) override {
    uint32_t tag = 0;
    uint32_t size = 0;
    // The object is read as a failure record only after its tag has confirmed the type. An event
    // with another code, no object or another tag is noted by its value alone, so OnEvent(14,
    // nullptr, 3) becomes "OnEvent 3".
    if (code == kCatalogEventFailure && object &&
        VdaGetObjectTagAndSize(object, &tag, &size) >= 0 && tag == kVdaTagCatalogFailure) {
      const auto* failure = static_cast<const VdaCatalogFailure*>(object);
      char result[16];
      // Eight hexadecimal digits and the terminator take 9 of the 16 bytes. Code 0x800F0025 with
      // operation 5 is noted as "Failure 800F0025 5".
      std::snprintf(result, sizeof result, "%08X", static_cast<uint32_t>(failure->result));
      failurePath = failure->path ? failure->path : u"";
      return Note(std::string("Failure ") + result + " " + std::to_string(failure->operation));
    }
    return Note("OnEvent " + std::to_string(value));
  }

  // Hands out a copy made under the lock, since the source's thread may be adding notes meanwhile.
  // The other recorded fields are read directly, so tests do that after BwVdaCatalogWait.
  std::vector<std::string> Notes() {
    std::lock_guard lock(mutex);
    return notes;
  }

  std::atomic<ULONG> references{0};
  std::mutex mutex;
  std::vector<std::string> notes;
  // Filled together with notes under one lock, so entry i is the thread that brought note i.
  std::vector<std::thread::id> threads;
  uint32_t columns = 0;
  std::vector<std::u16string> rows;
  std::u16string failurePath;

 private:
  // Each notification ends here. The 0 it returns is S_OK, so the source sees every report
  // accepted.
  HRESULT Note(std::string note) {
    std::lock_guard lock(mutex);
    notes.push_back(std::move(note));
    threads.push_back(std::this_thread::get_id());
    return 0;
  }
};

// The catalog's script, planned failures and sources live outside the fixture, so each test starts
// and ends with a reset. A test must release its source itself, as TearDown expects no live source
// and the same handle count as at the start.
class VdaCatalogSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Resetting first keeps objects held by an earlier script out of the starting count.
    BwVdaCatalogReset();
    before_ = BwVdaOpenHandleCount();
  }
  void TearDown() override {
    // The loaded script holds references of its own; they have to go before the handle count is
    // compared, or they would look like leaks.
    BwVdaCatalogReset();
    EXPECT_EQ(BwVdaCatalogLiveCount(), 0);
    EXPECT_EQ(BwVdaOpenHandleCount(), before_);
  }

  // Column 2, the size, stays null, and that is what makes the filter treat such an item as a
  // folder. The caller owns the item.
  VdaObject Item(const char16_t* name) {
    VdaCatalogItem fields{};
    fields.columns[1] = name;
    VdaObject item = nullptr;
    EXPECT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
    return item;
  }
  VdaObject Node(int index) {
    VdaCatalogNode fields{nullptr, index, -1, 0, 0, 0, 0, u"node"};
    VdaObject node = nullptr;
    EXPECT_EQ(VdaCreateCatalogNode(&fields, &node), 0);
    return node;
  }
  // Loads a script of three items, two nodes, a column and two locations;
  // the script keeps its own references.
  void LoadFolder() {
    BwCatalogScript script;
    script.items = {Item(u"a"), Item(u"b"), Item(u"c")};
    // Each pair is a parent index and a node: -1 puts node 0 at the root, and 0 puts node 1
    // beneath it. The sink hears these as "TreeNode -1 ..." and "TreeNode 0 ...".
    script.nodes = {{-1, Node(0)}, {0, Node(1)}};
    VdaCatalogColumn column{50, 0, u"名前", 1, 0};
    VdaObject columnObject = nullptr;
    VdaCreateCatalogColumn(&column, &columnObject);
    script.columns = {columnObject};
    for (int level : {0, 1}) {
      VdaCatalogLocation location{level, 0, 0, 0, u"place"};
      VdaObject entry = nullptr;
      VdaCreateCatalogLocation(&location, &entry);
      script.locations.push_back(entry);
    }
    script.currentLocation = 1;
    script.selectedNode = 1;
    script.viewMode = 2;
    // This copies the handles but takes no references. It keeps them at hand for the loops below,
    // which give back the one reference each creation gave, whatever the load does with script.
    const BwCatalogScript loaded = script;
    BwVdaCatalogLoad(script);
    for (VdaObject item : loaded.items) VdaFreeObject(item);
    for (const auto& node : loaded.nodes) VdaFreeObject(node.node);
    for (VdaObject object : loaded.columns) VdaFreeObject(object);
    for (VdaObject object : loaded.locations) VdaFreeObject(object);
  }
  // Filters the record of calls by slot and keeps their order. The tests use slot 6 for Navigate,
  // 8 for SetFilter, 19 for Command and 20 for Rename.
  std::vector<BwCatalogCall> CallsOf(int slot) {
    std::vector<BwCatalogCall> found;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
      if (call.slot == slot) found.push_back(call);
    }
    return found;
  }

  int before_ = 0;
};

TEST_F(VdaCatalogSourceTest, AnAdvisedSinkHearsTheFolderInOrderFromTheSourcesThread) {
  LoadFolder();
  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0x1100, 0, u"C:\\data", &source), 0);
  RecordingSink sink;
  ASSERT_EQ(source->Advise(0, static_cast<ICatalogSink*>(&sink)), S_OK);
  // The script is played on another thread, so nothing the sink gathered may be compared before
  // this wait returns.
  BwVdaCatalogWait(source);
  // The values come from LoadFolder: view mode 2, selected node 1, current location 1 and three
  // items from index 0. The busy status "OnStatus 1 1" comes first and the idle "OnStatus 1 0"
  // last, and the clearing comes before anything is filled in.
  const std::vector<std::string> expected = {
      "OnStatus 1 1",   "ClearItems",    "SetViewMode 2", "SetColumns",
      "TreeNode -1 " + std::to_string(-0x0FFFE),
      "TreeNode 0 " + std::to_string(-0x0FFFE),
      "SelectNode 1",   "SetLocation 1", "SetItems 1 0 3", "OnStatus 1 0",
  };
  EXPECT_EQ(sink.Notes(), expected);
  EXPECT_EQ(sink.columns, 1u);
  for (std::thread::id thread : sink.threads) EXPECT_NE(thread, std::this_thread::get_id());
  // The source holds both interfaces of the sink while it is advised.
  EXPECT_EQ(sink.references, 2u);
  // Releasing the source while it is still advised must also give back both references to the
  // sink, with no Advise of null before it.
  source->Release();
  EXPECT_EQ(sink.references, 0u);
}

// A real folder lists its entries, folders first and each group by name,
// under its own node with a node per sub-folder.
TEST_F(VdaCatalogSourceTest, ARealFolderIsListedFoldersFirstByName) {
  // The test seed and the fixture's address go into the name to keep runs at the same time from
  // sharing a folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("catalog-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  std::filesystem::create_directories(folder / "sub");
  for (const auto& [name, bytes] :
       std::vector<std::pair<std::string, int>>{{"b.txt", 5}, {"a.bdd", 3}, {"c.bdd", 0}}) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the folder is loaded.
    std::ofstream(folder / name) << std::string(static_cast<size_t>(bytes), 'x');
  }
  const std::u16string path = win::WindowsPathFromLinux(folder.string());
  ASSERT_TRUE(BwVdaCatalogLoadFolder(path));
  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0, 0, path.c_str(), &source), 0);
  RecordingSink sink;
  ASSERT_EQ(source->Advise(0, static_cast<ICatalogSink*>(&sink)), S_OK);
  BwVdaCatalogWait(source);
  // The folder comes first although "a.bdd" sorts before "sub". It has no size and icon 1; the
  // files show their byte counts 3, 5 and 0 and icon 0.
  const std::vector<std::u16string> rows = {u"sub|-|1", u"a.bdd|3|0", u"b.txt|5|0",
                                            u"c.bdd|0|0"};
  EXPECT_EQ(sink.rows, rows);
  const std::string last = "TreeNode 0 " + std::to_string(-0x0FFFE);
  // The folder itself is node 0 at the root and "sub" hangs beneath it. Unlike the scripted
  // folder, this listing brings no SetViewMode.
  const std::vector<std::string> expected = {
      "OnStatus 1 1", "ClearItems", "SetColumns", "TreeNode -1 " + std::to_string(-0x0FFFE),
      last,           "SelectNode 0", "SetLocation 0", "SetItems 1 0 4", "OnStatus 1 0"};
  EXPECT_EQ(sink.Notes(), expected);
  EXPECT_EQ(sink.columns, 2u);
  VdaObject current = nullptr;
  // The answer is a text object that belongs to the caller, hence the free below.
  ASSERT_EQ(source->GetCurrentFolder(0, &current), S_OK);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(current)), path);
  VdaFreeObject(current);
  source->Release();
  // No folder there: nothing is loaded.
  EXPECT_FALSE(BwVdaCatalogLoadFolder(path + u"\\missing"));
  std::filesystem::remove_all(folder);
}

// A list of patterns filters the listings that follow: folders (no size
// column) stay, files match "*" and "?" with Latin letters in either
// case, "*.*" takes every name; anything else lists every item again.
TEST_F(VdaCatalogSourceTest, APatternListFiltersTheFollowingListings) {
  // The size text in column 2 marks the item as a file, so patterns apply to it; Item leaves that
  // column null.
  auto file = [this](const char16_t* name) {
    VdaCatalogItem fields{};
    fields.columns[1] = name;
    fields.columns[2] = u"1";
    VdaObject item = nullptr;
    EXPECT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
    return item;
  };
  BwCatalogScript script;
  script.items = {Item(u"sub"),     file(u"A.TXT"), file(u"b.txt.bak"), file(u"c"),
                  file(u"memo.tx"), file(u"図.txt")};
  const BwCatalogScript loaded = script;
  BwVdaCatalogLoad(script);
  for (VdaObject item : loaded.items) VdaFreeObject(item);
  struct Case {
    std::vector<std::u16string> patterns;  // empty: a text object, no list
    std::vector<std::u16string> rows;
  };
  // "*.txt" takes "A.TXT" in spite of its case but not "b.txt.bak", since a pattern must match the
  // whole name. "?" takes only the one-character name "c", and two patterns in a list are
  // alternatives. "*.*" takes "c" too, though it has no dot.
  const Case cases[] = {
      {{u"*.txt"}, {u"sub", u"A.TXT", u"図.txt"}},
      {{u"*.tx?"}, {u"sub", u"A.TXT", u"図.txt"}},
      {{u"?"}, {u"sub", u"c"}},
      {{u"*.bak", u"m*"}, {u"sub", u"b.txt.bak", u"memo.tx"}},
      {{u"*.*"}, {u"sub", u"A.TXT", u"b.txt.bak", u"c", u"memo.tx", u"図.txt"}},
      {{}, {u"sub", u"A.TXT", u"b.txt.bak", u"c", u"memo.tx", u"図.txt"}},
  };
  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0, 0, nullptr, &source), 0);
  RecordingSink sink;
  ASSERT_EQ(source->Advise(0, static_cast<ICatalogSink*>(&sink)), S_OK);
  BwVdaCatalogWait(source);
  for (const Case& c : cases) {
    VdaObject filter = nullptr;
    // The case without patterns passes a bare text object. It reads "*.txt", yet all six rows must
    // return, which shows that a text that is not in a list lifts the filter left by the case
    // before.
    if (c.patterns.empty()) {
      ASSERT_GE(VdaObjectFromText(u"*.txt", 1, 0, &filter), 0);
    } else {
      std::vector<VdaObject> texts;
      for (const std::u16string& pattern : c.patterns) {
        VdaObject text = nullptr;
        ASSERT_GE(VdaObjectFromText(pattern.c_str(), 1, 0, &text), 0);
        texts.push_back(text);
      }
      ASSERT_GE(VdaCreateList(texts.data(), static_cast<uint32_t>(texts.size()), &filter), 0);
      // The list holds references of its own, so the single texts can be let go once it exists.
      for (VdaObject text : texts) VdaFreeObject(text);
    }
    ASSERT_EQ(source->SetFilter(0, filter), S_OK);
    // The filter is freed before the listing that uses it, so the source must have kept what it
    // needs by the time SetFilter returns.
    VdaFreeObject(filter);
    // Rows add up over listings. The last listing has been waited for, so clearing here leaves
    // just the rows of the next one.
    sink.rows.clear();
    ASSERT_EQ(source->Navigate(kCatalogGoToPath, const_cast<char16_t*>(u"C:\\")), S_OK);
    BwVdaCatalogWait(source);
    std::vector<std::u16string> names;
    // The part before the first "|" is the name: "A.TXT|1|0" gives "A.TXT".
    for (const std::u16string& row : sink.rows) names.push_back(row.substr(0, row.find(u'|')));
    EXPECT_EQ(names, c.rows);
  }
  // The call's text: the patterns joined, or the single text.
  const std::vector<BwCatalogCall> filters = CallsOf(8);
  // One call was recorded for each of the six cases, so index 3 is the case with two patterns and
  // index 5 the bare text.
  ASSERT_EQ(filters.size(), 6u);
  EXPECT_EQ(filters[3].text, u"*.bak;m*");
  EXPECT_EQ(filters[5].text, u"*.txt");
  source->Release();
}

TEST_F(VdaCatalogSourceTest, NoReportReachesASinkAfterTheAdviseOfNull) {
  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0, 0, nullptr, &source), 0);
  RecordingSink sink;
  source->Advise(0, static_cast<ICatalogSink*>(&sink));
  // There is no wait after the Advise, yet the notes expected below put these two reports behind
  // those of the script, so a report must queue after the play and not overtake it.
  ASSERT_TRUE(BwVdaCatalogReport(source, [](ICatalogSink* primary, ICatalogEventSink* events) {
    primary->ExpandNode(0, 7);
    events->OnEvent(14, nullptr, 3);
  }));
  source->Advise(0, nullptr);
  // The references are checked at once, without a wait, so Advise of null must have let go of the
  // sink by the time it returns.
  EXPECT_EQ(sink.references, 0u);
  // Starts as true so that a callback that never ran would fail the check. The callback writes to
  // this local, so the report has to be finished when BwVdaCatalogReport returns.
  bool sawSink = true;
  ASSERT_TRUE(BwVdaCatalogReport(source, [&sawSink](ICatalogSink* primary, ICatalogEventSink*) {
    sawSink = primary != nullptr;
  }));
  EXPECT_FALSE(sawSink);
  // An empty script reports the busy and idle status around the clearing.
  const std::vector<std::string> expected = {"OnStatus 1 1", "ClearItems", "OnStatus 1 0",
                                             "ExpandNode 7", "OnEvent 3"};
  EXPECT_EQ(sink.Notes(), expected);
  EXPECT_EQ(source->CloseSource(0), S_OK);
  // A closed source takes no more reports and answers false, although it has not been released
  // yet.
  EXPECT_FALSE(BwVdaCatalogReport(source, [](ICatalogSink*, ICatalogEventSink*) {}));
  source->Release();
}

TEST_F(VdaCatalogSourceTest, CallsAreRecordedWithTheirArgumentsAndFailWhenTold) {
  LoadFolder();
  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0, 0, nullptr, &source), 0);
  VdaObject item = Item(u"x");
  VdaObject items = nullptr;
  ASSERT_EQ(VdaCreateList(&item, 1, &items), 0);
  // Recorded as the command number and the count of objects, {8, 1}, with the list's entries and
  // not the list itself. A null list counts as 0, as in {11, 0} below.
  EXPECT_EQ(source->Command(8, items), S_OK);
  // Only calls made after this fail, and only those to slot 19: the first command has succeeded,
  // and Navigate and Rename still do. The failed command is recorded all the same, so two commands
  // are found.
  BwVdaCatalogFail(19);
  EXPECT_EQ(source->Command(11, nullptr), E_FAIL);
  EXPECT_EQ(source->Navigate(kCatalogGoToPath, const_cast<char16_t*>(u"C:\\work")), S_OK);
  EXPECT_EQ(source->Rename(1, item, u"新しい名前"), S_OK);
  const auto commands = CallsOf(19);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].args, (std::vector<int64_t>{8, 1}));
  EXPECT_EQ(commands[0].objects, std::vector<VdaObject>{item});
  EXPECT_EQ(commands[1].args, (std::vector<int64_t>{11, 0}));
  EXPECT_EQ(CallsOf(6).at(0).text, u"C:\\work");
  EXPECT_EQ(CallsOf(20).at(0).text, u"新しい名前");
  EXPECT_EQ(CallsOf(20).at(0).args, std::vector<int64_t>{1});

  VdaObject locations = nullptr;
  // The script's current location is 1, so a start of -1 shows that the call wrote the value.
  LONG current = -1;
  ASSERT_EQ(source->GetLocations(0, &locations, &current), S_OK);
  EXPECT_EQ(*static_cast<const uint32_t*>(locations), 2u);
  EXPECT_EQ(current, 1);
  VdaFreeObject(locations);
  EXPECT_EQ(source->Reserved4(), E_NOTIMPL);
  VdaFreeObject(items);
  VdaFreeObject(item);
  source->Release();
}

// A slot told to fail with a code answers it, and the source reports the
// failure record {code, operation, current folder} from its own thread.
TEST_F(VdaCatalogSourceTest, AFailureToldWithACodeIsAnsweredAndReported) {
  BwCatalogScript script;
  script.currentFolder = u"C:\\data";
  BwVdaCatalogLoad(script);
  // The arguments are the slot, the code to answer and the operation number that the failure
  // record carries.
  BwVdaCatalogFailWith(19, static_cast<HRESULT>(0x800F0025), 5);
  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0, 0, nullptr, &source), 0);
  RecordingSink sink;
  ASSERT_EQ(source->Advise(0, static_cast<ICatalogSink*>(&sink)), S_OK);
  // Lets the script's own reports finish before the failing calls begin.
  BwVdaCatalogWait(source);
  // The code comes back to the caller directly, while the failure record travels separately
  // through the source's thread. That is why a second wait is needed before the notes are read.
  EXPECT_EQ(source->Command(14, nullptr), static_cast<HRESULT>(0x800F0025));
  EXPECT_EQ(source->Command(11, nullptr), static_cast<HRESULT>(0x800F0025));
  EXPECT_EQ(source->SetViewType(0, 1), S_OK);  // another slot
  BwVdaCatalogWait(source);
  std::vector<std::string> failures;
  for (const std::string& note : sink.Notes()) {
    if (note.rfind("Failure", 0) == 0) failures.push_back(note);
  }
  // Both commands fail and both are reported, so the planned failure holds for later calls as well
  // and is not used up by the first.
  EXPECT_EQ(failures, (std::vector<std::string>{"Failure 800F0025 5", "Failure 800F0025 5"}));
  EXPECT_EQ(sink.failurePath, u"C:\\data");
  for (std::thread::id thread : sink.threads) EXPECT_NE(thread, std::this_thread::get_id());
  source->Release();
}

// A search condition record filters by its name pattern and its kind
// patterns together; folders stay. A record without flags lists all.
TEST_F(VdaCatalogSourceTest, ASearchConditionRecordFiltersByNameAndKinds) {
  BwCatalogScript script;
  VdaCatalogItem folderFields{};
  folderFields.columns[1] = u"docs";
  VdaObject folder = nullptr;
  ASSERT_EQ(VdaCreateCatalogItem(&folderFields, &folder), 0);
  script.items.push_back(folder);
  for (const char16_t* name : {u"plan.bdd", u"plan.txt", u"memo.bdd"}) {
    VdaCatalogItem fields{};
    fields.columns[1] = name;
    fields.columns[2] = u"10";
    VdaObject item = nullptr;
    ASSERT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
    script.items.push_back(item);
  }
  BwVdaCatalogLoad(script);
  for (VdaObject item : script.items) VdaFreeObject(item);

  VdaObject name = nullptr, kind = nullptr, kinds = nullptr, record = nullptr;
  ASSERT_GE(VdaObjectFromText(u"p*", 1, 0, &name), 0);
  ASSERT_GE(VdaObjectFromText(u"*.bdd", 1, 0, &kind), 0);
  ASSERT_GE(VdaCreateList(&kind, 1, &kinds), 0);
  ASSERT_GE(VdaCreateObject(1, VdaTag("VRS"), 48, &record), 0);
  // The record's fields are 32 bits wide and cannot hold a 64-bit pointer, so the objects are
  // registered and the record carries their DWORD handles. These must stay registered as long as
  // the record is in use.
  const DWORD nameHandle = BwRegisterPointer(name);
  const DWORD kindsHandle = BwRegisterPointer(kinds);
  auto put = [record](size_t at, uint32_t value) {
    std::memcpy(static_cast<uint8_t*>(record) + at, &value, sizeof value);
  };
  // The flags go at byte 0, the name pattern's handle at 4 and the handle of the kind list at 16.
  put(0, 0x11);
  put(4, nameHandle);
  put(16, kindsHandle);

  ICatalogSource* source = nullptr;
  ASSERT_EQ(VdaCreateCatalog(0, 0, nullptr, &source), 0);
  RecordingSink sink;
  ASSERT_EQ(source->Advise(0, static_cast<ICatalogSink*>(&sink)), S_OK);
  BwVdaCatalogWait(source);
  ASSERT_EQ(source->SetFilter(0, record), S_OK);
  sink.rows.clear();
  ASSERT_EQ(source->Navigate(kCatalogGoToPath, const_cast<char16_t*>(u"C:\\x")), S_OK);
  BwVdaCatalogWait(source);
  // "plan.txt" matches "p*" but not "*.bdd", and "memo.bdd" the other way round, so only
  // "plan.bdd" meets both. "docs" has no size and stays.
  EXPECT_EQ(sink.rows, (std::vector<std::u16string>{u"docs|-|0", u"plan.bdd|10|0"}));
  const auto filters = CallsOf(8);
  ASSERT_EQ(filters.size(), 1u);
  // The last argument is the record's flags. In the text "|" parts the name pattern from the
  // kinds, unlike the ";" between the patterns of a list.
  EXPECT_EQ(filters[0].args, (std::vector<int64_t>{0, 1, 0x11}));
  EXPECT_EQ(filters[0].text, u"p*|*.bdd");
  // Without flags the record names nothing: every item again.
  put(0, 0);
  // The same record is passed again with its handles still in place, so the zero flags alone must
  // switch both conditions off.
  ASSERT_EQ(source->SetFilter(0, record), S_OK);
  sink.rows.clear();
  ASSERT_EQ(source->Navigate(kCatalogGoToPath, const_cast<char16_t*>(u"C:\\x")), S_OK);
  BwVdaCatalogWait(source);
  // The folder and the three files.
  EXPECT_EQ(sink.rows.size(), 4u);
  source->Release();
  // The handles are withdrawn before the objects they stand for are freed, so that none is left
  // naming a freed object.
  BwUnregisterPointer(nameHandle);
  BwUnregisterPointer(kindsHandle);
  for (VdaObject object : {record, kinds, kind, name}) VdaFreeObject(object);
}

TEST_F(VdaCatalogSourceTest, AFailureOfTheMakerMakesNoSource) {
  BwVdaProbe().PlanFailure("VdaCreateCatalog", kVdaErrNotFound);
  ICatalogSource* source = reinterpret_cast<ICatalogSource*>(1);
  EXPECT_EQ(VdaCreateCatalog(0, 0, nullptr, &source), kVdaErrNotFound);
  EXPECT_EQ(BwVdaCatalogLiveCount(), 0);
  // The fixture resets the catalog but not the probe, so the planned failure has to be cleared
  // here or it could reach a later test.
  BwVdaProbe().Reset();
}

}  // namespace
