// The catalog source's stand-in: a source that plays the loaded script to
// its sink from a thread of its own, records every call and fails the
// calls it is told to (VdaCatalogScript.h).
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "VdaInternal.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaLibrary.h"
#include "com/HResult.h"
#include "win/Paths.h"
#include "win/PointerHandles.h"

namespace {

// Plays a loaded script to a catalog's sinks and logs the calls made on the way. One Stage for the
// process holds the script, the failures to play, the clip folders and the log under its mutex,
// while each ScriptSource works on its own copy of the script. A logged method passes through
// Keep, which stores the call and picks the answer; what the sinks should hear is queued, and the
// source's thread runs the queue in order, holding sinkMutex_ while it calls them. The functions
// at the end fill, read and reset the stage, or run a report on a source's thread.
constexpr LONG_PTR kInsertLast = -0x0FFFE;  // TVI_LAST

// A slot whose calls fail with a code the source also reports.
struct ReportedFailure {
  int slot;
  HRESULT code;
  LONG operation;
};

// State shared by all sources and the test functions; mutex guards every field. The script here
// owns one reference on each object that HoldAll walks, apart from the references the sources take
// for their copies.
struct Stage {
  std::mutex mutex;
  BwCatalogScript script;
  std::vector<int> failing;
  std::vector<ReportedFailure> reported;
  std::vector<BwCatalogClipFolder> clipFolders;
  std::vector<BwCatalogCall> calls;
};

Stage& TheStage() {
  // Made on first use and never deleted, so a source that is still alive while the process ends
  // can go on using it.
  static Stage* stage = new Stage;
  return *stage;
}

std::atomic<int> liveSources{0};

// Takes or gives back one reference on each object of the script, so every call with true needs
// one with false on the same set. The objects in itemFlags are not counted; QueryItem only
// compares their addresses.
void HoldAll(const BwCatalogScript& script, bool hold) {
  auto apply = [hold](VdaObject object) {
    if (!object) return;
    if (hold) {
      VdaAddObjectReference(object);
    } else {
      VdaFreeObject(object);
    }
  };
  for (VdaObject item : script.items) apply(item);
  for (const BwCatalogScriptNode& node : script.nodes) apply(node.node);
  for (VdaObject column : script.columns) apply(column);
  for (VdaObject location : script.locations) apply(location);
}

// The objects a list holds as far as its bytes hold them; none for
// anything that is not a list.
std::vector<VdaObject> ListEntries(VdaObject list) {
  const std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(list, kVdaTagList);
  if (!bytes || bytes->size() < kVdaListHeaderBytes) return {};
  uint32_t count = 0;
  std::memcpy(&count, bytes->data(), sizeof count);
  const size_t room = (bytes->size() - kVdaListHeaderBytes) / sizeof(VdaObject);
  // The count inside the list is not trusted beyond its bytes: a count of 5 with room for 3
  // pointers gives 3 entries. The pointers are borrowed, without references of their own.
  std::vector<VdaObject> entries(std::min<size_t>(count, room));
  if (!entries.empty()) {
    std::memcpy(entries.data(), bytes->data() + kVdaListHeaderBytes,
                entries.size() * sizeof(VdaObject));
  }
  return entries;
}

// The text of a "STR" object up to its NUL; empty for anything else.
std::u16string TextOf(VdaObject object) {
  const std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(object, kVdaTagText);
  if (!bytes || bytes->empty()) return {};
  std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
  // find gives npos when there is no NUL, and min then keeps the whole text.
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

VdaObject NewList(const std::vector<VdaObject>& objects) {
  VdaObject list = nullptr;
  if (VdaCreateList(objects.data(), static_cast<uint32_t>(objects.size()), &list) < 0) {
    return nullptr;
  }
  return list;
}

// A list of objects made here: the list holds its own references, so the
// makers' ones go back.
VdaObject NewListOfMade(const std::vector<VdaObject>& made) {
  // The makers' references are given back even when the list could not be made, so nothing is left
  // over after a null result.
  VdaObject list = NewList(made);
  for (VdaObject object : made) VdaFreeObject(object);
  return list;
}

class ScriptSource final : public ICatalogSource {
 public:
  // Takes its own references, so a later load or reset of the stage leaves this source's objects
  // alive. The thread starts last, when every member it uses is ready.
  explicit ScriptSource(BwCatalogScript script) : script_(std::move(script)) {
    HoldAll(script_, true);
    ++liveSources;
    thread_ = std::thread([this] { Run(); });
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_ICatalogSource) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<ICatalogSource*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return references_.fetch_add(1) + 1; }
  // The last Release deletes the source, and the destructor waits for the queued reports, so this
  // call can take as long as they do.
  ULONG Release() override {
    const ULONG left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  // Replaces both sinks, or detaches them when sink is null; a new sink is played the whole
  // folder, tree and columns included. A call made to fail keeps the old sinks. It must not come
  // from inside a sink's callback, since the thread holds sinkMutex_ there and the mutex is not
  // recursive.
  HRESULT Advise(LONG reserved, IUnknown* sink) override {
    const HRESULT answer = Record(3, {reserved, sink != nullptr});
    if (answer < 0) return answer;
    ICatalogSink* primary = nullptr;
    ICatalogEventSink* events = nullptr;
    if (sink) {
      sink->QueryInterface(IID_ICatalogSink, reinterpret_cast<void**>(&primary));
      sink->QueryInterface(IID_ICatalogEventSink, reinterpret_cast<void**>(&events));
    }
    {
      // Waits for a report that runs now: none reaches the old sink after.
      std::lock_guard lock(sinkMutex_);
      std::swap(sink_, primary);
      std::swap(events_, events);
    }
    // After the swap these are the old sinks. They are released outside the lock, because Release
    // runs the sink's own code.
    if (primary) primary->Release();
    if (events) events->Release();
    if (sink) Enqueue([this] { PlayFolder(true); });
    return answer;
  }
  HRESULT Reserved4() override { return E_NOTIMPL; }
  HRESULT Reserved5() override { return E_NOTIMPL; }
  // Logs where the caller wants to go and then lists the script's items again: the script has a
  // single folder, so neither the items nor currentFolder depend on the target.
  HRESULT Navigate(LONG code, VdaObject target) override {
    HRESULT answer;
    if (code == kCatalogGoToPath) {
      // The target of a path is a plain UTF-16 text, not an object.
      const auto* path = static_cast<const char16_t*>(target);
      answer = Keep(BwCatalogCall{6, {code}, path ? path : u"", {}, {}, {}});
    } else if (const auto place = VdaObjectContent(target, kVdaTagCatalogClipFolder)) {
      // The place is logged both as its path and as the object itself, so a caller can check
      // either.
      answer = Keep(BwCatalogCall{6, {code}, ClipFolderPath(target), {target}, {}, {}});
    } else {
      answer = Record(6, {code}, target);
    }
    if (answer >= 0) Enqueue([this] { PlayFolder(false); });
    return answer;
  }
  HRESULT SetViewType(LONG reserved, LONG type) override { return Record(7, {reserved, type}); }
  HRESULT SetFilter(LONG reserved, VdaObject object) override {
    // A list of patterns, or a search condition record, filters the
    // listings from now on; anything else lists every item.
    std::vector<std::u16string> patterns;
    std::u16string joined;
    std::u16string name;
    // ReadConditions adds the record's flags and values after these two; it adds nothing when the
    // object is no such record.
    std::vector<int64_t> args{reserved, 1};
    if (ReadConditions(object, &args, &name, &patterns)) {
      joined = ConditionsText(name, patterns);
      // The filter changes only after Keep has accepted the call, so a call made to fail leaves
      // the earlier one in force. Nothing is listed here; the new filter shows at the next
      // listing.
      const HRESULT answer = Keep(BwCatalogCall{8, std::move(args), joined, {}, {}, {}});
      if (answer < 0) return answer;
      std::lock_guard lock(filterMutex_);
      patterns_ = std::move(patterns);
      namePattern_ = std::move(name);
      return answer;
    }
    for (VdaObject entry : ListEntries(object)) {
      const std::u16string pattern = TextOf(entry);
      if (pattern.empty()) continue;
      patterns.push_back(pattern);
      joined += (joined.empty() ? u"" : u";") + pattern;
    }
    // With no usable pattern the object's own text goes into the log, but it does not filter.
    if (patterns.empty()) joined = TextOf(object);
    const HRESULT answer =
        Keep(BwCatalogCall{8, {reserved, object != nullptr}, joined, {}, {}, {}});
    if (answer < 0) return answer;
    std::lock_guard lock(filterMutex_);
    patterns_ = std::move(patterns);
    // A plain list has no name condition, so one left by an earlier record must go.
    namePattern_.clear();
    return answer;
  }
  HRESULT Sort(LONG flags, VdaObject column, VdaObject states, LONG count) override {
    NoteSort(column);
    BwCatalogCall call{9, {flags, count}, {}, {column}, {}, {}};
    if (const auto bytes = VdaObjectContent(states, kVdaTagBinary)) {
      // One state per four bytes; a shorter rest is ignored, so 10 bytes give two states.
      for (size_t at = 0; at + 4 <= bytes->size(); at += 4) {
        int32_t state = 0;
        std::memcpy(&state, bytes->data() + at, sizeof state);
        call.order.push_back(state);
      }
    }
    return Keep(std::move(call));
  }
  HRESULT SaveColumns(LONG reserved, VdaObject set, VdaObject list,
                      const int32_t* order) override {
    BwCatalogCall call{10, {reserved, set != nullptr}, {}, ListEntries(list), {}, {}};
    // Every entry gets a width, 0 when it is no column, so widths and objects keep the same
    // indexes.
    for (VdaObject column : call.objects) {
      const auto bytes = VdaObjectContent(column, kVdaTagCatalogColumn);
      VdaCatalogColumn fields{};
      if (bytes && bytes->size() >= sizeof fields) std::memcpy(&fields, bytes->data(), sizeof fields);
      call.widths.push_back(fields.width);
    }
    // order must hold at least as many numbers as the list has entries; no count comes with it.
    if (order) call.order.assign(order, order + call.objects.size());
    return Keep(std::move(call));
  }
  HRESULT RequestItemData(LONG parts, LONG row) override { return Record(11, {parts, row}); }
  HRESULT GetLocations(LONG reserved, VdaObject* list, LONG* current) override {
    // The call is logged before the result pointers are tested, so one with a null pointer is in
    // the log too. The other getters here keep this order.
    const HRESULT answer = Record(12, {reserved});
    if (!list || !current) return E_POINTER;
    *list = nullptr;
    *current = -1;
    if (answer < 0) return answer;
    *list = NewList(script_.locations);
    *current = script_.currentLocation;
    return *list ? answer : E_FAIL;
  }
  // Hands out fresh copies of the script's columns that carry the current sort order. The second
  // result is the index of the sort column, -1 until Sort has found one.
  HRESULT GetColumns(LONG reserved, VdaObject* list, LONG* value) override {
    const HRESULT answer = Record(13, {reserved});
    if (!list || !value) return E_POINTER;
    *list = nullptr;
    *value = 0;
    if (answer < 0) return answer;
    std::vector<VdaObject> columns;
    for (size_t index = 0; index < script_.columns.size(); ++index) {
      const auto bytes = VdaObjectContent(script_.columns[index], kVdaTagCatalogColumn);
      if (!bytes || bytes->size() < sizeof(VdaCatalogColumn)) continue;
      // The heading points into the script's column, which outlives the copy.
      VdaCatalogColumn fields = *static_cast<const VdaCatalogColumn*>(script_.columns[index]);
      // The flag is set on the sort column alone, and only after its order was turned: sorting by
      // column 2 twice sets it there and clears it on the others.
      fields.flags = static_cast<LONG>(index) == sortColumn_ && sortTurned_
                         ? fields.flags | kCatalogColumnOrderFlag
                         : fields.flags & ~kCatalogColumnOrderFlag;
      VdaObject column = nullptr;
      if (VdaCreateCatalogColumn(&fields, &column) >= 0) columns.push_back(column);
    }
    *list = NewListOfMade(columns);
    *value = sortColumn_;
    return *list ? answer : E_FAIL;
  }
  HRESULT ExpandNode(LONG reserved, VdaObject node) override {
    const HRESULT answer = Record(14, {reserved}, node);
    const auto bytes = VdaObjectContent(node, kVdaTagCatalogNode);
    if (answer < 0 || !bytes || bytes->size() < sizeof(VdaCatalogNode)) return answer;
    VdaCatalogNode fields{};
    std::memcpy(&fields, bytes->data(), sizeof fields);
    // Only the index goes into the task, so the node need not outlive this call.
    Enqueue([this, index = fields.index] {
      Report([index](ICatalogSink* sink, ICatalogEventSink*) { sink->ExpandNode(0, index); });
    });
    return answer;
  }
  HRESULT Reserved15() override { return E_NOTIMPL; }
  // Stops the source even when the call is made to fail. Reports queued earlier are still played;
  // later ones are dropped, because Enqueue refuses them.
  HRESULT CloseSource(LONG reserved) override {
    const HRESULT answer = Record(16, {reserved});
    Stop();
    return answer;
  }
  HRESULT OpenItem(LONG reserved, VdaObject item, VdaObject object) override {
    return Record(17, {reserved, object != nullptr}, item);
  }
  HRESULT OpenItems(LONG reserved, VdaObject items, VdaObject object) override {
    std::vector<int64_t> args{reserved, object != nullptr};
    std::u16string name;
    std::vector<std::u16string> patterns;
    // Without a condition record args is still as it was, and the call is logged the ordinary way.
    if (!ReadConditions(object, &args, &name, &patterns)) return Record(18, std::move(args), items);
    BwCatalogCall call{18, std::move(args), ConditionsText(name, patterns), ListEntries(items),
                       {}, {}};
    // A single item in place of a list is logged as itself, as Record does it.
    if (call.objects.empty() && items) call.objects.push_back(items);
    return Keep(std::move(call));
  }
  // Acts on a few codes and just logs the rest; a call made to fail does nothing more. Only a new
  // folder has an answer of its own, that of the work on the disk.
  HRESULT Command(LONG code, VdaObject items) override {
    const HRESULT answer = Record(19, {code, items != nullptr}, items);
    if (answer < 0) return answer;
    switch (code) {
      case kCatalogCommandNewFolder:
        return MakeNewFolder();
      case kCatalogCommandStop:
        Enqueue([this] { Report([this](ICatalogSink* sink, ICatalogEventSink*) { ReportStatus(sink, 0); }); });
        return answer;
      case kCatalogCommandRegisterLocation:
        RegisterPlace(script_.currentFolder);
        return answer;
      case kCatalogCommandRegisterItems:
        // Each place goes to the front, so the last item of the list ends up first.
        for (VdaObject item : ListEntries(items)) {
          const auto bytes = VdaObjectContent(item, kVdaTagCatalogItem);
          if (!bytes || bytes->size() < sizeof(VdaCatalogItem)) continue;
          // Read from the item itself, after the test of its tag and size above has shown that the
          // field is there.
          const char16_t* name = static_cast<const VdaCatalogItem*>(item)->columns[1];
          if (!name) continue;
          RegisterPlace(script_.currentFolder.empty()
                            ? std::u16string(name)
                            : script_.currentFolder + u"\\" + name);
        }
        return answer;
      default:
        return answer;
    }
  }
  HRESULT Rename(LONG kind, VdaObject object, const char16_t* text) override {
    BwCatalogCall call{20, {kind}, text ? text : u"", {object}, {}, {}};
    return Keep(std::move(call));
  }
  HRESULT GetViewFlags(LONG reserved, DWORD* flags) override {
    const HRESULT answer = Record(21, {reserved});
    if (!flags) return E_POINTER;
    *flags = 0;
    if (answer < 0) return answer;
    *flags = viewFlags_;
    return answer;
  }
  HRESULT SetViewFlags(LONG reserved, DWORD flags) override {
    const HRESULT answer = Record(22, {reserved, static_cast<int64_t>(flags)});
    // A refused call keeps the flags GetViewFlags answers with.
    if (answer >= 0) viewFlags_ = flags;
    return answer;
  }
  HRESULT GetSelectionData(LONG reserved, VdaObject* data, LONG* length) override {
    const HRESULT answer = Record(23, {reserved});
    if (!data || !length) return E_POINTER;
    *data = nullptr;
    *length = 0;
    if (answer < 0) return answer;
    const std::vector<uint8_t>& bytes = script_.selectionData;
    *data = VdaNewObjectWith(1, kVdaTagBinary, bytes);
    *length = static_cast<LONG>(bytes.size());
    return answer;
  }
  HRESULT GetClipFolders(LONG reserved, VdaObject* list) override {
    const HRESULT answer = Record(24, {reserved});
    if (!list) return E_POINTER;
    *list = nullptr;
    if (answer < 0) return answer;
    std::vector<VdaObject> places;
    // The call takes the stage's lock itself and returns a copy, so the places are made without
    // holding it. A folder without a name gets 0 and a null name.
    for (const BwCatalogClipFolder& folder : BwVdaCatalogClipFolders()) {
      const VdaCatalogClipFolder fields{folder.name.empty() ? 0u : 1u,
                                        folder.name.empty() ? nullptr : folder.name.c_str(),
                                        folder.path.c_str()};
      VdaObject place = nullptr;
      if (VdaCreateCatalogClipFolder(&fields, &place) >= 0) places.push_back(place);
    }
    *list = NewListOfMade(places);
    return *list ? answer : E_FAIL;
  }
  HRESULT ShowPaths(LONG reserved, VdaObject paths) override {
    const HRESULT answer = Record(25, {reserved}, paths);
    if (answer < 0) return answer;
    // Each path becomes an item with its last part as the name, "C:\a\b.bdd" giving "b.bdd"; an
    // empty path or an entry that is no text is skipped. These items do not pass the filter.
    std::vector<VdaObject> items;
    for (VdaObject entry : ListEntries(paths)) {
      const std::u16string path = TextOf(entry);
      if (path.empty()) continue;
      const size_t cut = path.find_last_of(u"\\/");
      const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
      VdaCatalogItem fields{};
      fields.columns[1] = name.c_str();
      VdaObject item = nullptr;
      if (VdaCreateCatalogItem(&fields, &item) >= 0) items.push_back(item);
    }
    VdaObject list = NewListOfMade(items);
    // The task owns the list and frees it after the report, whether or not a sink was there to
    // take it.
    Enqueue([this, list] {
      Report([this, list](ICatalogSink* sink, ICatalogEventSink*) {
        sink->ClearItems(0);
        // A list starts with its count, the same word ListEntries reads; an empty list only clears
        // the view.
        if (list && *static_cast<const uint32_t*>(list) > 0) sink->SetItems(1, 0, list, nullptr);
        ReportStatus(sink, 0);
      });
      VdaFreeObject(list);
    });
    return answer;
  }
  HRESULT GetCurrentFolder(LONG reserved, VdaObject* text) override {
    const HRESULT answer = Record(26, {reserved});
    if (!text) return E_POINTER;
    *text = nullptr;
    if (answer < 0) return answer;
    return VdaObjectFromText(script_.currentFolder.c_str(), 1, 0, text) < 0 ? E_FAIL : answer;
  }
  HRESULT QueryItem(LONG mode, VdaObject item, DWORD* flags) override {
    const HRESULT answer = Record(27, {mode}, item);
    if (!flags) return E_POINTER;
    *flags = 0;
    if (answer < 0) return answer;
    // Items are told apart by address, not by content. The last entry for an item wins, and an
    // unknown item has flags 0.
    for (const auto& [object, value] : script_.itemFlags) {
      if (object == item) *flags = value;
    }
    return answer;
  }
  HRESULT RunText1(LONG reserved, VdaObject text) override { return Record(28, {reserved}, text); }
  HRESULT RunText2(LONG reserved, VdaObject text) override { return Record(29, {reserved}, text); }
  HRESULT Reserved30() override { return E_NOTIMPL; }
  HRESULT GetRowText(LONG reserved, LONG row, VdaObject* text) override {
    const HRESULT answer = Record(31, {reserved, row});
    if (!text) return E_POINTER;
    *text = nullptr;
    if (answer < 0) return answer;
    // A row outside the script's texts fails with the result left null.
    if (row < 0 || static_cast<size_t>(row) >= script_.rowTexts.size()) return E_FAIL;
    return VdaObjectFromText(script_.rowTexts[row].c_str(), 1, 0, text) < 0 ? E_FAIL : answer;
  }
  HRESULT SetMode(LONG reserved, LONG value) override { return Record(32, {reserved, value}); }
  HRESULT SetText(LONG reserved, VdaObject text, LONG value) override {
    return Record(33, {reserved, value}, text);
  }

  // Runs report on the thread; false when the thread has ended.
  bool RunReport(const std::function<void(ICatalogSink*, ICatalogEventSink*)>& report) {
    std::promise<void> done;
    std::future<void> ran = done.get_future();
    if (!Enqueue([this, &report, &done] {
          {
            std::lock_guard lock(sinkMutex_);
            report(sink_, events_);
          }
          done.set_value();
        })) {
      return false;
    }
    ran.wait();
    return true;
  }
  // Tasks run in the order they came, so when this empty one is done, everything queued earlier
  // has been played.
  void Wait() {
    RunReport([](ICatalogSink*, ICatalogEventSink*) {});
  }

 private:
  ~ScriptSource() {
    // The thread has to end first: its tasks use the sinks and the script's objects that are
    // released next.
    Stop();
    if (sink_) sink_->Release();
    if (events_) events_->Release();
    HoldAll(script_, false);
    --liveSources;
  }

  // Answers false once Stop was called, and the task is then dropped without having run.
  bool Enqueue(std::function<void()> task) {
    std::lock_guard lock(queueMutex_);
    if (stopping_) return false;
    tasks_.push_back(std::move(task));
    wake_.notify_one();
    return true;
  }

  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(queueMutex_);
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Reached with an empty queue only when stopping, so tasks taken in before Stop are still
        // run.
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs without queueMutex_, so a sink may call methods that queue further tasks.
      task();
    }
  }

  // Ends the thread once it has played what was asked of it.
  void Stop() {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    // A thread cannot join itself: called from a sink's callback, this only sets the flag, and the
    // thread ends after its remaining tasks.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

  // Calls report with the sinks, while one is advised.
  void Report(const std::function<void(ICatalogSink*, ICatalogEventSink*)>& report) {
    // Held through the whole report, which is what makes Advise wait for it. events may be null
    // when the sink has no event interface, so reports that use it test it.
    std::lock_guard lock(sinkMutex_);
    if (sink_) report(sink_, events_);
  }

  void ReportStatus(ICatalogSink* sink, int32_t busy) {
    VdaCatalogStatus fields{1, busy, 0, nullptr, 0};
    VdaObject status = nullptr;
    // When the status object cannot be made, the sink simply hears no status.
    if (VdaCreateCatalogStatus(&fields, &status) < 0) return;
    sink->OnStatus(0, status);
    VdaFreeObject(status);
  }

  // The folder's reports (see VdaCatalogScript.h); the tree and the
  // location only on the first.
  void PlayFolder(bool first) {
    Report([this, first](ICatalogSink* sink, ICatalogEventSink*) {
      ReportStatus(sink, 1);
      sink->ClearItems(0);
      if (first) {
        if (script_.viewMode) sink->SetViewMode(0, script_.viewMode);
        if (!script_.columns.empty()) {
          const uint32_t count = static_cast<uint32_t>(script_.columns.size());
          // The set that goes with the columns is a binary object of four bytes, the number of
          // columns.
          VdaObject set = VdaNewObjectWith(
              1, kVdaTagBinary,
              std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&count),
                                   reinterpret_cast<const uint8_t*>(&count) + sizeof count));
          VdaObject columns = NewList(script_.columns);
          if (columns) sink->SetColumns(0, set, columns, nullptr);
          VdaFreeObject(columns);
          VdaFreeObject(set);
        }
        for (const BwCatalogScriptNode& node : script_.nodes) {
          sink->TreeNode(0, node.parent, kInsertLast, node.node);
        }
        // -1 stands for no selected node.
        if (script_.selectedNode != -1) sink->SelectNode(0, script_.selectedNode);
        const LONG current = script_.currentLocation;
        // An index outside the locations, such as -1, sends no location.
        if (current >= 0 && static_cast<size_t>(current) < script_.locations.size()) {
          sink->SetLocation(0, script_.locations[current]);
        }
      }
      const std::vector<VdaObject> shown = FilteredItems();
      // An empty listing sends no items; the ClearItems above has already emptied the view.
      if (!shown.empty()) {
        VdaObject items = NewList(shown);
        if (items) sink->SetItems(1, 0, items, nullptr);
        VdaFreeObject(items);
      }
      ReportStatus(sink, 0);
    });
  }

  // The script's items the filter keeps: every folder (an item without a
  // size column) and the files whose name matches one of the patterns.
  std::vector<VdaObject> FilteredItems() {
    std::lock_guard lock(filterMutex_);
    // Without a filter the script's list goes out as it stands. With one, entries that are not
    // catalog items are left out as well. The pointers returned are borrowed from script_, which
    // keeps its items until the source is destroyed.
    if (patterns_.empty() && namePattern_.empty()) return script_.items;
    std::vector<VdaObject> kept;
    for (VdaObject item : script_.items) {
      const std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(item, kVdaTagCatalogItem);
      if (!bytes || bytes->size() < sizeof(VdaCatalogItem)) continue;
      VdaCatalogItem fields{};
      std::memcpy(&fields, bytes->data(), sizeof fields);
      const char16_t* name = fields.columns[1];
      const bool folder = fields.columns[2] == nullptr;
      const bool kind = patterns_.empty() ||
                        std::any_of(patterns_.begin(), patterns_.end(),
                                    [name](const std::u16string& pattern) {
                                      return name && win::MatchesFilePattern(name, pattern);
                                    });
      const bool named = namePattern_.empty() || (name && win::MatchesFilePattern(name, namePattern_));
      // A folder stays whatever its name. A file must pass both tests, and an empty condition
      // passes everything: with a name pattern alone, kind is true for each file.
      if (folder || (name && kind && named)) {
        kept.push_back(item);
      }
    }
    return kept;
  }

  // A search condition record ("VRS", 48 bytes): the name pattern (flag
  // 0x1, the text object whose pointer handle is at 4) and the kind
  // patterns (flag 0x10, the list of texts whose handle is at 16). False
  // for anything else.
  static bool ReadConditions(VdaObject object, std::vector<int64_t>* args, std::u16string* name,
                             std::vector<std::u16string>* patterns) {
    const auto bytes = VdaObjectContent(object, VdaTag("VRS"));
    // 48 bytes cover every word read below, the last of which ends at 36.
    if (!bytes || bytes->size() < 48) return false;
    auto word = [&bytes](size_t at) {
      uint32_t value = 0;
      std::memcpy(&value, bytes->data() + at, sizeof value);
      return value;
    };
    const uint32_t flags = word(0);
    args->push_back(flags);
    // The record holds 32-bit handles in place of pointers, so each is turned back into its object
    // before it is read.
    if (flags & 0x1) *name = TextOf(BwPointerFromHandle(word(4)));
    if (flags & 0x10) {
      for (VdaObject entry : ListEntries(BwPointerFromHandle(word(16)))) {
        const std::u16string pattern = TextOf(entry);
        if (!pattern.empty()) patterns->push_back(pattern);
      }
    }
    // Two 64-bit values, high half first: words 1 and 2 give 4294967298. They go to the log only
    // and do not filter.
    if (flags & 0x20) {
      for (size_t at : {size_t{20}, size_t{28}}) {
        args->push_back(static_cast<int64_t>((uint64_t{word(at)} << 32) | word(at + 4)));
      }
    }
    return true;
  }

  // A record's name and kind patterns as a call's text: the patterns
  // joined by ";", after the name and "|" when there is one.
  static std::u16string ConditionsText(const std::u16string& name,
                                       const std::vector<std::u16string>& patterns) {
    std::u16string joined;
    for (const std::u16string& pattern : patterns) {
      joined += (joined.empty() ? u"" : u";") + pattern;
    }
    // The bar stays even without kind patterns: name "x" with kinds "a" and "b" gives "x|a;b",
    // name "x" alone gives "x|".
    return name.empty() ? joined : name + u"|" + joined;
  }

  // The current sort column follows the key's column, found by its kind;
  // the same column again turns the order.
  void NoteSort(VdaObject key) {
    const auto bytes = VdaObjectContent(key, kVdaTagSortKey);
    if (!bytes || bytes->size() < sizeof(VdaCatalogSortKey)) return;
    const VdaObject column = static_cast<const VdaCatalogSortKey*>(key)->column;
    const auto columnBytes = VdaObjectContent(column, kVdaTagCatalogColumn);
    if (!columnBytes || columnBytes->size() < sizeof(VdaCatalogColumn)) return;
    // Columns are compared by kind because GetColumns hands out copies, whose addresses differ
    // from the script's.
    const int32_t kind = static_cast<const VdaCatalogColumn*>(column)->kind;
    for (size_t index = 0; index < script_.columns.size(); ++index) {
      const auto own = VdaObjectContent(script_.columns[index], kVdaTagCatalogColumn);
      if (!own || own->size() < sizeof(VdaCatalogColumn) ||
          static_cast<const VdaCatalogColumn*>(script_.columns[index])->kind != kind) {
        continue;
      }
      // Sorting by A, A and B gives A, A turned, and B not turned. A key whose kind no column has
      // changes nothing.
      if (static_cast<LONG>(index) == sortColumn_) {
        sortTurned_ = !sortTurned_;
      } else {
        sortColumn_ = static_cast<LONG>(index);
        sortTurned_ = false;
      }
      return;
    }
  }

  // A new folder in the current folder on the disk, under the first free
  // name; a failure is answered and reported for operation 5.
  HRESULT MakeNewFolder() {
    const std::optional<std::string> host = win::LinuxPathFromWindows(script_.currentFolder);
    std::error_code error;
    if (host && std::filesystem::is_directory(*host, error)) {
      const std::filesystem::path folder(*host);
      for (int number = 1; number < 1000; ++number) {
        std::string name = "新しいフォルダ";
        if (number > 1) name += " (" + std::to_string(number) + ")";
        if (std::filesystem::exists(folder / name, error)) continue;
        // Any failure to create ends the search, since another number would meet the same folder.
        if (!std::filesystem::create_directory(folder / name, error)) break;
        ListNewFolder(std::filesystem::path(name).u16string());
        return S_OK;
      }
    }
    // One code answers for every cause: no such folder, no free name, or a folder that could not
    // be made.
    const HRESULT failed = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    ReportFailure(failed, 5);
    return failed;
  }

  // The folder made joins the items after the other folders, and the
  // folder is listed again.
  void ListNewFolder(const std::u16string& name) {
    VdaCatalogItem fields{};
    // Column 2, the size, stays null, which is what marks the item as a folder for FilteredItems
    // and for the search below.
    fields.icon = 1;
    fields.columns[1] = name.c_str();
    VdaObject item = nullptr;
    if (VdaCreateCatalogItem(&fields, &item) < 0) return;
    {
      std::lock_guard lock(filterMutex_);
      // Finds the first file: folders A and B and file c become A, B, the new folder, c. Without a
      // file the item goes to the end.
      auto at = std::find_if(script_.items.begin(), script_.items.end(), [](VdaObject entry) {
        const auto bytes = VdaObjectContent(entry, kVdaTagCatalogItem);
        return bytes && bytes->size() >= sizeof(VdaCatalogItem) &&
               static_cast<const VdaCatalogItem*>(entry)->columns[2] != nullptr;
      });
      // The reference from the creation passes to script_, and the destructor gives it back with
      // the others.
      script_.items.insert(at, item);
    }
    Enqueue([this] { PlayFolder(false); });
  }

  static void RegisterPlace(const std::u16string& path) {
    if (path.empty()) return;
    Stage& stage = TheStage();
    std::lock_guard lock(stage.mutex);
    std::vector<BwCatalogClipFolder>& store = stage.clipFolders;
    // A path already there moves to the front instead of appearing twice: registering Q in P, Q
    // gives Q, P. The new entry has no name, so a name the old one had is lost. Paths are compared
    // exactly, letter case included.
    std::erase_if(store, [&path](const BwCatalogClipFolder& folder) { return folder.path == path; });
    store.insert(store.begin(), BwCatalogClipFolder{{}, path});
    if (store.size() > static_cast<size_t>(kCatalogClipFolderLimit)) {
      store.resize(kCatalogClipFolderLimit);
    }
  }

  static std::u16string ClipFolderPath(VdaObject place) {
    const auto bytes = VdaObjectContent(place, kVdaTagCatalogClipFolder);
    if (!bytes || bytes->size() < sizeof(VdaCatalogClipFolder)) return {};
    const char16_t* path = static_cast<const VdaCatalogClipFolder*>(place)->path;
    return path ? path : u"";
  }

  // Logs the call and picks its answer. Calls that are made to fail are logged as well. The log
  // keeps object pointers without taking references, so whoever reads it must hold the objects
  // itself before looking inside them.
  HRESULT Keep(BwCatalogCall call) {
    Stage& stage = TheStage();
    std::optional<ReportedFailure> reported;
    bool fails = false;
    {
      std::lock_guard lock(stage.mutex);
      fails = std::find(stage.failing.begin(), stage.failing.end(), call.slot) !=
              stage.failing.end();
      for (const ReportedFailure& failure : stage.reported) {
        // A later entry for the slot replaces an earlier one, and a reported code goes before the
        // plain E_FAIL.
        if (failure.slot == call.slot) reported = failure;
      }
      // call is moved away here, so its slot has to be compared before this.
      stage.calls.push_back(std::move(call));
    }
    // Done after the stage's lock is given back, as queueing takes the source's own lock.
    if (reported) {
      ReportFailure(reported->code, reported->operation);
      return reported->code;
    }
    return fails ? E_FAIL : S_OK;
  }

  // Tells the event sink, from the thread, that an operation failed.
  void ReportFailure(HRESULT code, LONG operation) {
    Enqueue([this, code, operation] {
      Report([this, code, operation](ICatalogSink*, ICatalogEventSink* events) {
        if (!events) return;
        const VdaCatalogFailure fields{static_cast<int32_t>(code), static_cast<int32_t>(operation),
                                       script_.currentFolder.c_str()};
        VdaObject failure = nullptr;
        if (VdaCreateCatalogFailure(&fields, &failure) < 0) return;
        events->OnEvent(kCatalogEventFailure, failure, 0);
        VdaFreeObject(failure);
      });
    });
  }
  HRESULT Record(int slot, std::vector<int64_t> args, VdaObject object = nullptr) {
    BwCatalogCall call{slot, std::move(args), TextOf(object), {}, {}, {}};
    call.objects = ListEntries(object);
    // A list is logged as its entries; anything else, an empty list too, as the one object.
    if (call.objects.empty() && object) call.objects.push_back(object);
    return Keep(std::move(call));
  }

  // Starts at 1, the reference VdaCreateCatalog hands to its caller.
  std::atomic<ULONG> references_{1};
  BwCatalogScript script_;
  // Initialised from script_, so it must stay declared after it. The source's thread uses neither
  // this nor the two sort fields, and no lock guards them.
  DWORD viewFlags_ = script_.viewFlags;
  LONG sortColumn_ = -1;
  bool sortTurned_ = false;
  // Guards the two filter fields and the changes to script_.items. A listing takes it while
  // holding sinkMutex_, so code that holds this one must not wait for sinkMutex_.
  std::mutex filterMutex_;
  std::vector<std::u16string> patterns_;
  std::u16string namePattern_;
  std::mutex sinkMutex_;
  ICatalogSink* sink_ = nullptr;
  ICatalogEventSink* events_ = nullptr;
  std::mutex queueMutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

ScriptSource* OwnSource(ICatalogSource* source) {
  // Every source the stand-in hands out is a ScriptSource; no other kind
  // of source exists in this library.
  return static_cast<ScriptSource*>(source);
}

}  // namespace

VdaResult VdaCreateCatalog(uint32_t flags, LONG reserved, const char16_t* folder,
                           ICatalogSource** source) {
  // Of the folder only its presence is logged; what the source shows comes from the loaded script.
  BwVdaProbe().Record("VdaCreateCatalog", {flags, reserved, folder != nullptr});
  if (auto failed = BwVdaProbe().TakeFailure("VdaCreateCatalog")) return *failed;
  if (!source) return kVdaErrBadObject;
  Stage& stage = TheStage();
  // Held until the source has its own references, so a load or reset cannot free the script's
  // objects between the copy and that point.
  std::lock_guard lock(stage.mutex);
  *source = new ScriptSource(stage.script);
  return 0;
}

void BwVdaCatalogLoad(BwCatalogScript script) {
  Stage& stage = TheStage();
  // The new script's references are taken before the old one's are dropped, so an object in both
  // never loses its last one. Sources made earlier keep playing their old copy.
  HoldAll(script, true);
  std::lock_guard lock(stage.mutex);
  HoldAll(stage.script, false);
  stage.script = std::move(script);
}

// Makes the slot's calls answer E_FAIL, in sources that exist already too, until
// BwVdaCatalogReset.
void BwVdaCatalogFail(int slot) {
  Stage& stage = TheStage();
  std::lock_guard lock(stage.mutex);
  stage.failing.push_back(slot);
}

std::vector<BwCatalogClipFolder> BwVdaCatalogClipFolders() {
  Stage& stage = TheStage();
  std::lock_guard lock(stage.mutex);
  return stage.clipFolders;
}

void BwVdaCatalogSetClipFolders(std::vector<BwCatalogClipFolder> folders) {
  Stage& stage = TheStage();
  std::lock_guard lock(stage.mutex);
  // Keeps the first places up to the limit, the same end that RegisterPlace keeps.
  if (folders.size() > static_cast<size_t>(kCatalogClipFolderLimit)) {
    folders.resize(kCatalogClipFolderLimit);
  }
  stage.clipFolders = std::move(folders);
}

void BwVdaCatalogFailWith(int slot, HRESULT code, LONG operation) {
  Stage& stage = TheStage();
  std::lock_guard lock(stage.mutex);
  stage.reported.push_back({slot, code, operation});
}

// A copy of the log since the last reset, with the calls of all sources in one sequence.
std::vector<BwCatalogCall> BwVdaCatalogCalls() {
  Stage& stage = TheStage();
  std::lock_guard lock(stage.mutex);
  return stage.calls;
}

// Empties the stage only. Sources still open keep their script, filter and sinks, but their next
// calls meet no set failures and go into the new log.
void BwVdaCatalogReset() {
  Stage& stage = TheStage();
  std::lock_guard lock(stage.mutex);
  HoldAll(stage.script, false);
  stage.script = BwCatalogScript{};
  stage.failing.clear();
  stage.reported.clear();
  stage.clipFolders.clear();
  stage.calls.clear();
}

// Returns after report has run, or false for a null source or one whose thread was stopped. Must
// not be called from a sink's callback.
bool BwVdaCatalogReport(ICatalogSource* source,
                        const std::function<void(ICatalogSink*, ICatalogEventSink*)>& report) {
  return source && OwnSource(source)->RunReport(report);
}

void BwVdaCatalogWait(ICatalogSource* source) {
  if (source) OwnSource(source)->Wait();
}

// Counts sources from construction to the end of their destructor, so a reference somebody still
// holds keeps it above 0.
int BwVdaCatalogLiveCount() { return liveSources; }
