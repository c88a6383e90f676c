// The file viewer object: builds and checks collection files, asking its
// client for each file's preview through the connection point.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CollectionViewerWindow.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "outside/CollectionFile.h"
#include "outside/FileViewer.h"
#include "standin/ConnectableObject.h"
#include "standin/ServerRegistration.h"
#include "win/PackedDib.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace outside {

namespace {

namespace fs = std::filesystem;

// Lists a folder's files that match a pattern, stamps them with name, write time and size, and
// writes the list as one collection file in that folder. Creating starts with no old entries and
// updating with those read back; both go through Build, which reuses entries whose stamp is
// unchanged and asks the advised sinks about the rest. That exchange is a call within a call:
// RequestPreview notes the path in requested_ and fires the event, and the client answers through
// SetPreview, which fills delivered_ before the event returns. Checking only compares stamps. The
// closing part exposes the viewer through a class factory and registry names.
constexpr char16_t kCollectionExtension[] = u".jmv";
// The picture block: a u32 byte count before the GIF bytes.
constexpr size_t kPictureCountBytes = 4;
// CreateCollection's and UpdateCollection's answers.
constexpr HRESULT kBuilt = S_OK;
// Both answers are success codes, so SUCCEEDED cannot tell them apart; a caller has to compare
// with S_OK or S_FALSE.
constexpr HRESULT kMustUpdate = S_OK;
constexpr HRESULT kCurrent = S_FALSE;

// A BSTR argument the viewer owns once called: freed when the call ends.
class OwnedText {
 public:
  explicit OwnedText(BSTR text) : text_(text) {}
  ~OwnedText() { SysFreeString(text_); }
  // A copy would free the same BSTR a second time.
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;
  std::u16string Text() const { return std::u16string(com::BstrView(text_)); }

 private:
  BSTR text_;
};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// "*" any run, "?" one character; letters in any case.
bool Matches(std::u16string_view name, std::u16string_view pattern) {
  // A used-up pattern matches only a used-up name, so an empty pattern selects no file.
  if (pattern.empty()) return name.empty();
  if (pattern[0] == u'*') {
    // Tries the rest of the pattern at every position up to the end, so the star may also stand
    // for nothing. For "ab.jbw" and "*.jbw", skips 0 and 1 fail and skip 2 matches.
    for (size_t skip = 0; skip <= name.size(); ++skip)
      if (Matches(name.substr(skip), pattern.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  // Case is folded only when both characters are ASCII. The range tests must come before the
  // narrowing casts: U+0141 cut to a char would be 0x41 and pass for "A". Other characters have to
  // be equal as they stand.
  const bool same = pattern[0] == u'?' ||
                    (name[0] < 0x80 && pattern[0] < 0x80 &&
                     Upper(static_cast<char>(name[0])) == Upper(static_cast<char>(pattern[0]))) ||
                    name[0] == pattern[0];
  return same && Matches(name.substr(1), pattern.substr(1));
}

std::u16string WithBackslash(std::u16string folder) {
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder;
}

// Keeps the trailing backslash, so a file name can be appended directly: "C:\docs\list.jmv" gives
// "C:\docs\". A path without a backslash gives an empty text.
std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// A matching file of the folder as the collection stamps it.
struct FolderFile {
  std::u16string name;
  int64_t writeTime;
  uint64_t size;
};

// None means the folder could not be mapped or is not a directory; a folder without matches gives
// an empty list, which is a valid result.
std::optional<std::vector<FolderFile>> ListFolder(const std::u16string& folder,
                                                  const std::u16string& pattern) {
  const std::optional<std::string> linux = win::LinuxPathFromWindows(folder);
  std::error_code error;
  if (!linux || !fs::is_directory(*linux, error)) return std::nullopt;
  std::vector<FolderFile> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(*linux, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::u16string name = win::WindowsPathFromLinux(entry.path().filename().string());
    if (!Matches(name, pattern)) continue;
    files.push_back(
        {name, entry.last_write_time(error).time_since_epoch().count(), entry.file_size(error)});
  }
  // Directory iteration has no fixed order. Build stores entries in this sorted order and
  // IsCurrent compares by position, so both depend on it.
  std::sort(files.begin(), files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  return files;
}

// The name is compared exactly, unlike in Matches, so a file renamed only in case counts as a new
// one.
bool SameStamp(const CollectionEntry& entry, const FolderFile& file) {
  return entry.fileName == file.name && entry.writeTime == file.writeTime &&
         entry.size == file.size;
}

bool IsCurrent(const std::vector<CollectionEntry>& entries, const std::vector<FolderFile>& files) {
  // Catches an added or removed file by count alone; one removed and another added leaves the
  // count equal and shows up as a differing stamp below.
  if (entries.size() != files.size()) return false;
  for (size_t i = 0; i < files.size(); ++i)
    if (!SameStamp(entries[i], files[i])) return false;
  return true;
}

class FileViewer final : public standin::ConnectableObject<IFileViewer, IID_IFileViewer> {
 public:
  FileViewer() : ConnectableObject(IID_IFileViewerEvents) {}

  HRESULT Initialize(HINSTANCE) override { return S_OK; }

  HRESULT CreateCollection(BSTR folder, BSTR name, BSTR pattern, LONG, LONG) override {
    const OwnedText folderText(folder), nameText(name), patternText(pattern);
    const std::u16string path =
        WithBackslash(folderText.Text()) + nameText.Text() + kCollectionExtension;
    return Build(path, patternText.Text(), {});
  }

  HRESULT UpdateCollection(BSTR path, BSTR pattern) override {
    const OwnedText pathText(path), patternText(pattern);
    std::optional<std::vector<CollectionEntry>> old = ReadAt(pathText.Text());
    // Leaves before Build, so a collection that cannot be read is not overwritten.
    if (!old) return E_FAIL;
    return Build(pathText.Text(), patternText.Text(), std::move(*old));
  }

  HRESULT CheckCollection(BSTR path, BSTR pattern) override {
    const OwnedText pathText(path), patternText(pattern);
    const std::optional<std::vector<CollectionEntry>> entries = ReadAt(pathText.Text());
    if (!entries) return E_FAIL;
    // The stamps are compared with a fresh listing, so the pattern should be the one the
    // collection was built with; a wider or narrower one can make an unchanged folder look
    // outdated.
    const std::optional<std::vector<FolderFile>> files =
        ListFolder(FolderOf(pathText.Text()), patternText.Text());
    if (!files) return E_FAIL;
    return IsCurrent(*entries, *files) ? kCurrent : kMustUpdate;
  }

  HRESULT SetPreview(BSTR path, BSTR updater, BSTR title, BSTR date, void* bitmap, void* picture,
                     LONG width, LONG height) override {
    const OwnedText pathText(path), updaterText(updater), titleText(title), dateText(date);
    std::vector<uint8_t> dib, gif;
    if (bitmap) {
      const auto* bytes = static_cast<const uint8_t*>(bitmap);
      dib.assign(bytes, bytes + win::PackedDibSize(bitmap));
    }
    if (picture) {
      const auto* bytes = static_cast<const uint8_t*>(picture);
      uint32_t count = 0;
      std::memcpy(&count, bytes, sizeof count);
      // The count stays in front of the GIF bytes in the stored block: a count of 100 copies 104
      // bytes.
      gif.assign(bytes, bytes + kPictureCountBytes + count);
    }
    // Both blocks are freed before the arguments are judged, so a refused call does not leak them;
    // CoTaskMemFree accepts null.
    CoTaskMemFree(bitmap);
    CoTaskMemFree(picture);
    // A preview needs a bitmap, while the picture may be missing. The path must equal the
    // requested one exactly; between requests requested_ is empty, so an answer naming a file is
    // refused then.
    if (dib.empty() || pathText.Text() != requested_) return E_INVALIDARG;
    CollectionEntry preview;
    preview.title = titleText.Text();
    preview.updater = updaterText.Text();
    preview.date = dateText.Text();
    preview.width = width;
    preview.height = height;
    preview.bitmap = std::move(dib);
    preview.picture = std::move(gif);
    // File name, write time and size are still unset here; Build fills them in from its own
    // listing. A second answer during the same event replaces the first.
    delivered_ = std::move(preview);
    return S_OK;
  }

  HRESULT Reserved6(BSTR first, BSTR second) override { return Unused({first, second}); }
  HRESULT Reserved7(BSTR first, BSTR second) override { return Unused({first, second}); }
  HRESULT Reserved8(BSTR first, BSTR second, BSTR third) override {
    return Unused({first, second, third});
  }
  HRESULT Reserved10(BSTR text, LONG, LONG, BSTR* out) override {
    if (out) *out = nullptr;
    return Unused({text});
  }
  HRESULT Reserved11(BSTR text) override { return Unused({text}); }
  HRESULT Reserved12(BSTR text) override { return Unused({text}); }

 private:
  ~FileViewer() = default;

  // The arguments belong to the viewer even when it does nothing with them, so they are freed
  // before the refusal.
  static HRESULT Unused(std::initializer_list<BSTR> texts) {
    for (BSTR text : texts) SysFreeString(text);
    return E_NOTIMPL;
  }

  static std::optional<std::vector<CollectionEntry>> ReadAt(const std::u16string& path) {
    const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
    return linux ? ReadCollectionFile(*linux) : std::nullopt;
  }

  // The sinks advised now, each with a reference the caller releases.
  std::vector<IFileViewerEvents*> Sinks() {
    std::vector<IFileViewerEvents*> sinks;
    IEnumConnections* connections = nullptr;
    if (FAILED(events_.EnumConnections(&connections))) return sinks;
    CONNECTDATA data{};
    while (connections->Next(1, &data, nullptr) == S_OK) {
      void* sink = nullptr;
      // QueryInterface adds the reference that goes to the caller; the one that came with the
      // enumeration is released separately below. A sink without the events interface is skipped.
      if (SUCCEEDED(data.pUnk->QueryInterface(IID_IFileViewerEvents, &sink)))
        sinks.push_back(static_cast<IFileViewerEvents*>(sink));
      data.pUnk->Release();
    }
    connections->Release();
    return sinks;
  }

  // Asks the sinks for the file's preview: the one delivered, if any.
  std::optional<CollectionEntry> RequestPreview(const std::vector<IFileViewerEvents*>& sinks,
                                                const std::u16string& path) {
    requested_ = path;
    // Needed for each file: moving out of an optional leaves it engaged, so without the reset the
    // loop would stop at once and hand back an emptied preview.
    delivered_.reset();
    // Each sink owns and frees its copy of the path.
    for (IFileViewerEvents* sink : sinks) {
      // The first sink to deliver wins, and later ones are not asked about this file.
      if (delivered_) break;
      sink->RequestPreview(SysAllocString(path.c_str()));
    }
    requested_.clear();
    return std::move(delivered_);
  }

  // Writes the collection file at path for the folder it lies in, keeping
  // the entries of old whose files did not change.
  HRESULT Build(const std::u16string& path, const std::u16string& pattern,
                std::vector<CollectionEntry> old) {
    const std::u16string folder = FolderOf(path);
    const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
    const std::optional<std::vector<FolderFile>> files = ListFolder(folder, pattern);
    if (!linux || !files) return E_FAIL;
    std::vector<CollectionEntry> entries;
    std::vector<size_t> wanted;
    for (const FolderFile& file : *files) {
      // Entries of files that are gone find no match in the listing and so drop out of the new
      // collection.
      auto kept = std::find_if(old.begin(), old.end(),
                               [&](const CollectionEntry& e) { return SameStamp(e, file); });
      if (kept != old.end()) {
        entries.push_back(std::move(*kept));
        continue;
      }
      CollectionEntry entry;
      entry.fileName = file.name;
      entry.writeTime = file.writeTime;
      entry.size = file.size;
      // Notes the index the entry is about to get, since a pointer could dangle as the vector
      // grows. With files a, b and c and only b changed, wanted holds just 1.
      wanted.push_back(entries.size());
      entries.push_back(std::move(entry));
    }
    // With nothing new or changed no event fires, but the file is still written below, which is
    // how removed files leave it.
    if (!wanted.empty()) {
      const std::vector<IFileViewerEvents*> sinks = Sinks();
      for (IFileViewerEvents* sink : sinks) sink->BeginPreviews();
      for (size_t at : wanted) {
        CollectionEntry& entry = entries[at];
        std::optional<CollectionEntry> preview = RequestPreview(sinks, folder + entry.fileName);
        // Without an answer, or without any sink, the entry stays with its stamp and empty blocks,
        // and the build goes on.
        if (!preview) continue;
        // The stamp moves into the preview first, because the assignment below replaces the whole
        // entry.
        preview->fileName = std::move(entry.fileName);
        preview->writeTime = entry.writeTime;
        preview->size = entry.size;
        entry = std::move(*preview);
      }
      for (IFileViewerEvents* sink : sinks) {
        sink->EndPreviews();
        // Gives back the reference taken in Sinks; the sink must not be used after this.
        sink->Release();
      }
    }
    return WriteCollectionFile(*linux, entries) ? kBuilt : E_FAIL;
  }

  std::u16string requested_;
  std::optional<CollectionEntry> delivered_;
};

}  // namespace

namespace {

class Factory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object, [&] { return new FileViewer(); });
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// Sets the key's unnamed value, creating the key if needed; for REG_SZ the length argument is
// ignored, hence the 0.
bool SetDefault(const std::u16string& key, const std::u16string& value) {
  return RegSetValueW(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0) == ERROR_SUCCESS;
}

}  // namespace

IClassFactory* NewFileViewerFactory() { return new Factory; }

// Links the names in both directions, ProgID to class id and back. The second link is written only
// if the first succeeded.
bool RegisterFileViewerNames() {
  const std::u16string clsid = com::GuidToString(kFileViewerClsid);
  return SetDefault(std::u16string(kFileViewerProgId) + u"\\CLSID", clsid) &&
         SetDefault(u"CLSID\\" + clsid + u"\\ProgID", kFileViewerProgId);
}

// Removes both keys with everything below them, including subkeys that other code placed there.
void UnregisterFileViewerNames() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kFileViewerProgId);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (u"CLSID\\" + com::GuidToString(kFileViewerClsid)).c_str());
}

FileViewerClass::FileViewerClass() {
  IClassFactory* factory = NewFileViewerFactory();
  CoRegisterClassObject(kFileViewerClsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                        &cookie_);
  // The class registration holds its own reference, so the one from NewFileViewerFactory can go.
  factory->Release();
  RegisterFileViewerNames();
  RegisterCollectionViewerClass();
}

FileViewerClass::~FileViewerClass() {
  UnregisterCollectionViewerClass();
  // Revoking by cookie ends the registration and drops its reference to the factory.
  CoRevokeClassObject(cookie_);
  UnregisterFileViewerNames();
}

}  // namespace outside
