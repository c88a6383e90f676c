/*
 * Keeps a process-wide table of reference-counted memory objects and another of numbered handles
 * to files and elements, both behind one mutex. An object is known by the address of its bytes, so
 * callers read and write its memory directly while the table holds its kind, tag and count. A
 * container is an object that also owns a map of elements. VdaOpenElement finds or makes an
 * element there and gives a handle that shares its node. Most entry points first pass through
 * Enter, whose planned answer, if there is one, is returned in place of the work.
 */
#include "bwvda/VdaContainer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "VdaInternal.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

// Marks the root objects VdaCreateContainer makes. The code tells a container by the record's
// container pointer, not by this tag.
constexpr uint32_t kContainerTag = VdaTag("VDC");
// Every object keeps a NUL unit behind its bytes, so a text object always
// ends, and an empty object still has an address of its own.
constexpr size_t kObjectTailBytes = sizeof(char16_t);

// The class given to an element. An empty name means none was set, and VdaOpenElement then returns
// no class object. Nodes are shared, so a handle keeps its node alive even after a create puts a
// new one under the same name.
struct ElementNode {
  std::u16string className;
  uint8_t classFlags = 0;
};

// The element tree is flattened into one map. An element A opened with no parent is stored under
// an empty parent key, and an element B opened below it is stored under the parent key "E:A/".
struct Container {
  std::u16string tag;
  // By parent key and name.
  std::map<std::pair<std::u16string, std::u16string>, std::shared_ptr<ElementNode>> elements;
};

// The data of the byte vector is the object's public address and its key in the table. Anything
// that reallocates the vector must therefore enter the record under the new address, as
// VdaObjectAppend does.
struct ObjectRecord {
  int references = 1;
  int kind = 0;
  uint32_t tag = 0;
  std::vector<uint8_t> bytes;
  // Set for container roots only, and null for other objects.
  std::unique_ptr<Container> container;
};

// Only the path is kept. Opening a file this way does not touch the disk.
struct OpenFile {
  std::u16string path;
};

// The container pointer does not own. Release closes these handles before a container goes away,
// so that none is left pointing at freed memory.
struct OpenElement {
  const Container* container;
  std::shared_ptr<ElementNode> node;
  std::u16string key;  // the parent key of elements opened below it
};

// The mutex guards all the members and is not recursive. Helpers that take the state as a
// parameter expect it to be held already, and a function that locks it must not call another that
// does.
struct ContainerState {
  std::mutex mutex;
  std::map<const void*, std::unique_ptr<ObjectRecord>> objects;
  // Files and elements share one number space, so that either can be the parent in VdaOpenElement.
  // The variant tells which kind a number stands for.
  std::map<VdaHandle, std::variant<OpenFile, OpenElement>> handles;
  // The elements opened in a file itself (no container given), by the
  // place the file's path names (FileKey); kept while the process runs.
  std::map<std::u16string, std::unique_ptr<Container>> fileContainers;
  std::map<int, HWND> options;
};

// The key of the file a path names: its Linux path made full and plain,
// so that every spelling of one file's Windows path (drive letter case,
// either separator, doubled separators, "." and ".." steps, drive Z for
// drive C's folder) gives one key. A path on a drive the system does not
// map keeps its own text.
std::u16string FileKey(const std::u16string& path) {
  const std::optional<std::string> local = win::LinuxPathFromWindows(path);
  // A full Linux path starts with a slash, so the question mark keeps unmapped paths apart from
  // mapped ones.
  if (!local) return u"?" + path;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(*local, error);
  if (error) full = *local;
  // The normal form is worked out on the text alone, so a file that does not exist gets a key too
  // and symbolic links are not followed.
  std::string text = full.lexically_normal().string();
  // "/a/b/" and "/a/b" must give one key. The size test keeps the root "/" from becoming empty.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return win::Utf8ToWide(text);
}

ContainerState& State() {
  // The state is never deleted, so calls made while static objects are being destroyed at exit
  // still find it.
  static ContainerState* state = new ContainerState;
  return *state;
}

// The answer planned for this call, after logging it.
std::optional<VdaResult> Enter(std::string_view entry, std::vector<int64_t> args) {
  // Recording comes first, so a call that gets a planned answer is in the log as well. Callers do
  // this before taking the state mutex.
  BwVdaProbe().Record(entry, std::move(args));
  return BwVdaProbe().TakeFailure(entry);
}

// Makes a zero-filled object with one reference and enters it in the table. The size is in bytes
// without the tail: for 6 bytes the vector holds 8. The mutex must be held.
VdaObject NewObject(ContainerState& s, int kind, uint32_t tag, size_t bytes) {
  auto record = std::make_unique<ObjectRecord>();
  record->kind = kind;
  record->tag = tag;
  record->bytes.assign(bytes + kObjectTailBytes, 0);
  // Moving the unique_ptr does not move the vector's memory, so the address taken here stays valid
  // as the key.
  VdaObject object = record->bytes.data();
  s.objects[object] = std::move(record);
  return object;
}

// Only the exact start address of an object matches. Null, a freed object or a pointer into the
// middle of one gives nullptr. The result may be used only while the mutex is held.
ObjectRecord* FindObject(ContainerState& s, VdaObject object) {
  auto it = s.objects.find(object);
  return it == s.objects.end() ? nullptr : it->second.get();
}

// The text of a text object up to its first NUL; nullopt for anything else.
std::optional<std::u16string> ObjectText(ContainerState& s, VdaObject object) {
  ObjectRecord* record = FindObject(s, object);
  if (!record || record->tag != kVdaTagText) return std::nullopt;
  // The count takes in the tail unit, so a text object of two characters has three units here and
  // is then cut back to two.
  const size_t units = record->bytes.size() / sizeof(char16_t);
  std::u16string text(units, u'\0');
  std::memcpy(text.data(), record->bytes.data(), units * sizeof(char16_t));
  // With no NUL, find gives npos, and the minimum turns that into the full size.
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

// The bytes hold the text without a terminator, and the zeroed tail supplies it. A reported size
// is thus the number of characters alone.
VdaObject NewTextObject(ContainerState& s, int kind, std::u16string_view text) {
  VdaObject object = NewObject(s, kind, kVdaTagText, text.size() * sizeof(char16_t));
  std::memcpy(object, text.data(), text.size() * sizeof(char16_t));
  return object;
}

// The name an element is kept under: a text object's text, or for an
// element descriptor its four fields behind a NUL, which no text name holds.
std::optional<std::u16string> ElementName(ContainerState& s, VdaObject name) {
  ObjectRecord* record = FindObject(s, name);
  if (!record || record->tag != kVdaTagChildDescriptor) return ObjectText(s, name);
  // A descriptor too short for its fields is refused here, before the loop reads them.
  if (record->bytes.size() - kObjectTailBytes < kVdaChildDescriptorBytes) return std::nullopt;
  std::u16string key(1, u'\0');
  for (size_t i = 0; i < kVdaChildDescriptorBytes / sizeof(uint32_t); ++i) {
    uint32_t field = 0;
    std::memcpy(&field, record->bytes.data() + i * sizeof field, sizeof field);
    // The comma closes each field, so that 1 then 12 and 11 then 2 give different keys. Fields 1,
    // 0, 7, 0 give "1,0,7,0," behind the NUL.
    key += win::Utf8ToWide(std::to_string(field) + ",");
  }
  return key;
}

// Must run before the container is destroyed. The match is by address, and a later container could
// be given the same one. File handles are left alone.
void CloseElementsOf(ContainerState& s, const Container* container) {
  std::erase_if(s.handles, [container](const auto& entry) {
    const auto* element = std::get_if<OpenElement>(&entry.second);
    return element && element->container == container;
  });
}

}  // namespace

// The counter is atomic, so no lock is needed here. A closed number is not handed out again unless
// the counter wraps, so a stale handle is normally not found rather than naming something newer.
VdaHandle VdaNewHandle() {
  static std::atomic<VdaHandle> next{1};
  return next++;
}

// Gives a copy made under the lock and without the tail, so it stays valid after the object is
// freed. The tag must match exactly.
std::optional<std::vector<uint8_t>> VdaObjectContent(VdaObject object, uint32_t tag) {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  ObjectRecord* record = FindObject(s, object);
  if (!record || record->tag != tag) return std::nullopt;
  return std::vector<uint8_t>(record->bytes.begin(), record->bytes.end() - kObjectTailBytes);
}

VdaObject VdaNewObjectWith(int kind, uint32_t tag, const std::vector<uint8_t>& bytes) {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  VdaObject object = NewObject(s, kind, tag, bytes.size());
  std::memcpy(object, bytes.data(), bytes.size());
  return object;
}

// Counts objects and handles together: a list of two objects counts as three while the caller
// still holds them. The per-file containers are left out, as they stay for the life of the
// process.
int VdaContainerOpenCount() {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.objects.size() + s.handles.size());
}

// For a text object the size is in characters, for other tags in bytes: a text size of 5 makes 10
// bytes. The caller owns the one reference.
VdaResult VdaCreateObject(int kind, uint32_t tag, uint32_t size, VdaObject* object) {
  if (auto failed = Enter("VdaCreateObject", {kind, tag, size})) return *failed;
  if (!object) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  const size_t bytes = tag == kVdaTagText ? size_t{size} * sizeof(char16_t) : size_t{size};
  *object = NewObject(s, kind, tag, bytes);
  return 0;
}

namespace {

// The objects a list's bytes hold, as far as they hold them.
std::vector<VdaObject> ListedObjects(const ObjectRecord& list) {
  // The count sits in memory the caller can write, so it is held to the room there is. With
  // eight-byte pointers, a count of 5 over 20 bytes behind the header gives 2 objects.
  const size_t bytes = list.bytes.size() - kObjectTailBytes;
  // Without this test the subtraction for the room below would wrap around.
  if (bytes < kVdaListHeaderBytes) return {};
  uint32_t count = 0;
  std::memcpy(&count, list.bytes.data(), sizeof count);
  const size_t room = (bytes - kVdaListHeaderBytes) / sizeof(VdaObject);
  std::vector<VdaObject> objects(std::min<size_t>(count, room));
  if (objects.empty()) return objects;
  std::memcpy(objects.data(), list.bytes.data() + kVdaListHeaderBytes,
              objects.size() * sizeof(VdaObject));
  return objects;
}

// Drops one reference, and at zero removes the object and whatever depended on it. The mutex must
// be held, which is why the recursion comes here and not to VdaFreeObject.
VdaResult Release(ContainerState& s, VdaObject object) {
  auto it = s.objects.find(object);
  if (it == s.objects.end()) return kVdaErrBadObject;
  if (--it->second->references > 0) return 0;
  std::unique_ptr<ObjectRecord> record = std::move(it->second);
  // The entry leaves the table before the listed objects are released, so a list that is reached
  // again through its own entries is simply not found and the recursion ends.
  s.objects.erase(it);
  if (record->container) CloseElementsOf(s, record->container.get());
  if (record->tag == kVdaTagList) {
    // An entry no longer in the table is skipped, as the result is not looked at. An object listed
    // twice is released twice, matching the references VdaCreateList took.
    for (VdaObject listed : ListedObjects(*record)) Release(s, listed);
  }
  return 0;
}

}  // namespace

VdaResult VdaFreeObject(VdaObject object) {
  if (auto failed = Enter("VdaFreeObject", {object != nullptr})) return *failed;
  // Freeing null succeeds, whereas VdaAddObjectReference answers null with an error.
  if (!object) return 0;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  return Release(s, object);
}

// Each reference added calls for one more VdaFreeObject. While an object has more than one,
// VdaObjectAppend refuses to grow it.
VdaResult VdaAddObjectReference(VdaObject object) {
  if (auto failed = Enter("VdaAddObjectReference", {object != nullptr})) return *failed;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  ObjectRecord* record = FindObject(s, object);
  if (!record) return kVdaErrBadObject;
  ++record->references;
  return 0;
}

// Does the work for VdaGetObjectSize and VdaGetObjectTag. A null output means that value is not
// wanted.
VdaResult VdaGetObjectTagAndSize(VdaObject object, uint32_t* tag, uint32_t* size) {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  ObjectRecord* record = FindObject(s, object);
  if (!record) return kVdaErrBadObject;
  if (tag) *tag = record->tag;
  if (size) {
    // The tail is not reported. Text is counted in characters, the same unit VdaCreateObject
    // takes, so 6 bytes of text give 3.
    const size_t bytes = record->bytes.size() - kObjectTailBytes;
    *size = static_cast<uint32_t>(record->tag == kVdaTagText ? bytes / sizeof(char16_t) : bytes);
  }
  return 0;
}

VdaResult VdaGetObjectSize(VdaObject object, uint32_t* size) {
  // Null is refused here because the shared function would take it as not wanted and report
  // success.
  return size ? VdaGetObjectTagAndSize(object, nullptr, size) : kVdaErrBadObject;
}

VdaResult VdaGetObjectTag(VdaObject object, uint32_t* tag) {
  return tag ? VdaGetObjectTagAndSize(object, tag, nullptr) : kVdaErrBadObject;
}

VdaResult VdaCreateList(const VdaObject* objects, uint32_t count, VdaObject* list) {
  if (auto failed = Enter("VdaCreateList", {count})) return *failed;
  if (!list || (count && !objects)) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  // All entries are checked before anything is made, so a bad one leaves no list behind and no
  // reference count changed.
  for (uint32_t i = 0; i < count; ++i) {
    if (!FindObject(s, objects[i])) return kVdaErrBadObject;
  }
  VdaObject made = NewObject(s, 1, kVdaTagList, kVdaListHeaderBytes + count * sizeof(VdaObject));
  auto* bytes = static_cast<uint8_t*>(made);
  std::memcpy(bytes, &count, sizeof count);
  if (count) std::memcpy(bytes + kVdaListHeaderBytes, objects, count * sizeof(VdaObject));
  // The list holds references of its own and the caller keeps theirs. An object given twice gains
  // two.
  for (uint32_t i = 0; i < count; ++i) ++FindObject(s, objects[i])->references;
  *list = made;
  return 0;
}

VdaResult VdaObjectFromText(LPCWSTR text, int kind, int flags, VdaObject* object) {
  if (auto failed = Enter("VdaObjectFromText", {kind, flags})) return *failed;
  if (!text) return kVdaErrBadName;
  if (!object) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  *object = NewTextObject(s, kind, std::u16string_view(text));
  return 0;
}

// Reads the name out of a class object as VdaOpenElement lays it out. The tag is not checked, only
// that the object is large enough.
VdaResult VdaObjectFromName(VdaObject classObject, int kind, int flags, VdaObject* text) {
  if (auto failed = Enter("VdaObjectFromName", {kind, flags})) return *failed;
  if (!text) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  ObjectRecord* record = FindObject(s, classObject);
  // The smallest size accepted leaves just the tail unit at the name's place, which gives an empty
  // name.
  if (!record || record->bytes.size() < kVdaClassNameOffset + kObjectTailBytes) {
    return kVdaErrBadObject;
  }
  const size_t units = (record->bytes.size() - kVdaClassNameOffset) / sizeof(char16_t);
  std::u16string name(units, u'\0');
  std::memcpy(name.data(), record->bytes.data() + kVdaClassNameOffset, units * sizeof(char16_t));
  name.resize(std::min(name.find(u'\0'), name.size()));
  *text = NewTextObject(s, kind, name);
  return 0;
}

VdaResult VdaObjectFromName(const char* name, int kind, int flags, VdaObject* text) {
  if (auto failed = Enter("VdaObjectFromName", {kind, flags})) return *failed;
  if (!name) return kVdaErrBadName;
  if (!text) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  const std::string_view bytes(name);
  std::u16string units;
  // Going through uint8_t keeps a byte above 0x7F positive where char is signed: 0xE9 becomes the
  // unit 0x00E9, not 0xFFE9.
  for (const char byte : bytes) units.push_back(static_cast<uint8_t>(byte));
  *text = NewTextObject(s, kind, units);
  return 0;
}

VdaResult VdaCreateContainer(int kind, VdaObject tagObject, VdaObject* root) {
  if (auto failed = Enter("VdaCreateContainer", {kind})) return *failed;
  if (!root) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  // The tag text is copied into the container, so the caller may free the tag object afterwards.
  const std::optional<std::u16string> tag = ObjectText(s, tagObject);
  if (!tag) return kVdaErrBadObject;
  // The root has no bytes of its own. Its tail gives it the address by which callers name it.
  VdaObject object = NewObject(s, kind, kContainerTag, 0);
  s.objects[object]->container = std::make_unique<Container>(Container{*tag, {}});
  *root = object;
  return 0;
}

VdaResult VdaSetOption218(int option, HWND window) {
  if (auto failed = Enter("VdaSetOption218", {option, window != nullptr})) return *failed;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  s.options[option] = window;
  return 0;
}

// Takes no lock itself, because BwVdaOption218 locks the same mutex.
VdaResult VdaGetOption218(int option, HWND* window) {
  if (auto failed = Enter("VdaGetOption218", {option})) return *failed;
  if (!window) return kVdaErrBadObject;
  *window = BwVdaOption218(option);
  return 0;
}

namespace {

// Moves every aligned pointer of bytes that points into [from, from +
// size) to the same offset from to.
void MoveOwnPointers(std::vector<uint8_t>& bytes, const uint8_t* from, size_t size,
                     const uint8_t* to) {
  const auto low = reinterpret_cast<uintptr_t>(from);
  // Only whole words inside the size are looked at. With from at 1000, to at 5000 and a size of
  // 64, a word of 1016 becomes 5016 and one of 1064 stays.
  for (size_t at = 0; at + sizeof(uintptr_t) <= size; at += sizeof(uintptr_t)) {
    uintptr_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word < low || word >= low + size) continue;
    word = reinterpret_cast<uintptr_t>(to) + (word - low);
    std::memcpy(bytes.data() + at, &word, sizeof word);
  }
}

}  // namespace

VdaResult VdaDuplicateObject(VdaObject object, VdaObject* copy) {
  if (auto failed = Enter("VdaDuplicateObject", {object != nullptr})) return *failed;
  if (!copy) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  ObjectRecord* record = FindObject(s, object);
  // Containers are refused, as a byte copy would not carry their elements.
  if (!record || record->container) return kVdaErrBadObject;
  const size_t size = record->bytes.size() - kObjectTailBytes;
  // The record pointer stays good across this insertion, since the table holds records through
  // unique_ptr. The copy starts with one reference, whatever the source has.
  VdaObject made = NewObject(s, record->kind, record->tag, size);
  ObjectRecord* target = FindObject(s, made);
  std::memcpy(made, object, size);
  if (record->tag == kVdaTagList) {
    for (VdaObject listed : ListedObjects(*target)) {
      // Both lists now name the same objects, so each entry gains the reference that releasing the
      // copy will drop.
      if (ObjectRecord* entry = FindObject(s, listed)) ++entry->references;
    }
  } else if (record->tag != kVdaTagText) {
    // Pointers into the source's own bytes must point into the copy, or they would dangle once the
    // source is freed.
    MoveOwnPointers(target->bytes, static_cast<const uint8_t*>(object), size,
                    static_cast<const uint8_t*>(made));
  }
  *copy = made;
  return 0;
}

// Grows an object by moving it to new memory, so the caller's pointer is replaced and the old
// address stops being valid. For text the size is in characters.
VdaResult VdaObjectAppend(VdaObject* object, const void* bytes, uint32_t size) {
  if (auto failed = Enter("VdaObjectAppend", {size})) return *failed;
  if (!object) return kVdaErrBadObject;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.objects.find(*object);
  // Another holder would be left with the old address, so only an object with a single reference
  // may move.
  if (it == s.objects.end() || it->second->container || it->second->references != 1) {
    return kVdaErrBadObject;
  }
  // The grown bytes are made while the record is still in the table: if
  // memory runs out, the object stays as it was and the caller's.
  const ObjectRecord& current = *it->second;
  const size_t old = current.bytes.size() - kObjectTailBytes;
  const size_t added = current.tag == kVdaTagText ? size_t{size} * sizeof(char16_t) : size;
  std::vector<uint8_t> grown(old + added + kObjectTailBytes, 0);
  std::unique_ptr<ObjectRecord> record = std::move(it->second);
  s.objects.erase(it);
  std::memcpy(grown.data(), record->bytes.data(), old);
  // With no source the added part stays zero. The source may lie inside the object itself, as the
  // old bytes live until the new vector replaces them.
  if (bytes && added) std::memcpy(grown.data() + old, bytes, added);
  if (record->tag != kVdaTagText && record->tag != kVdaTagList) {
    // Only the old part is adjusted, and the appended bytes stay as given. This has to come before
    // the old vector is replaced, while its address still describes live memory.
    MoveOwnPointers(grown, record->bytes.data(), old, grown.data());
  }
  record->bytes = std::move(grown);
  VdaObject moved = record->bytes.data();
  s.objects[moved] = std::move(record);
  *object = moved;
  return 0;
}

VdaResult VdaOpenByName(uint32_t mode, VdaObject text, VdaHandle* file, const int32_t* length) {
  if (auto failed = Enter("VdaOpenByName", {mode})) return *failed;
  if (!file || !length) return kVdaErrBadHandle;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  const std::optional<std::u16string> path = ObjectText(s, text);
  if (!path || *length < 0) return kVdaErrBadName;
  const VdaHandle handle = VdaNewHandle();
  // The length can only shorten the path: for "abc", 2 gives "ab" and 10 gives "abc".
  s.handles[handle] = OpenFile{path->substr(0, static_cast<size_t>(*length))};
  *file = handle;
  return 0;
}

VdaResult VdaCloseFile(VdaHandle file) {
  if (auto failed = Enter("VdaCloseFile", {file})) return *failed;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.handles.find(file);
  if (it == s.handles.end() || !std::holds_alternative<OpenFile>(it->second)) {
    return kVdaErrBadHandle;
  }
  // Elements opened through the file stay open, since their handles carry a container and key of
  // their own.
  s.handles.erase(it);
  return 0;
}

// Settles three things in turn: the container, the parent key and the node under that key and
// name. The container comes from the root object if given, else from the parent handle. With
// neither, the call fails.
VdaResult VdaOpenElement(uint32_t mode, VdaHandle parent, VdaObject root, VdaObject name,
                         int create, VdaHandle* element, VdaObject* classObject) {
  if (auto failed = Enter("VdaOpenElement", {mode, parent, create})) return *failed;
  // Cleared before the checks, so an error below, or an element without a class, leaves null.
  if (classObject) *classObject = nullptr;
  if (!element) return kVdaErrBadHandle;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  Container* container = nullptr;
  if (root) {
    ObjectRecord* rootRecord = FindObject(s, root);
    if (!rootRecord || !rootRecord->container) return kVdaErrBadObject;
    container = rootRecord->container.get();
  }
  const std::optional<std::u16string> elementName = ElementName(s, name);
  if (!elementName || elementName->empty()) return kVdaErrBadName;
  std::u16string parentKey;
  if (parent != kVdaNoHandle) {
    auto it = s.handles.find(parent);
    if (it == s.handles.end()) return kVdaErrBadHandle;
    if (const auto* file = std::get_if<OpenFile>(&it->second)) {
      const std::u16string fileKey = FileKey(file->path);
      // With a root given, a file's elements go into that container under the file's key. Without
      // one they go into the file's own container, which later opens of the same file find again.
      parentKey = u"F:" + fileKey;
      if (!container) {
        std::unique_ptr<Container>& own = s.fileContainers[fileKey];
        if (!own) own = std::make_unique<Container>();
        container = own.get();
      }
    } else {
      const auto& open = std::get<OpenElement>(it->second);
      if (!container) container = const_cast<Container*>(open.container);
      // A root given along with a parent element must be the container the parent lives in.
      if (open.container != container) return kVdaErrBadHandle;
      parentKey = open.key;
    }
  }
  if (!container) return kVdaErrBadObject;
  const auto key = std::make_pair(parentKey, *elementName);
  // This is a reference into the map, and looking up a missing name inserts a null node. The
  // branches below either fill it or erase it again.
  std::shared_ptr<ElementNode>& node = container->elements[key];
  if (create) {
    // A create replaces whatever node was there. Handles opened earlier keep the old node and its
    // class.
    node = std::make_shared<ElementNode>();
  } else if (!node) {
    if (!(mode & kVdaOpenAlways)) {
      container->elements.erase(key);
      return kVdaErrNotFound;
    }
    node = std::make_shared<ElementNode>();
  }
  if (classObject && !node->className.empty()) {
    const size_t bytes = kVdaClassNameOffset + node->className.size() * sizeof(char16_t);
    // The class object has the flags in its first byte and the name at kVdaClassNameOffset, ended
    // by the tail. The caller gets its one reference and has to free it.
    VdaObject object = NewObject(s, 0, VdaTag("CLS"), bytes);
    static_cast<uint8_t*>(object)[0] = node->classFlags;
    std::memcpy(static_cast<uint8_t*>(object) + kVdaClassNameOffset, node->className.data(),
                node->className.size() * sizeof(char16_t));
    *classObject = object;
  }
  const VdaHandle handle = VdaNewHandle();
  // The key grows with each level: B below A gets "E:A/E:B/". Being plain text, it stays usable
  // after the parent's handle is closed.
  s.handles[handle] = OpenElement{container, node, parentKey + u"E:" + *elementName + u"/"};
  *element = handle;
  return 0;
}

VdaResult VdaCloseElement(VdaHandle element) {
  if (auto failed = Enter("VdaCloseElement", {element})) return *failed;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.handles.find(element);
  if (it == s.handles.end() || !std::holds_alternative<OpenElement>(it->second)) {
    return kVdaErrBadHandle;
  }
  // Only the handle goes. The node stays in its container, so opening the name again finds the
  // same class.
  s.handles.erase(it);
  return 0;
}

VdaResult VdaEnumAll(VdaHandle element, int flags, VdaEnumProc proc, void* context) {
  if (auto failed = Enter("VdaEnumAll", {element, flags})) return *failed;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.handles.find(element);
  if (it == s.handles.end() || !std::holds_alternative<OpenElement>(it->second)) {
    return kVdaErrBadHandle;
  }
  return 0;
}

namespace {

// The flag word of a handle: for a file, whether its path names an
// existing file (bit 0) or folder (bit 1) now; for an element, 0.
uint32_t FlagWordOf(const std::variant<OpenFile, OpenElement>& handle) {
  const auto* file = std::get_if<OpenFile>(&handle);
  if (!file) return 0;
  const std::optional<std::string> local = win::LinuxPathFromWindows(file->path);
  if (!local) return 0;
  std::error_code error;
  // The overload with an error code does not throw. A path that does not exist gives a status that
  // is neither file nor folder, hence 0.
  const std::filesystem::file_status status = std::filesystem::status(*local, error);
  if (std::filesystem::is_regular_file(status)) return kVdaFlagFile;
  if (std::filesystem::is_directory(status)) return kVdaFlagFolder;
  return 0;
}

}  // namespace

VdaResult VdaQueryInformation(VdaHandle handle, uint32_t code, VdaObject* out) {
  if (auto failed = Enter("VdaQueryInformation", {handle, code})) return *failed;
  if (!out) return kVdaErrBadObject;
  *out = nullptr;
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.handles.find(handle);
  if (it == s.handles.end()) return kVdaErrBadHandle;
  if (code == kVdaInfoFlagWord) {
    // The object holds two 32-bit words, the code asked for and then its value.
    const uint32_t words[] = {code, FlagWordOf(it->second)};
    VdaObject object = NewObject(s, 1, kVdaTagAttribute, sizeof words);
    std::memcpy(object, words, sizeof words);
    *out = object;
    return 0;
  }
  if (code == kVdaInfoSystemPath) {
    const auto* file = std::get_if<OpenFile>(&it->second);
    const std::optional<std::string> local =
        file ? win::LinuxPathFromWindows(file->path) : std::nullopt;
    // An element handle ends here too, as does a path on a drive that is not mapped.
    if (!local) return kVdaErrNotFound;
    *out = NewTextObject(s, 1, win::Utf8ToWide(*local));
    return 0;
  }
  return kVdaErrNotFound;
}

std::u16string BwVdaContainerTag(VdaObject root) {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  ObjectRecord* record = FindObject(s, root);
  // An empty result can mean either that the object is no container or that its tag is empty.
  return record && record->container ? record->container->tag : std::u16string();
}

HWND BwVdaOption218(int option) {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.options.find(option);
  return it == s.options.end() ? nullptr : it->second;
}

VdaResult BwVdaSetElementClass(VdaHandle element, LPCWSTR name, uint8_t flags) {
  ContainerState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.handles.find(element);
  if (it == s.handles.end() || !std::holds_alternative<OpenElement>(it->second) || !name) {
    return kVdaErrBadHandle;
  }
  const auto& open = std::get<OpenElement>(it->second);
  // The node is shared, so the class shows up the next time the element is opened, through
  // whichever handle it was set.
  open.node->className = name;
  open.node->classFlags = flags;
  return 0;
}
