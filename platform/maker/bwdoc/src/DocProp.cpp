/*
 * Keeps document property objects in memory and moves their texts and password hash to and from a
 * stream of the file. A handle is a bare pointer, looked up in one process-wide set of live
 * objects under one lock before it is dereferenced, so a handle outside the set gets an error.
 * Entries that start with Enter let the test probe record the call and may return a planned
 * failure before anything changes. Heading and keywords can also live on a bound use of the file,
 * which a get asks first and a set writes second. Calls into that use and into streams run without
 * the lock.
 */
#include <crypt.h>
#include <string.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DocPropInternal.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "win/Text.h"

// Each kind of value has its own map, so text 9 and number 9 are separate items. A number missing
// from its map means the item was never written, which differs from an empty text.
struct DocPropItems {
  std::map<int, std::u16string> texts;
  std::map<int, DocPropDate> dates;
  std::map<int, int64_t> numbers;
  std::map<int, DocPropDuration> durations;
  // The salted hash of the password; empty when the file has none.
  std::string passwordHash;
};

struct DocPropObject {
  VdaHandle element = kVdaNoHandle;
  int mode = 0;
  // Set by DocPropClose and reset by DocPropAttach. It is only reported, by BwDocPropStateOf, and
  // bars no entry: the items of a closed object can still be read and written.
  bool closed = false;
  DocPropItems items;
  // The password a request's handler offered, until the caller takes it.
  std::u16string offered;
  // The file the object describes; empty for none.
  std::u16string fileName;
  // The document's use of its file and the style it was read in, while
  // the object stands for an open document's properties.
  VdaHandle boundUse = kVdaNoHandle;
  std::u16string boundStyle;
};

namespace {

struct DocPropState {
  std::mutex mutex;
  // Handles are compared with this set by address, without a dereference, so a pointer can be
  // rejected even when its object is deleted.
  std::set<DocPropObject*> live;
};

DocPropState& State() {
  static DocPropState* state = new DocPropState;
  return *state;
}

// Gives a value only when the probe has a failure planned for the entry. Callers return it at
// once, so a planned failure of DocPropFree, for example, leaves the object alive.
std::optional<int> Enter(std::string_view entry, std::vector<int64_t> args) {
  BwDocProbe().Record(entry, std::move(args));
  return BwDocProbe().TakeFailure(entry);
}

// Overwrites the characters before the length drops to zero, since clear alone would leave them in
// the buffer. The size is in bytes: 8 UTF-16 units are 16 bytes.
template <typename Text>
void WipeText(Text& text) {
  explicit_bzero(text.data(), text.size() * sizeof(typename Text::value_type));
  text.clear();
}

}  // namespace

HDOCPROP DocPropCreate() {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  auto* properties = new DocPropObject;
  s.live.insert(properties);
  return properties;
}

int DocPropAttach(HDOCPROP properties, VdaHandle element) {
  if (auto failed = Enter("DocPropAttach", {element})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  // Attaching again overwrites the element but leaves the mode as it was set.
  properties->element = element;
  properties->closed = false;
  return 0;
}

int DocPropSetMode(HDOCPROP properties, int mode) {
  if (auto failed = Enter("DocPropSetMode", {mode})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  properties->mode = mode;
  return 0;
}

int DocPropClose(HDOCPROP properties) {
  if (auto failed = Enter("DocPropClose", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  // Only the attachment and the mode are reset; the items, the file name and the file binding
  // survive a close.
  properties->element = kVdaNoHandle;
  properties->mode = 0;
  properties->closed = true;
  return 0;
}

int DocPropFree(HDOCPROP properties) {
  if (auto failed = Enter("DocPropFree", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  // Erasing comes first because it decides whether the pointer may be touched: a handle outside
  // the set returns before the wipe and the delete.
  if (!s.live.erase(properties)) return kDocPropErrBadObject;
  WipeText(properties->offered);
  delete properties;
  return 0;
}

namespace {

// Runs read on a live object's items under the library's lock.
template <typename Read>
int WithItems(HDOCPROP properties, Read read) {
  // The lock is held while read runs and the mutex is not recursive, so read must not call an
  // entry that takes the lock again; it would deadlock.
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  return read(properties->items);
}

// The member pointer picks the map, so the typed getters share this lookup. On an error *out keeps
// what it had.
template <typename Map, typename Value>
int GetItem(HDOCPROP properties, Map DocPropItems::*map, int item, Value* out) {
  return WithItems(properties, [&](DocPropItems& items) {
    const auto found = (items.*map).find(item);
    if (found == (items.*map).end()) return kDocPropNotPresent;
    *out = found->second;
    return 0;
  });
}

template <typename Map, typename Value>
int SetItem(HDOCPROP properties, Map DocPropItems::*map, int item, const Value& value) {
  return WithItems(properties, [&](DocPropItems& items) {
    (items.*map)[item] = value;
    return 0;
  });
}

}  // namespace

namespace {

// The crypt hash of the password (as UTF-8) with the setting (a salt, or a
// hash made before); nothing when crypt refuses the setting. The UTF-8 copy
// of the password and crypt's work area are wiped before they are freed.
std::optional<std::string> HashPassword(const char16_t* password, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();
  std::string text = win::WideToUtf8(password);
  const char* hash = crypt_rn(text.c_str(), setting.c_str(), data.get(), sizeof *data);
  std::optional<std::string> made;
  // A failed hash can show as null or as a string that starts with '*', and neither may be kept as
  // a hash. The result is copied because it points into the work area, which is wiped below.
  if (hash && hash[0] != '*') made = std::string(hash);
  WipeText(text);
  explicit_bzero(data.get(), sizeof *data);
  return made;
}

// The stream: a u32 count of texts, each an i32 item number, a u32 count
// of UTF-16 units and the units; then a u32 byte count and the password's
// hash. All little-endian.
constexpr uint32_t kMostTextUnits = 1u << 20;
// The reader checks both limits before it trusts a count from the stream. With at most 1048576
// units, a text takes at most 2097152 bytes, so units * 2u cannot overflow 32 bits.
constexpr uint32_t kMostTexts = 4096;
constexpr DWORD kStreamCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A short read counts as a failure and leaves *value alone. The top byte is widened to unsigned
// before its shift because 0x80 << 24 does not fit a signed int.
bool ReadU32(IStream* stream, uint32_t* value) {
  uint8_t bytes[4] = {};
  ULONG read = 0;
  if (FAILED(stream->Read(bytes, sizeof bytes, &read)) || read != sizeof bytes) return false;
  *value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

bool ReadBytes(IStream* stream, void* out, uint32_t count) {
  ULONG read = 0;
  return count == 0 || (SUCCEEDED(stream->Read(out, count, &read)) && read == count);
}

}  // namespace

int DocPropCheckPassword(HDOCPROP properties, const char16_t* password) {
  if (auto failed = Enter("DocPropCheckPassword", {})) return *failed;
  return WithItems(properties, [&](DocPropItems& items) {
    if (items.passwordHash.empty()) return 1;
    if (!password) return 0;
    // The stored hash serves as the setting: crypt takes the method and the salt from it, so the
    // right password gives the same string again. Other calls wait for the lock meanwhile.
    const std::optional<std::string> hash = HashPassword(password, items.passwordHash);
    return hash && *hash == items.passwordHash ? 1 : 0;
  });
}

int DocPropIsProtected(HDOCPROP properties) {
  if (auto failed = Enter("DocPropIsProtected", {})) return *failed;
  return WithItems(properties,
                   [](DocPropItems& items) { return items.passwordHash.empty() ? 0 : 1; });
}

int DocPropSetPassword(HDOCPROP properties, const char16_t* password) {
  if (auto failed = Enter("DocPropSetPassword", {})) return *failed;
  // The hash is made before the lock is taken, and a failure on the way leaves the old password in
  // force. A null or empty password leaves this empty.
  std::string hash;
  if (password && *password) {
    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> salt{};
    // The null prefix, the count of 0 and the null random bytes leave method, cost and randomness
    // to the library, so setting the same password again gives a different hash.
    if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt.data(), static_cast<int>(salt.size()))) {
      return kDocPropErrBadObject;
    }
    const std::optional<std::string> made = HashPassword(password, salt.data());
    if (!made) return kDocPropErrBadObject;
    hash = *made;
  }
  return WithItems(properties, [&](DocPropItems& items) {
    items.passwordHash = hash;
    return 0;
  });
}

int DocPropTakeOfferedPassword(HDOCPROP properties, std::u16string* password) {
  if (auto failed = Enter("DocPropTakeOfferedPassword", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  // With a null out pointer the offer is kept for a later call. An empty offer counts as none.
  if (!s.live.count(properties) || !password) return kDocPropErrBadObject;
  if (properties->offered.empty()) return kDocPropNotPresent;
  *password = properties->offered;
  WipeText(properties->offered);
  return 0;
}

int BwDocOfferPassword(HDOCPROP properties, std::u16string_view password) {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  // The old offer is wiped first, since assigning a shorter password could leave the end of a
  // longer one in the buffer.
  WipeText(properties->offered);
  properties->offered = password;
  return 0;
}

int DocPropClear(HDOCPROP properties) {
  if (auto failed = Enter("DocPropClear", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  // The element, the mode and the closed flag are not touched, so an attached object stays
  // attached.
  properties->items = DocPropItems{};
  properties->fileName.clear();
  properties->boundUse = kVdaNoHandle;
  properties->boundStyle.clear();
  return 0;
}

int DocPropGetFileName(HDOCPROP properties, std::u16string* fileName) {
  if (auto failed = Enter("DocPropGetFileName", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties) || !fileName) return kDocPropErrBadObject;
  if (properties->fileName.empty()) return kDocPropNotPresent;
  *fileName = properties->fileName;
  return 0;
}

int DocPropSetFileName(HDOCPROP properties, const char16_t* fileName) {
  if (auto failed = Enter("DocPropSetFileName", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  // The empty name is the mark for none, so null or an empty text makes the next get answer
  // kDocPropNotPresent.
  properties->fileName = fileName ? fileName : u"";
  return 0;
}

namespace {

// The file attribute that carries an item on a bound use; 0 for an item
// the use does not carry.
uint32_t AttributeOfItem(int item) {
  if (item == kDocPropTitleItem) return kDocPropHeadingAttribute;
  if (item == kDocPropKeywordItem) return kDocPropKeywordAttribute;
  return 0;
}

// The use a live object is bound to; kVdaNoHandle for none or a dead one.
VdaHandle BoundUse(HDOCPROP properties) {
  VdaHandle use = kVdaNoHandle;
  BwDocBinding(properties, &use, nullptr);
  return use;
}

// The text attribute on the use: its code, then the UTF-16 units.
VdaResult WriteUseText(VdaHandle use, uint32_t attribute, const std::u16string& text,
                       uint32_t flags) {
  // Four bytes for the code and two for each unit, with no NUL added: "Hi" under 0x31000005 takes
  // 8 bytes, 05 00 00 31 48 00 69 00.
  const auto size = static_cast<uint32_t>(sizeof(uint32_t) + text.size() * sizeof(char16_t));
  VdaObject object = nullptr;
  if (VdaCreateObject(1, kVdaTagAttribute, size, &object) < 0 || !object) {
    return kVdaErrBadObject;
  }
  auto* bytes = static_cast<uint8_t*>(object);
  for (size_t i = 0; i < sizeof(uint32_t); ++i)
    bytes[i] = static_cast<uint8_t>(attribute >> (8 * i));
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[sizeof(uint32_t) + 2 * i] = static_cast<uint8_t>(text[i]);
    bytes[sizeof(uint32_t) + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  const VdaResult written = VdaWriteObject(use, object, kVdaWriteReplace | flags);
  VdaFreeObject(object);
  return written;
}

// The text the use holds as the attribute, up to its NUL; nothing when it
// holds none.
std::optional<std::u16string> ReadUseText(VdaHandle use, uint32_t attribute) {
  // Nothing is returned only when the attribute cannot be read. One without units gives an empty
  // text, which DocPropGetText takes as the answer instead of turning to the object's own items.
  VdaObject object = nullptr;
  if (VdaReadAttribute(use, attribute, &object) != 0 || !object) return std::nullopt;
  uint32_t size = 0;
  std::u16string text;
  if (VdaGetAttributeSize(object, &size) == 0) {
    const auto* bytes = static_cast<const uint8_t*>(object);
    // The units start behind the four-byte code, and at + 1 < size drops a lone last byte. A size
    // of 8 gives units at 4 and 6.
    for (uint32_t at = sizeof(uint32_t); at + 1 < size; at += 2) {
      const auto unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
      if (unit == 0) break;
      text.push_back(unit);
    }
  }
  VdaFreeObject(object);
  return text;
}

}  // namespace

int DocPropGetText(HDOCPROP properties, int item, std::u16string* text) {
  if (auto failed = Enter("DocPropGetText", {item})) return *failed;
  if (const uint32_t attribute = AttributeOfItem(item); attribute != 0 && text) {
    // The use is fetched under the lock but read after its release. Without a bound use, or when
    // the use lacks the attribute, the object's own copy answers.
    const VdaHandle use = BoundUse(properties);
    if (use != kVdaNoHandle) {
      if (std::optional<std::u16string> held = ReadUseText(use, attribute)) {
        *text = std::move(*held);
        return 0;
      }
    }
  }
  return GetItem(properties, &DocPropItems::texts, item, text);
}
int DocPropSetText(HDOCPROP properties, int item, const char16_t* text) {
  if (auto failed = Enter("DocPropSetText", {item})) return *failed;
  const std::u16string value(text ? text : u"");
  // The object's own copy is written first, which also proves the handle live; it is already
  // changed if the use then refuses the text.
  const int set = SetItem(properties, &DocPropItems::texts, item, value);
  if (set != 0) return set;
  const uint32_t attribute = AttributeOfItem(item);
  const VdaHandle use = attribute != 0 ? BoundUse(properties) : kVdaNoHandle;
  if (use == kVdaNoHandle) return 0;
  return WriteUseText(use, attribute, value, 0) == 0 ? 0 : kDocPropErrBadObject;
}

bool BwDocBinding(HDOCPROP properties, VdaHandle* use, std::u16string* style) {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return false;
  if (use) *use = properties->boundUse;
  if (style) *style = properties->boundStyle;
  return true;
}

int DocPropBindFile(HDOCPROP properties, VdaHandle use, const char16_t* style) {
  if (auto failed = Enter("DocPropBindFile", {use})) return *failed;
  // A copy of the texts lets the writes to the use run after the lock is released.
  std::map<int, std::u16string> texts;
  {
    DocPropState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.live.count(properties)) return kDocPropErrBadObject;
    properties->boundUse = use;
    properties->boundStyle = style ? style : u"";
    texts = properties->items.texts;
  }
  if (use == kVdaNoHandle) return 0;
  // The use is told the texts the document holds; it keeps what it has of
  // a text the document has none of.
  for (int item : {kDocPropTitleItem, kDocPropKeywordItem}) {
    const auto found = texts.find(item);
    if (found == texts.end()) continue;
    if (WriteUseText(use, AttributeOfItem(item), found->second, kVdaWriteKnown) != 0) {
      return kDocPropErrBadObject;
    }
  }
  return 0;
}
int DocPropGetDate(HDOCPROP properties, int item, DocPropDate* date) {
  if (auto failed = Enter("DocPropGetDate", {item})) return *failed;
  return GetItem(properties, &DocPropItems::dates, item, date);
}
// This setter and those for numbers and durations skip Enter, so the probe neither records them
// nor makes them fail.
int DocPropSetDate(HDOCPROP properties, int item, const DocPropDate& date) {
  return SetItem(properties, &DocPropItems::dates, item, date);
}
int DocPropGetNumber(HDOCPROP properties, int item, int64_t* number) {
  if (auto failed = Enter("DocPropGetNumber", {item})) return *failed;
  return GetItem(properties, &DocPropItems::numbers, item, number);
}
int DocPropSetNumber(HDOCPROP properties, int item, int64_t number) {
  return SetItem(properties, &DocPropItems::numbers, item, number);
}
int DocPropGetDuration(HDOCPROP properties, int item, DocPropDuration* duration) {
  if (auto failed = Enter("DocPropGetDuration", {item})) return *failed;
  return GetItem(properties, &DocPropItems::durations, item, duration);
}
int DocPropSetDuration(HDOCPROP properties, int item, const DocPropDuration& duration) {
  return SetItem(properties, &DocPropItems::durations, item, duration);
}

win::StandInProbe& BwDocProbe() {
  static win::StandInProbe* probe = new win::StandInProbe;
  return *probe;
}

BwDocPropState BwDocPropStateOf(HDOCPROP properties) {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return BwDocPropState{};
  return BwDocPropState{true, properties->element, properties->mode, properties->closed};
}

int BwDocLiveCount() {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.live.size());
}

int DocPropWriteToStorage(HDOCPROP properties, IStorage* root) {
  if (auto failed = Enter("DocPropWriteToStorage", {})) return *failed;
  if (!root) return kDocPropErrBadObject;
  std::vector<uint8_t> bytes;
  // The bytes are gathered under the lock and written after it, items in ascending order. One text
  // "Hi" and no password make 20 bytes: count 4, item number 4, unit count 4, text 4, hash length
  // 4.
  const int answer = WithItems(properties, [&](DocPropItems& items) {
    PutU32(bytes, static_cast<uint32_t>(items.texts.size()));
    for (const auto& [item, text] : items.texts) {
      PutU32(bytes, static_cast<uint32_t>(item));
      PutU32(bytes, static_cast<uint32_t>(text.size()));
      for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
      }
    }
    PutU32(bytes, static_cast<uint32_t>(items.passwordHash.size()));
    bytes.insert(bytes.end(), items.passwordHash.begin(), items.passwordHash.end());
    return 0;
  });
  if (answer != 0) return answer;
  IStream* stream = nullptr;
  if (FAILED(root->CreateStream(kDocPropStreamName, kStreamCreate, 0, 0, &stream))) {
    return kDocPropErrDamaged;
  }
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  stream->Release();
  return SUCCEEDED(hr) && written == bytes.size() ? 0 : kDocPropErrDamaged;
}

int DocPropIdentify(HDOCPROP properties, const char16_t* purpose, const char16_t* application) {
  if (auto failed = Enter("DocPropIdentify", {})) return *failed;
  if (!purpose || !*purpose || !application || !*application) return kDocPropErrBadObject;
  // The callback does nothing; WithItems is used here for its test of the handle.
  return WithItems(properties, [](DocPropItems&) { return 0; });
}

int DocPropReadFromStorage(HDOCPROP properties, IStorage* root) {
  if (auto failed = Enter("DocPropReadFromStorage", {})) return *failed;
  if (!root) return kDocPropErrBadObject;
  // The stream is read into a separate set first, so a damaged one leaves the object's items as
  // they were.
  DocPropItems read;
  IStream* stream = nullptr;
  if (SUCCEEDED(root->OpenStream(kDocPropStreamName, nullptr, kStreamRead, 0, &stream))) {
    bool whole = true;
    uint32_t count = 0;
    // The first short read or excessive count turns whole false, and the remaining reads are then
    // skipped.
    whole = ReadU32(stream, &count) && count <= kMostTexts;
    for (uint32_t i = 0; whole && i < count; ++i) {
      uint32_t item = 0;
      uint32_t units = 0;
      whole = ReadU32(stream, &item) && ReadU32(stream, &units) && units <= kMostTextUnits;
      std::vector<uint8_t> raw(whole ? units * 2u : 0u);
      whole = whole && ReadBytes(stream, raw.data(), units * 2u);
      std::u16string text;
      for (uint32_t u = 0; whole && u < units; ++u) {
        text.push_back(static_cast<char16_t>(raw[2 * u] | raw[2 * u + 1] << 8));
      }
      // The cast restores negative item numbers, which were written as unsigned. If a number comes
      // twice, the later text stays.
      if (whole) read.texts[static_cast<int>(item)] = std::move(text);
    }
    uint32_t hashBytes = 0;
    // CRYPT_OUTPUT_SIZE bounds what crypt can return, so a longer hash is taken as damage. A
    // length of 0 means no password.
    whole = whole && ReadU32(stream, &hashBytes) && hashBytes <= CRYPT_OUTPUT_SIZE;
    if (whole) {
      read.passwordHash.resize(hashBytes);
      whole = ReadBytes(stream, read.passwordHash.data(), hashBytes);
    }
    stream->Release();
    if (!whole) return kDocPropErrDamaged;
  }
  // All four maps are replaced. The stream carries no dates, numbers or durations, so those the
  // object held are gone after a successful read.
  return WithItems(properties, [&](DocPropItems& items) {
    items = std::move(read);
    return 0;
  });
}
