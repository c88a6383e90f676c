/*
 * Holds a document's macros in a script engine's site and moves them between that engine and the
 * document's storages. A load builds the site from the engine's own storage or, when only an older
 * macro block is found, converts the block's records into engine macros. The raw block stays in
 * keptBlock_ either way, and both save paths write it back from there. Storage failures are
 * returned as document error codes, while remarks for the user go through Inquire. Engine changes
 * made by loading are marked as saved, so that a load does not leave the macros dirty.
 */
#include "files/DravDocMacrosSite.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwvda/VdaStorage.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Storage.h"
#include "com/Variant.h"
#include "files/StorageErrors.h"
#include "shared/ByteOrder.h"
#include "shell/MacrosSite.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace {

// Compound storages let a child element be opened only with exclusive sharing, so each of these
// modes carries that flag.
constexpr DWORD kOpenForReading = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenForWriting = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// The largest older macro block kept: its directory counts 16-bit entries
// of 32-bit lengths, but a stream past this size is no macro block.
constexpr ULONG kLargestOlderBlock = 64u << 20;
constexpr shared::DocumentErrorCode kErrShortWrite = 0x2020CE0;
constexpr char16_t kConverterLibrary[] = u"D11SMFC.DLL";
constexpr WORD kConverterEntry = 10;
using ConvertTextFn = HGLOBAL (*)(LPCSTR);
// Windows code page 932 is Japanese Shift-JIS. It is fixed here so that the result does not depend
// on the system's own code page.
constexpr UINT kMacroTextCodePage = 932;
// A macro record starts with 32 bytes of name and 32 bytes of comment. The 16-bit number at 64
// names the directory entry of the script text, and the byte at 68 holds flags.
constexpr size_t kMacroNameBytes = 32;
constexpr size_t kMacroCommentAt = 32;
constexpr size_t kMacroScriptEntryAt = 64;
constexpr size_t kMacroFlagsAt = 68;
// Of an entry's ten bytes, the 32-bit offset at 2 and the 32-bit length at 6 are used.
constexpr size_t kDirectoryEntryBytes = 10;
// Directory entry 0 is the list of macro records; the script texts lie in the entries those
// records name.
constexpr uint16_t kMacroListEntry = 0;
// The older figure format's stream of the block: "BWSG_0002001D00011".
constexpr uint16_t kOlderStreamA = 2;
constexpr uint16_t kOlderStreamB = 29;
constexpr uint16_t kOlderStreamC = 1;
constexpr uint8_t kOlderStreamD = 1;

// The bytes of directory entry n of an older block; empty when the block
// has no such entry or it lies outside the block.
std::string_view OlderEntry(const std::vector<uint8_t>& block, uint32_t n) {
  if (block.size() < 2) return {};
  const uint32_t count = shared::ReadU16LE(block.data());
  // Offsets count from the end of the directory. With 3 entries the data starts at 2 + 30 = 32, so
  // offset 5 and length 7 mean the bytes 37 to 43.
  const uint64_t dataAt = 2 + uint64_t{kDirectoryEntryBytes} * count;
  if (n >= count || dataAt > block.size()) return {};
  const uint8_t* entry = block.data() + 2 + kDirectoryEntryBytes * n;
  const uint64_t at = dataAt + shared::ReadU32LE(entry + 2);
  const uint64_t length = shared::ReadU32LE(entry + 6);
  // Both sums are 64-bit, so two large 32-bit values from the file cannot wrap round and pass this
  // test.
  if (at + length > block.size()) return {};
  return {reinterpret_cast<const char*>(block.data() + at), static_cast<size_t>(length)};
}

// Multibyte text (ending at its first NUL) as UTF-16.
std::u16string FromMultibyte(std::string_view text) {
  // Without a NUL, find answers npos and the minimum keeps the whole text.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  if (text.empty()) return {};
  // In this code page a character takes one or two bytes and becomes one UTF-16 unit, so one unit
  // per byte is always enough room. The surplus is cut off below, and a failed conversion, which
  // answers 0, leaves an empty text.
  std::u16string out(text.size(), u'\0');
  const int units =
      MultiByteToWideChar(kMacroTextCodePage, 0, text.data(), static_cast<int>(text.size()),
                          out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(std::max(units, 0)));
  return out;
}

LONG MemberId(IDispatch* object, const char16_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  LONG id = DISPID_UNKNOWN;
  return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id)) ? id : DISPID_UNKNOWN;
}

HRESULT PutText(IDispatch* object, const char16_t* name, std::u16string_view text) {
  const LONG id = MemberId(object, name);
  if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = com::AllocBstr(text);
  // Automation requires the value of a property put to be passed as a named argument with this
  // identifier.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  const HRESULT hr =
      object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
  // The caller of Invoke keeps its arguments, so the string is freed here whether the call worked
  // or not.
  VariantClear(&value);
  return hr;
}

// An interface released when it goes.
template <class T>
struct Held {
  T* p = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  // The pointer is overwritten without a release, so the holder must be empty when this is passed
  // to a call.
  T** Out() { return &p; }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
};

}  // namespace

CDravDocMacrosSite::CDravDocMacrosSite(CDravDoc* document, bool createSite) : document_(document) {
  if (createSite) CreateSite(nullptr);
}

CDravDocMacrosSite::~CDravDocMacrosSite() { ReleaseSite(); }

void CDravDocMacrosSite::CreateSite(IStorage* source) {
  // The new site is made before the old one is released: if the constructor throws, the present
  // site stays in use.
  CMacrosSite* site =
      source ? new CMacrosSite(source, FALSE, kEngineKind) : new CMacrosSite(kEngineKind);
  ReleaseSite();
  site_ = site;
  if (IScriptObject* parent = SprObjectOfName(kParentObjectName)) {
    site_->SetParent(parent);
    // The lookup's reference is given back once the site has been told its parent.
    parent->Release();
  }
}

void CDravDocMacrosSite::ForgetParent() {
  if (site_) site_->SetParent(nullptr);
}

void CDravDocMacrosSite::ReleaseSite() {
  if (site_) site_->InternalRelease();
  site_ = nullptr;
}

bool CDravDocMacrosSite::IsDirty() const {
  // Without a site, or when its engine offers no persistence, the macros count as unchanged.
  IPersistStorage* persist = site_ ? site_->GetEnginePersistence() : nullptr;
  return persist && persist->IsDirty() == S_OK;
}

void CDravDocMacrosSite::MarkSavedIfDirty() {
  // IsDirty answers true only when there is a site, so site_ needs no test of its own.
  if (IsDirty()) site_->SetSaved();
}

shared::DocumentErrorCode CDravDocMacrosSite::SaveToStorage(IStorage* root) {
  Held<IStorage> macroStorage;
  HRESULT hr = root->CreateStorage(kMacroStorage, kCreate, 0, 0, macroStorage.Out());
  if (FAILED(hr)) return MapStorageError(hr);
  // The engine's elements of older versions are replaced by "Macros".
  macroStorage.p->DestroyElement(kObsoleteStorage);
  Held<IStorage> engineStorage;
  hr = macroStorage.p->CreateStorage(kEngineStorage, kCreate, 0, 0, engineStorage.Out());
  if (FAILED(hr)) return MapStorageError(hr);
  shared::DocumentErrorCode failure = 0;
  try {
    // Without a site hr is still a success, and the engine's storage is written empty.
    if (site_) hr = site_->Save(engineStorage.p);
    if (SUCCEEDED(hr)) hr = engineStorage.p->Commit(STGC_DEFAULT);
    if (FAILED(hr)) failure = MapStorageError(hr);
  } catch (COleException* e) {
    failure = MapStorageError(e->m_sc);
    e->Delete();
  } catch (CException* e) {
    failure = kErrSaveFailed;
    e->Delete();
  }
  // The engine's storage is closed before its parent is committed or, after a failure, asked to
  // destroy it.
  engineStorage.Reset();
  if (!failure) failure = SaveKeptBlock(macroStorage.p);
  if (!failure) {
    hr = macroStorage.p->Commit(STGC_DEFAULT);
    if (SUCCEEDED(hr)) return 0;
    failure = MapStorageError(hr);
  }
  // What this save wrote goes again: a file holds whole macros or none.
  macroStorage.p->DestroyElement(kEngineStorage);
  macroStorage.p->DestroyElement(kOlderBlockStorage);
  return failure;
}

shared::DocumentErrorCode CDravDocMacrosSite::SaveKeptBlock(IStorage* macroStorage) {
  // With no block to keep, an element of that name is removed, so that the next load does not
  // bring an old block back.
  if (keptBlock_.empty()) {
    macroStorage->DestroyElement(kOlderBlockStorage);
    return 0;
  }
  Held<IStorage> blockStorage;
  HRESULT hr = macroStorage->CreateStorage(kOlderBlockStorage, kCreate, 0, 0, blockStorage.Out());
  if (FAILED(hr)) return MapStorageError(hr);
  Held<IStream> stream;
  hr = VdaCreateStreamOnStorage(blockStorage.p, kOlderBlockStream, kCreate, 0, 0, kVdaElementStream,
                                stream.Out());
  if (FAILED(hr)) return MapStorageError(hr);
  // A kept block cut short would be lost without a word.
  if (const shared::DocumentErrorCode code = WriteKeptBlock(stream.p)) return code;
  // The stream is committed before the storage that holds it, and SaveToStorage commits the outer
  // storage last.
  hr = stream.p->Commit(STGC_DEFAULT);
  if (SUCCEEDED(hr)) hr = blockStorage.p->Commit(STGC_DEFAULT);
  return FAILED(hr) ? MapStorageError(hr) : 0;
}

// Two outcomes are told apart for the loader. A block storage that does not open gives true with a
// null stream, meaning there is no block; one that opens but does not yield its stream gives
// false.
bool CDravDocMacrosSite::OpenOlderBlockStream(IStorage* parent, IStream** stream) {
  *stream = nullptr;
  Held<IStorage> blockStorage;
  if (FAILED(parent->OpenStorage(kOlderBlockStorage, nullptr, kOpenForReading, nullptr, 0,
                                 blockStorage.Out()))) {
    return true;
  }
  IStream* opened = nullptr;
  if (FAILED(blockStorage.p->OpenStream(kOlderBlockStream, nullptr, kOpenForReading, 0, &opened))) {
    return false;
  }
  *stream = opened;
  return true;
}

int32_t CDravDocMacrosSite::Inquire(shared::DocumentErrorCode message) const {
  // With no callback set nobody can be asked, and the caller gets kAnswerNone.
  return inquiry_ ? inquiry_(message) : kAnswerNone;
}

shared::DocumentErrorCode CDravDocMacrosSite::LoadFromStorage(IStorage* root) {
  // A block kept from an earlier load must not be saved into the document loaded now.
  keptBlock_.clear();
  Held<IStorage> macroStorage;
  // A document whose macro storage does not open counts as one without macros: it gets a fresh,
  // empty site and the load succeeds.
  if (FAILED(root->OpenStorage(kMacroStorage, nullptr, kOpenForReading, nullptr, 0,
                               macroStorage.Out()))) {
    CreateSite(nullptr);
    MarkSavedIfDirty();
    return 0;
  }
  // The saver keeps the block inside "DocumentMacro"; older files keep it
  // under the root. A "V6Data" without its stream cannot be read: the load
  // fails rather than go on without the block.
  Held<IStream> block;
  // The root is searched only when the macro storage opened cleanly but held no block, so a block
  // inside the macro storage wins.
  if (!OpenOlderBlockStream(macroStorage.p, &block.p) ||
      (!block.p && !OpenOlderBlockStream(root, &block.p))) {
    MarkSavedIfDirty();
    return kErrCannotRead;
  }
  Held<IStorage> engineStorage;
  if (FAILED(macroStorage.p->OpenStorage(kEngineStorage, nullptr, kOpenForReading, nullptr, 0,
                                         engineStorage.Out()))) {
    // Only the older block: its macros become the engine's.
    if (block.p) {
      if (!site_) CreateSite(nullptr);
      int convert = 1;
      // The last argument 0 converts without asking. For an empty block convert comes back as 0,
      // and no note is shown.
      const shared::DocumentErrorCode result = ConvertOlderBlock(block.p, &convert, 0);
      if (result == 0 && convert == 1) {
        Inquire(kNoteConverted);
      } else if (result == kNoteConversionFailed || result == kNoteRecordsSkipped) {
        Inquire(result);
      }
    }
  } else {
    try {
      CreateSite(engineStorage.p);
    } catch (CException* e) {
      e->Delete();
      keptBlock_.clear();
      MarkSavedIfDirty();
      return kErrCannotRead;
    }
    if (block.p) {
      // The engine's storage already supplied the macros, so the block is only read into
      // keptBlock_ for the next save. Converting it as well would add macros beside those just
      // loaded.
      int convert = 0;
      ConvertOlderBlock(block.p, &convert, 0);
    }
  }
  if (!site_) CreateSite(nullptr);
  MarkSavedIfDirty();
  return 0;
}

void CDravDocMacrosSite::GetMacros(shared::ArgFrame* frame, shared::ScriptValue* result) {
  if (!site_) {
    try {
      site_ = new CMacrosSite(kEngineKind);
    } catch (CException* e) {
      e->Delete();
    }
  }
  IScriptObject* engine = site_ ? site_->GetEngine() : nullptr;
  // Without an argument the caller gets the engine object itself, with a reference added for the
  // result. With one, the same arguments go on to the engine's default member.
  if (frame->PeekArg(0).IsMissing() || !engine) {
    if (engine) engine->AddRef();
    result->InitObject(engine, shared::kInitObjectOwner);
    return;
  }
  SprCallObject(engine, frame, kSprDefaultMember, kSprInvokeMethod, result);
}

// Answers 0 without an engine and -1 when the engine cannot tell its count; SaveOlderFormat treats
// the two differently.
int CDravDocMacrosSite::GetCount() const {
  IScriptObject* engine = site_ ? site_->GetEngine() : nullptr;
  if (!engine) return 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Count")};
  LONG id = DISPID_UNKNOWN;
  if (FAILED(engine->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return -1;
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT hr = E_FAIL;
  try {
    hr = engine->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  } catch (CException* e) {
    // The failure is reported by the -1 alone, so the macro run time's error state is cleared and
    // does not linger after this call.
    e->Delete();
    SprClearErrorState();
    return -1;
  } catch (const CSprException&) {
    // The engine's own failure, raised through the macro run time.
    SprClearErrorState();
    return -1;
  }
  VARIANT count;
  VariantInit(&count);
  // The engine may answer in another numeric type, so the value is brought to a 32-bit integer
  // before lVal is read.
  if (FAILED(hr) || FAILED(VariantChangeType(&count, &result, 0, VT_I4))) {
    VariantClear(&result);
    return -1;
  }
  VariantClear(&result);
  return count.lVal;
}

// Adds one macro through the engine's own "Add", then sets its script and comments on the object
// that call returns. Each failure is thrown as an OLE exception, which ConvertRecords catches
// record by record.
void CDravDocMacrosSite::AddMacro(std::u16string_view name, std::u16string_view comments,
                                  std::u16string_view script) {
  if (!site_) CreateSite(nullptr);
  IScriptObject* engine = site_->GetEngine();
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Add")};
  LONG id = DISPID_UNKNOWN;
  if (!engine || FAILED(engine->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) {
    AfxThrowOleException(DISP_E_UNKNOWNNAME);
  }
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = com::AllocBstr(name);
  DISPPARAMS params{&argument, nullptr, 1, 0};
  VARIANT added;
  VariantInit(&added);
  HRESULT hr = engine->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &added, nullptr, nullptr);
  VariantClear(&argument);
  // A success without an object is made a failure here, because the two puts below call through
  // the returned pointer.
  if (SUCCEEDED(hr) && (added.vt != VT_DISPATCH || !added.pdispVal)) hr = E_UNEXPECTED;
  if (SUCCEEDED(hr)) hr = PutText(added.pdispVal, u"Script", script);
  if (SUCCEEDED(hr)) hr = PutText(added.pdispVal, u"Comments", comments);
  VariantClear(&added);
  if (FAILED(hr)) AfxThrowOleException(hr);
}

// Turns the records of keptBlock_ into engine macros, so the block has to be in place first. False
// means that the converter was not found or that at least one record failed; the other records may
// still have been added.
bool CDravDocMacrosSite::ConvertRecords(bool* skipped) {
  HMODULE library = LoadLibraryW(kConverterLibrary);
  // The converter's function is looked up by its ordinal, 10, and not by a name.
  const auto convert = library ? reinterpret_cast<ConvertTextFn>(
                                     GetProcAddress(library, MAKEINTRESOURCEA(kConverterEntry)))
                               : nullptr;
  if (!convert) {
    if (library) FreeLibrary(library);
    return false;
  }
  const std::string list(OlderEntry(keptBlock_, kMacroListEntry));
  bool failed = false;
  // Only whole records are read; a shorter rest at the end of the list is ignored, and an empty
  // list gives no rounds.
  for (size_t at = 0; at + kOlderRecordBytes <= list.size(); at += kOlderRecordBytes) {
    const std::string_view record(list.data() + at, kOlderRecordBytes);
    // A record with this flag is passed over and reported through skipped, which is not counted as
    // a failure.
    if (static_cast<uint8_t>(record[kMacroFlagsAt]) & kRecordNotConvertible) {
      *skipped = true;
      continue;
    }
    const uint16_t textEntry =
        shared::ReadU16LE(reinterpret_cast<const uint8_t*>(record.data()) + kMacroScriptEntryAt);
    // The script text is not ended in the block; the converter wants it
    // ended.
    const std::string script(OlderEntry(keptBlock_, textEntry));
    HGLOBAL converted = convert(script.c_str());
    if (!converted) {
      failed = true;
      continue;
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(converted));
    // The search for the NUL stops at the size of the memory block, so text that is not ended
    // cannot be read past its end.
    const std::string text = bytes ? std::string(bytes, strnlen(bytes, GlobalSize(converted))) : "";
    GlobalUnlock(converted);
    // The converter hands its memory over, and it is freed here once the text has been copied.
    GlobalFree(converted);
    try {
      AddMacro(FromMultibyte(record.substr(0, kMacroNameBytes)),
               FromMultibyte(record.substr(kMacroCommentAt, kMacroNameBytes)), FromMultibyte(text));
    } catch (CException* e) {
      e->Delete();
      SprClearErrorState();
      failed = true;
    }
  }
  FreeLibrary(library);
  // Adding the macros changes the engine; marking it saved keeps the conversion from counting as a
  // change to the document.
  if (site_) site_->SetSaved();
  return !failed;
}

// Reads the whole block into keptBlock_ and converts it when convert says so. With ask set, the
// user's answer replaces the value passed in; on return convert tells whether conversion was
// chosen.
shared::DocumentErrorCode CDravDocMacrosSite::ConvertOlderBlock(IStream* stream, int* convert,
                                                                int ask) {
  STATSTG stat{};
  HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return MapStorageError(hr);
  // A block of this size or less holds no macros, so there is neither a question nor a conversion.
  if (stat.cbSize.QuadPart <= kEmptyOlderBlockBytes) {
    *convert = 0;
    return 0;
  }
  LARGE_INTEGER start{};
  hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return MapStorageError(hr);
  keptBlock_.clear();
  if (stat.cbSize.QuadPart > kLargestOlderBlock) return 0;
  std::vector<uint8_t> block(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  if (FAILED(stream->Read(block.data(), static_cast<ULONG>(block.size()), &read)) ||
      read != block.size()) {
    return 0;
  }
  // The block is taken over only after every byte has been read, so a partly read one is never
  // saved back.
  keptBlock_ = std::move(block);
  if (ask) *convert = Inquire(kAskConvert) == kAnswerConvert ? 1 : 0;
  shared::DocumentErrorCode result = 0;
  if (*convert) {
    bool skipped = false;
    const bool converted = ConvertRecords(&skipped);
    // Skipped records take precedence: when some were skipped and others failed, only the skipped
    // note is returned.
    if (skipped) {
      result = kNoteRecordsSkipped;
    } else if (!converted) {
      result = kNoteConversionFailed;
    }
  }
  MarkSavedIfDirty();
  return result;
}

std::u16string CDravDocMacrosSite::MakeOlderStreamName(uint16_t a, uint16_t b, uint16_t c,
                                                       uint8_t d) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string name = u"BWSG_";
  for (uint16_t value : {a, b, c}) {
    // Each number gives four hexadecimal digits, highest first: 29 is 0x001D and becomes "001D".
    // The last part adds one digit from its low four bits.
    for (int shift = 12; shift >= 0; shift -= 4) name += kDigits[(value >> shift) & 0xF];
  }
  name += kDigits[d & 0xF];
  return name;
}

shared::DocumentErrorCode CDravDocMacrosSite::WriteKeptBlock(IStream* stream) {
  if (keptBlock_.empty()) return 0;
  LARGE_INTEGER start{};
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return 0;
  ULONG written = 0;
  const HRESULT hr =
      stream->Write(keptBlock_.data(), static_cast<ULONG>(keptBlock_.size()), &written);
  // A stream may report success and still take fewer bytes, so the count is compared too.
  return FAILED(hr) || written != keptBlock_.size() ? kErrShortWrite : 0;
}

shared::DocumentErrorCode CDravDocMacrosSite::LoadOlderFormat(IStorage* root) {
  if (!site_) CreateSite(nullptr);
  keptBlock_.clear();
  const std::u16string name =
      MakeOlderStreamName(kOlderStreamA, kOlderStreamB, kOlderStreamC, kOlderStreamD);
  Held<IStream> stream;
  // A file without this stream has no macros in the older format, and the load goes on.
  if (FAILED(root->OpenStream(name.c_str(), nullptr, kOpenForReading, 0, stream.Out()))) return 0;
  int convert = 1;
  // Unlike LoadFromStorage this asks the user first. The block is kept even when the answer is no,
  // so a later save can still write it.
  const shared::DocumentErrorCode result = ConvertOlderBlock(stream.p, &convert, 1);
  if (result == 0) {
    if (convert == 1) Inquire(kNoteConverted);
    return 0;
  }
  // These two results are only notes for the user and do not fail the load; the storage errors
  // below do.
  if (result == kNoteRecordsSkipped || result == kNoteConversionFailed) {
    Inquire(result);
    return 0;
  }
  return result;
}

// The older format takes only the kept block, since engine macros are not converted back. The user
// is told when macros of the engine are left out of the file.
shared::DocumentErrorCode CDravDocMacrosSite::SaveOlderFormat(IStorage* root) {
  const int count = GetCount();
  if (keptBlock_.empty()) {
    // This also covers -1: a count that cannot be read is treated as macros that would be lost.
    if (count != 0) {
      Inquire(kNoteMacrosNotSaved);
      return 0;
    }
    MarkSavedIfDirty();
    // An engine that keeps itself has nothing for the older format; one
    // that cannot leaves an empty block there.
    if (site_ && site_->GetEnginePersistence()) return 0;
  } else if (count > 0) {
    Inquire(kNoteOnlyOlderBlockSaved);
  } else if (count < 0) {
    return kErrSaveFailed;
  }
  const std::u16string name =
      MakeOlderStreamName(kOlderStreamA, kOlderStreamB, kOlderStreamC, kOlderStreamD);
  Held<IStream> stream;
  const HRESULT hr =
      VdaCreateStreamOnStorage(root, name.c_str(), kCreate, 0, 0, kVdaElementStream, stream.Out());
  if (FAILED(hr)) {
    // Whatever the failed call left under this name is removed before the error is returned.
    root->DestroyElement(name.c_str());
    return MapStorageError(hr);
  }
  WriteKeptBlock(stream.p);
  stream.p->Commit(STGC_DEFAULT);
  return 0;
}
