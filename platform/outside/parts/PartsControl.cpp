/*
 * Answers a parts file control's members by dispatch id and serves the control to COM. A put of
 * File parses the file into loaded_; the members about its parts read that copy and its error
 * code, so the put must come first. Invoke handles a few ids directly, then looks at the first
 * argument: with a 32-bit reference there, the outcome goes into that cell, otherwise the value is
 * kept as a plain setting. TransferPart depends on one such setting and on the attached page set.
 * PartsControlClass registers the factory and holds a reference to each control made.
 */
#include "outside/PartsControl.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "bwfdm/FdmStore.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "outside/PartsFile.h"
#include "standin/NamelessDispatch.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace outside {

namespace {

constexpr DISPID kFileId = 1;
constexpr DISPID kControlModeId = 14;
constexpr DISPID kAttachWorkPageSetId = 17;
constexpr DISPID kWorkPageId = 18;
constexpr DISPID kWorkPageNumbersId = 21;
constexpr DISPID kTransferPartId = 27;
constexpr DISPID kRedrawId = 29;
constexpr DISPID kRenameId = 32;
constexpr DISPID kHasMacroId = 40;
constexpr DISPID kMacroRefusedId = 44;
constexpr DISPID kMacroIsNewId = 47;
constexpr DISPID kCheckFileId = 49;
constexpr DISPID kTitleId = 53;
constexpr DISPID kPartNumberId = 56;
constexpr DISPID kMacroTextId = 58;
constexpr DISPID kFormatIndexId = 59;
constexpr DISPID kPartNameId = 71;
constexpr DISPID kEntryNameId = 73;
constexpr DISPID kEntryCountId = 74;
constexpr DISPID kEntryTextId = 75;
constexpr DISPID kConvertId = 76;
constexpr char16_t kCurrentExtension[] = u".ptm";
// ControlMode 4: TransferPart loads the part into the work page set.
constexpr LONG kLoadIntoWorkPageSet = 4;
// A figure entry of the store's entry layout: u32 length, u8 mark, three
// zero bytes, the record, zero bytes up to a multiple of 4.
constexpr size_t kEntryHead = 8;

// The part's figures as the store's page entries, unmarked.
std::vector<uint8_t> FigureEntries(const PartRecord& part) {
  std::vector<uint8_t> entries;
  for (const std::vector<uint8_t>& record : part.figures) {
    const size_t at = entries.size();
    // The size is rounded up to a multiple of 4 and the new bytes are zero. A 5-byte record takes
    // 8 + 8 = 16 bytes, the last three of them padding.
    entries.resize(at + kEntryHead + ((record.size() + 3) & ~size_t{3}), 0);
    const auto length = static_cast<uint32_t>(record.size());
    // Little-endian whatever the host: a length of 300 is stored as 2C 01 00 00. It counts the
    // record without head or padding.
    for (size_t i = 0; i < 4; ++i) entries[at + i] = static_cast<uint8_t>(length >> (8 * i));
    std::copy(record.begin(), record.end(),
              entries.begin() + static_cast<ptrdiff_t>(at + kEntryHead));
  }
  return entries;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The file at a Windows path with the error code the control gives for it.
struct LoadedFile {
  // Starts as missing, so a LoadedFile that never got a file answers with an error; Load sets 0
  // only after a full parse.
  LONG error = kPartsFileMissing;
  PartsFile file;
  std::string linuxPath;
};

LoadedFile Load(std::u16string_view windowsPath) {
  LoadedFile loaded;
  if (windowsPath.empty()) return loaded;
  std::optional<std::string> path = win::LinuxPathFromWindows(windowsPath);
  if (!path || !std::filesystem::is_regular_file(*path)) return loaded;
  loaded.linuxPath = *path;
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(*path);
  std::optional<PartsFile> file = bytes ? ReadPartsFile(*bytes) : std::nullopt;
  // A file that is there but cannot be opened or parsed counts as broken, not missing. linuxPath
  // is set by then, while file stays empty.
  if (!file) {
    loaded.error = kPartsFileBroken;
    return loaded;
  }
  loaded.error = 0;
  loaded.file = std::move(*file);
  return loaded;
}

BSTR TextOf(const std::string& multibyte) {
  const std::u16string wide = win::AnsiToWide(multibyte).value_or(u"");
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The value as a 32-bit number, or 0 when it does not convert. Part and Entry count from 1 and so
// refuse that 0.
LONG LongOf(const VARIANT& given) {
  VARIANT value;
  VariantInit(&value);
  LONG n = 0;
  if (SUCCEEDED(VariantChangeType(&value, &given, 0, VT_I4))) n = value.lVal;
  VariantClear(&value);
  return n;
}

std::u16string WideOf(const VARIANT& given) {
  VARIANT value;
  VariantInit(&value);
  std::u16string text;
  if (SUCCEEDED(VariantChangeType(&value, &given, 0, VT_BSTR))) {
    text = std::u16string(com::BstrView(value.bstrVal));
  }
  VariantClear(&value);
  return text;
}

// One control: the file it has open, the settings put on it and the page set it writes into. A put
// of File replaces file_ and loaded_ together; Rename changes loaded_ too.
class PartsControl final
    : public standin::NamelessDispatch<
          com::SimpleUnknown<IPartsControl, IID_IDispatch, IID_IPartsControl>> {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override;

  std::u16string File() override { return file_; }
  ULONG RedrawCount() override { return redraws_; }
  // The last value put for the id as a number, or -1 when none was put. TransferPart reads
  // ControlMode through it.
  LONG ShortProperty(DISPID id) override {
    auto it = kept_.find(id);
    return it == kept_.end() ? -1 : it->second;
  }

 private:
  // The call's arguments in the caller's order (the put value last).
  struct Call {
    std::vector<VARIANT*> args;
    LONG* errorCell = nullptr;  // the first argument, when a 32-bit reference
    LONG Long(size_t i) const { return i < args.size() ? LongOf(*args[i]) : 0; }
  };

  // Part numbers count from 1: with three parts, 1 to 3 give a part and 0 or 4 give null. The
  // pointer holds only until loaded_ is replaced.
  const PartRecord* Part(LONG number) const {
    if (number < 1 || static_cast<size_t>(number) > loaded_.file.parts.size()) return nullptr;
    return &loaded_.file.parts[static_cast<size_t>(number) - 1];
  }
  static const PartMacroEntry* Entry(const PartRecord& part, LONG index) {
    if (index < 1 || static_cast<size_t>(index) > part.macros.size()) return nullptr;
    return &part.macros[static_cast<size_t>(index) - 1];
  }
  static const PartMacroEntry* FirstOfKind(const PartRecord& part, LONG kind) {
    for (const PartMacroEntry& entry : part.macros) {
      if (entry.kind == kind) return &entry;
    }
    return nullptr;
  }

  // Answers the members that need a part; error is the code for the cell.
  void AnswerPartMember(DISPID id, const Call& call, VARIANT* result, LONG& error);
  LONG Rename(LONG number, const std::u16string& name);
  LONG TransferPart(LONG number);
  LONG Convert(const std::u16string& oldPath);

  std::u16string file_;
  LoadedFile loaded_;
  LONG partNumber_ = 0;
  ULONG redraws_ = 0;
  // The plain settings are kept twice: here as numbers for ShortProperty, and below as they were
  // given, for the get.
  std::map<DISPID, LONG> kept_;
  std::map<DISPID, VARIANT> keptValues_;  // each owned
  // The work page set handed over (AttachWorkPageSet) and its page.
  std::optional<FDMPAGESET> workPageSet_;
  LONG workPage_ = 0;

 public:
  ~PartsControl() override {
    // A VARIANT does not free what it holds, so the strings and object references kept here need
    // this clear.
    for (auto& [id, value] : keptValues_) VariantClear(&value);
  }
};

void SetLong(VARIANT* result, LONG n) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = n;
}
void SetBool(VARIANT* result, bool on) {
  if (!result) return;
  result->vt = VT_BOOL;
  result->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}
void SetText(VARIANT* result, const std::string& multibyte) {
  if (!result) return;
  result->vt = VT_BSTR;
  result->bstrVal = TextOf(multibyte);
}

HRESULT PartsControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO*, UINT*) {
  // Made empty first, because the Set helpers write over the result without clearing it.
  if (result) VariantInit(result);
  Call call;
  if (params) {
    // COM passes arguments last to first. A put of the part number arrives as value, cell and
    // becomes cell, value; the cell is then taken out, which leaves the value.
    for (UINT i = params->cArgs; i > 0; --i) call.args.push_back(&params->rgvarg[i - 1]);
  }
  if (!call.args.empty() && call.args[0]->vt == (VT_BYREF | VT_I4)) {
    call.errorCell = call.args[0]->plVal;
    call.args.erase(call.args.begin());
  }
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  // The puts below read args.back(), so a value must be left after the cell is removed.
  if (put && call.args.empty()) return DISP_E_PARAMNOTFOUND;

  if (id == kFileId && put) {
    file_ = WideOf(*call.args.back());
    // A failed load is not reported here: the put succeeds, and the code comes out through the
    // error cell of the members that need the file.
    loaded_ = Load(file_);
    return S_OK;
  }
  if (id == kFileId) {
    if (result) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocStringLen(file_.data(), static_cast<UINT>(file_.size()));
    }
    return S_OK;
  }
  if (id == kRedrawId) {
    ++redraws_;
    return S_OK;
  }
  if (id == kAttachWorkPageSetId) {
    // Four block handles; any zero one names no page set.
    FDMPAGESET set{};
    bool whole = call.args.size() == 4;
    for (size_t i = 0; whole && i < 4; ++i) {
      set.blocks[i] = static_cast<uint32_t>(call.Long(i));
      whole = set.blocks[i] != 0;
    }
    // A call that is not whole also drops the set attached before, and the answer is false.
    workPageSet_ = whole ? std::optional<FDMPAGESET>(set) : std::nullopt;
    SetBool(result, whole);
    return S_OK;
  }
  if (id == kWorkPageId) {
    workPage_ = call.Long(0);
    return S_OK;
  }
  if (id == kWorkPageNumbersId) return S_OK;
  if (id == kCheckFileId) {
    SetLong(result, call.args.empty() || Load(WideOf(*call.args[0])).error != 0 ? -1 : 0);
    return S_OK;
  }
  if (!call.errorCell) {
    // A plain setting: kept as put, given back by its get.
    if (put) {
      // A new slot starts zeroed, which is VT_EMPTY, so VariantCopy can clear it before copying;
      // an older value is freed the same way.
      VARIANT& slot = keptValues_[id];
      VariantCopy(&slot, call.args.back());
      kept_[id] = LongOf(*call.args.back());
    } else if (auto it = keptValues_.find(id); it != keptValues_.end() && result) {
      VariantCopy(result, &it->second);
    }
    return S_OK;
  }
  LONG error = 0;
  switch (id) {
    case kFormatIndexId: {
      const LoadedFile other = Load(call.args.empty() ? u"" : WideOf(*call.args[0]));
      error = other.error;
      if (error == 0) SetLong(result, other.file.formatIndex);
      break;
    }
    case kConvertId:
      error = Convert(call.args.empty() ? u"" : WideOf(*call.args[0]));
      if (result) {
        result->vt = VT_I2;
        result->iVal = error == 0 ? 0 : 1;
      }
      break;
    case kTitleId:
      error = loaded_.error;
      if (error == 0) SetText(result, loaded_.file.title);
      break;
    case kPartNumberId:
      error = loaded_.error;
      if (error == 0 && put) {
        const LONG number = call.Long(call.args.size() - 1);
        if (Part(number)) {
          partNumber_ = number;
        } else {
          error = kNoSuchPart;
        }
      } else if (error == 0) {
        SetLong(result, partNumber_);
      }
      break;
    case kTransferPartId:
      error = TransferPart(call.Long(0));
      break;
    case kRenameId:
      error = Rename(call.Long(0), call.args.size() > 1 ? WideOf(*call.args[1]) : u"");
      SetBool(result, error == 0);
      break;
    default:
      AnswerPartMember(id, call, result, error);
      break;
  }
  *call.errorCell = error;
  // S_OK even when error is set: for these members the cell carries the failure code.
  return S_OK;
}

void PartsControl::AnswerPartMember(DISPID id, const Call& call, VARIANT* result, LONG& error) {
  error = loaded_.error;
  if (error != 0) return;
  // The members that name the kind first.
  const bool kindFirst = id == kHasMacroId || id == kMacroTextId || id == kMacroIsNewId;
  // The argument order differs by member: the kind-first ones take kind, number; the refused one
  // takes number, kind; the entry ones take number, index, kind. An argument not given reads as 0.
  const LONG number = call.Long(kindFirst ? 1 : 0);
  const LONG kind = call.Long(kindFirst ? 0 : (id == kMacroRefusedId ? 1 : 2));
  const PartRecord* part = Part(number);
  if (!part) {
    error = kNoSuchPart;
    return;
  }
  const PartMacroEntry* entry = nullptr;
  switch (id) {
    case kPartNameId:
      if (call.args.size() > 1 && call.args[1]->vt == (VT_BYREF | VT_BSTR)) {
        // The caller's string is replaced, so the old one is freed first; SysFreeString accepts
        // null.
        SysFreeString(*call.args[1]->pbstrVal);
        *call.args[1]->pbstrVal = TextOf(part->name);
      }
      // The length in bytes of the multibyte name, which can be more than the characters of the
      // string handed out.
      SetLong(result, static_cast<LONG>(part->name.size()));
      return;
    case kEntryCountId:
      SetLong(result, static_cast<LONG>(part->macros.size()));
      return;
    case kEntryNameId:
    case kEntryTextId:
      // The index runs over the part's entries whatever their kind. An entry of another kind, or
      // none at all, gives an empty text and no error.
      entry = Entry(*part, call.Long(1));
      if (entry && entry->kind == kind) {
        SetText(result, id == kEntryNameId ? entry->name : entry->text);
      } else {
        SetText(result, "");
      }
      return;
    case kHasMacroId:
      // The paste macro is held in the part's own flags and text, not among its entries, so it is
      // looked up separately.
      SetBool(result, kind == kPasteMacroKind ? (part->pasteFlags & kPastePresent) != 0
                                              : FirstOfKind(*part, kind) != nullptr);
      return;
    case kMacroRefusedId:
      if (result) {
        result->vt = VT_I2;
        result->iVal = kind == kPasteMacroKind && (part->pasteFlags & kPasteRefused) ? 1 : 0;
      }
      return;
    case kMacroTextId:
      if (kind == kPasteMacroKind) {
        SetText(result, part->pasteFlags & kPastePresent ? part->pasteText : std::string());
      } else {
        entry = FirstOfKind(*part, kind);
        SetText(result, entry ? entry->text : std::string());
      }
      return;
    case kMacroIsNewId:
      // 0 only for the paste kind with the old-format flag; other kinds answer 1 whether or not
      // the part has such a macro.
      SetLong(result, kind == kPasteMacroKind && (part->pasteFlags & kPasteOldFormat) ? 0 : 1);
      return;
    default:
      return;
  }
}

LONG PartsControl::Rename(LONG number, const std::u16string& name) {
  if (loaded_.error != 0) return loaded_.error;
  if (!Part(number)) return kNoSuchPart;
  std::optional<std::string> multibyte = win::WideToAnsi(name);
  if (!multibyte || multibyte->size() > kPartNameLimit) return kPartsFileNotWritten;
  // The change is made on a copy, which is taken over only after the write is reported good, so a
  // refused rename leaves loaded_ as it was.
  PartsFile changed = loaded_.file;
  changed.parts[static_cast<size_t>(number) - 1].name = *multibyte;
  std::optional<std::vector<uint8_t>> bytes = WritePartsFile(changed);
  if (!bytes || !WriteBytes(loaded_.linuxPath, *bytes)) return kPartsFileNotWritten;
  loaded_.file = std::move(changed);
  return 0;
}

LONG PartsControl::TransferPart(LONG number) {
  if (loaded_.error != 0) return loaded_.error;
  const PartRecord* part = Part(number);
  if (!part) return kNoSuchPart;
  // Without a put of ControlMode this is -1, so the part is only made the current one.
  if (ShortProperty(kControlModeId) != kLoadIntoWorkPageSet) {
    partNumber_ = number;
    return 0;
  }
  if (!workPageSet_) return kWorkPageSetRefused;
  // The page set's blocks hold all of it: any store handle writes them.
  HFDM store = FdmCreateStore();
  const std::vector<uint8_t> entries = FigureEntries(*part);
  // The page is cleared before the entries go in, so that they replace its content. A failing step
  // skips the rest, and the store is still destroyed below.
  const bool put = store && FdmClearPage(store, &*workPageSet_, workPage_) &&
                   FdmAppendPageEntries(store, &*workPageSet_, workPage_, entries.data(),
                                        static_cast<uint32_t>(entries.size()),
                                        static_cast<int>(part->figures.size()));
  if (store) FdmDestroyStore(store);
  return put ? 0 : kWorkPageSetRefused;
}

LONG PartsControl::Convert(const std::u16string& oldPath) {
  const LoadedFile old = Load(oldPath);
  if (old.error != 0) return old.error;
  std::filesystem::path target(old.linuxPath);
  // The end less 1 leaves out the closing zero, which would otherwise become part of the file
  // name. A file parts.old gets parts.ptm beside it.
  target.replace_extension(std::string(kCurrentExtension, std::end(kCurrentExtension) - 1));
  std::optional<std::vector<uint8_t>> bytes = WritePartsFile(old.file);
  if (!bytes || !WriteBytes(target.string(), *bytes)) return kPartsFileNotWritten;
  return 0;
}

}  // namespace

class PartsControlClass::Factory final
    : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit Factory(std::vector<IPartsControl*>& made) : made_(made) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* control = new PartsControl;
    const HRESULT hr = control->QueryInterface(iid, object);
    if (SUCCEEDED(hr)) {
      made_.push_back(control);  // the creation's reference stays with the class
    } else {
      control->Release();
    }
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  std::vector<IPartsControl*>& made_;
};

PartsControlClass::PartsControlClass() {
  auto* factory = new Factory(made_);
  CoRegisterClassObject(kPartsControlClsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                        &cookie_);
  // COM holds its own reference while the class is registered, so the one from new is given up.
  factory->Release();
}

PartsControlClass::~PartsControlClass() {
  // Revoked before the releases, so that COM starts no new creation that would add to made_ while
  // it is walked.
  CoRevokeClassObject(cookie_);
  for (IPartsControl* control : made_) control->Release();
}

}  // namespace outside
