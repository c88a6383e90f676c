/*
 * Plays a thesaurus control that a container drives through Invoke, with a tab-separated text file
 * as its dictionary, and registers the class factory that makes it. The path is put first, then
 * prepared, then opened with the number the control itself hands out. A search fills groups_, and
 * the count, id, step and entry calls all read from that until a close or another search empties
 * it. The controls of a process share one list of open dictionaries, so the same path cannot be
 * open in two of them.
 */
#include "outside/ThesaurusControl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "StandInDispatch.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/Window.h"

namespace outside {

namespace {

constexpr LONG kFailed = -1;
constexpr LONG kBadDictionary = -4;
constexpr LONG kInUse = -5;
constexpr LONG kNotOpen = -2;

using Group = std::vector<std::u16string>;
struct Headword {
  std::u16string word;
  std::vector<Group> groups;
  // A search of the headword fails with this detail.
  std::optional<LONG> failure;
};
// The mark before the detail of a failing headword's one group ("!-2").
constexpr char16_t kFailureMark = u'!';

// Empty parts are kept, so n separators give n + 1 parts: "a,,b" gives "a", "" and "b". An empty
// text gives one empty part, which is why the first field of a line can be read without a check.
std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::u16string::npos; from = at + 1) {
    parts.push_back(text.substr(from, at - from));
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The file is opened for reading, so one that is there but cannot be opened counts as missing, as
// does a path with no Linux counterpart.
bool FileExists(const std::u16string& path) {
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  return file && std::ifstream(*file).good();
}

// The headwords of the dictionary; empty when it cannot be read.
std::vector<Headword> ReadDictionary(const std::u16string& path) {
  std::vector<Headword> words;
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  if (!file) return words;
  std::ifstream in(*file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the carriage return of a CR LF line end; left in, it would become part of
    // the line's last entry.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::u16string> fields = Split(win::Utf8ToWide(line), u'\t');
    // A line without a tab, a blank one included, has no groups and is skipped.
    if (fields.size() < 2) continue;
    Headword word{fields[0], {}, std::nullopt};
    // The rest of the field must be a number to its end: "!-2" makes a headword that fails with
    // -2, while a lone "!" or "!2x" goes on below as an ordinary group.
    if (fields[1].size() > 1 && fields[1][0] == kFailureMark) {
      const std::string number = win::WideToUtf8(fields[1].substr(1));
      char* end = nullptr;
      const long detail = std::strtol(number.c_str(), &end, 10);
      if (end != number.c_str() && *end == 0) {
        word.failure = static_cast<LONG>(detail);
        words.push_back(std::move(word));
        continue;
      }
    }
    // A line with the fields "big", "large,great" and "grown" gives the headword "big" two groups,
    // the first with two entries and the second with one.
    for (size_t i = 1; i < fields.size(); ++i) word.groups.push_back(Split(fields[i], u','));
    words.push_back(std::move(word));
  }
  return words;
}

using standin::LongOf;
using standin::TextOf;

class Control final : public standin::DispatchControl {
 public:
  Control() : DispatchControl(IID_ThesaurusSearchEvents) {}

  // Puts are told apart first, then reads of the three properties; whatever is left, a read of
  // another id included, is taken as a method call. A caller may therefore set the method and
  // property-get flags together.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    const std::vector<VARIANT*> args = ArgsOf(params);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (args.empty()) return DISP_E_BADPARAMCOUNT;
      // The value of a put is the first element of rgvarg, and ArgsOf turns the order round, so it
      // is the last one here.
      return Put(id, *args.back());
    }
    if ((flags & DISPATCH_PROPERTYGET) &&
        (id == kThesaurusGoOn || id == kThesaurusPath || id == kThesaurusPartial)) {
      return Get(id, result);
    }
    // A search lets commands through, which may let go of the control:
    // it lives until the call returns.
    AddRef();
    const HRESULT answer = Call(id, args, result);
    Release();
    return answer;
  }

 private:
  // A control released without a close must still give up its path, or no later control in the
  // process could open that dictionary.
  ~Control() override { CloseDictionary(); }

  // The dictionaries the process's controls hold open (letter case
  // ignored): a second control cannot open one of them.
  static std::vector<std::u16string>& OpenDictionaries() {
    static std::vector<std::u16string> open;
    return open;
  }
  static std::u16string Folded(std::u16string path) {
    for (char16_t& c : path) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return path;
  }
  void CloseDictionary() {
    if (!open_) return;
    std::vector<std::u16string>& open = OpenDictionaries();
    // The entry is looked up by opened_ and not prepared_, because another path may have been
    // prepared since the dictionary was opened.
    const auto held = std::find(open.begin(), open.end(), Folded(opened_));
    if (held != open.end()) open.erase(held);
    open_ = false;
  }

  HRESULT Put(DISPID id, const VARIANT& value) {
    switch (id) {
      case kThesaurusGoOn:
        goOn_ = LongOf(value) != 0;
        return S_OK;
      case kThesaurusPath:
        path_ = TextOf(value);
        return S_OK;
      case kThesaurusPartial:
        // Only 1 turns partial matching on. A BOOL that is true arrives as 1 from LongOf, but a
        // long of 2 or -1 selects whole-word matching.
        partial_ = LongOf(value) == 1;
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  HRESULT Get(DISPID id, VARIANT* result) {
    if (!result) return S_OK;
    VariantInit(result);
    if (id == kThesaurusPath) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocStringLen(path_.data(), static_cast<UINT>(path_.size()));
      return S_OK;
    }
    if (id == kThesaurusGoOn) {
      result->vt = VT_BOOL;
      result->boolVal = goOn_ ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    // Invoke lets just three ids through to here, so what remains is the partial setting.
    result->vt = VT_I4;
    result->lVal = partial_ ? 1 : 0;
    return S_OK;
  }

  static void Answer(VARIANT* result, LONG value) { standin::AnswerLong(result, value); }

  // Gives 0 when the dictionary is open, -1 for a wrong argument or a missing file, -4 when the
  // companion file is missing or no headword can be read, and -5 when the path is already held.
  // Since the control's own entry goes first, it can open the same dictionary again.
  LONG Open(LONG argument) {
    // A control holds one dictionary: the one it had goes first.
    CloseDictionary();
    if (argument != kThesaurusOpenKey || !FileExists(prepared_)) return kFailed;
    std::u16string companion = prepared_;
    // The last three characters give way to the companion's ending: "words.dic" becomes
    // "words.dsd". A path shorter than three characters is replaced whole, which keeps the start
    // position from going below zero.
    companion.replace(companion.size() >= 3 ? companion.size() - 3 : 0, 3, u"dsd");
    if (!FileExists(companion)) return kBadDictionary;
    words_ = ReadDictionary(prepared_);
    if (words_.empty()) return kBadDictionary;
    std::vector<std::u16string>& open = OpenDictionaries();
    // The words are already replaced at this point, but open_ is still false, so Search refuses to
    // use them after this result.
    if (std::find(open.begin(), open.end(), Folded(prepared_)) != open.end()) return kInUse;
    opened_ = prepared_;
    open.push_back(Folded(opened_));
    open_ = true;
    return 0;
  }

  // Collects the groups of every matching headword in file order and gives their number; no match
  // is 0, not a failure. With partial matching the word may stand anywhere in the headword, and an
  // empty word matches them all. One failing headword among the matches drops the groups found
  // before it. A search that succeeds leaves detail_ as it was, so the detail has meaning only
  // after a failure.
  LONG Search(const std::u16string& word) {
    groups_.clear();
    if (!open_) {
      detail_ = kNotOpen;
      return kFailed;
    }
    for (const Headword& headword : words_) {
      const bool match =
          partial_ ? headword.word.find(word) != std::u16string::npos : headword.word == word;
      if (!match) continue;
      if (headword.failure) {
        groups_.clear();
        detail_ = *headword.failure;
        return kFailed;
      }
      groups_.insert(groups_.end(), headword.groups.begin(), headword.groups.end());
    }
    return static_cast<LONG>(groups_.size());
  }

  // A long search lets the user's pending commands through (a stop button
  // among them), as the control does between its steps.
  static void LetCommandsThrough() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
  }

  // Group ids start at 1 while groups_ starts at 0, hence the "group - 1" wherever an id is used
  // as an index.
  bool ValidGroup(LONG id) const { return id > 0 && static_cast<size_t>(id) <= groups_.size(); }

  HRESULT Call(DISPID id, const std::vector<VARIANT*>& args, VARIANT* result) {
    auto arg = [&](size_t i) { return i < args.size() ? LongOf(*args[i]) : 0; };
    switch (id) {
      case kThesaurusStep: {
        LetCommandsThrough();
        const LONG group = arg(0);
        // The id is checked after the commands have run, because a handler may close the
        // dictionary or search again and so change groups_.
        if (!ValidGroup(group)) return S_OK;
        VARIANT event[2];
        VariantInit(&event[0]);
        VariantInit(&event[1]);
        event[0].vt = VT_I4;  // the last argument first: the group's id
        event[0].lVal = group;
        event[1].vt = VT_I4;
        // A handler sees the count first and the id second: for group 3 with five entries it gets
        // (5, 3).
        event[1].lVal = static_cast<LONG>(groups_[group - 1].size());
        DISPPARAMS params{event, nullptr, 2, 0};
        events_.FireEvent(kThesaurusGroupReady, &params);
        return S_OK;
      }
      case kThesaurusPrepare:
        // Open works from this copy, so a path put later has no effect until the next prepare.
        prepared_ = path_;
        goOn_ = true;
        return S_OK;
      case kThesaurusOpenArgument:
        Answer(result, kThesaurusOpenKey);
        return S_OK;
      case kThesaurusOpen:
        Answer(result, Open(arg(0)));
        return S_OK;
      case kThesaurusClose:
        CloseDictionary();
        // With the groups gone, ids the container still holds are refused by ValidGroup instead of
        // reaching old results.
        groups_.clear();
        Answer(result, 0);
        return S_OK;
      case kThesaurusFailureDetail:
        Answer(result, detail_);
        return S_OK;
      case kThesaurusSearch:
        Answer(result, args.empty() ? kFailed : Search(TextOf(*args[0])));
        return S_OK;
      case kThesaurusBeginResults:
      case kThesaurusTakeResults:
      case kThesaurusReadResults:
        Answer(result, groups_.empty() ? kFailed : 0);
        return S_OK;
      case kThesaurusGroupCount:
        Answer(result, static_cast<LONG>(groups_.size()));
        return S_OK;
      case kThesaurusGroupId: {
        const LONG n = arg(0);
        // Turns a position from 0 into an id from 1: with two groups, 0 gives 1, 1 gives 2, and 2
        // gives 0, which is not a valid id.
        Answer(result, n >= 0 && static_cast<size_t>(n) < groups_.size() ? n + 1 : 0);
        return S_OK;
      }
      case kThesaurusEntryText:
        Answer(result, EntryText(args));
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  // Takes a group id from 1, an entry index from 0, and references to a BSTR and a short for the
  // text and its length. The types must match exactly, since the code writes through these
  // pointers; on failure neither target is touched.
  LONG EntryText(const std::vector<VARIANT*>& args) {
    if (args.size() < 4 || args[2]->vt != (VT_BYREF | VT_BSTR) || !args[2]->pbstrVal ||
        args[3]->vt != (VT_BYREF | VT_I2) || !args[3]->piVal) {
      return kFailed;
    }
    const LONG group = LongOf(*args[0]);
    const LONG index = LongOf(*args[1]);
    if (!ValidGroup(group) || index < 0 ||
        static_cast<size_t>(index) >= groups_[group - 1].size()) {
      return kFailed;
    }
    const std::u16string& text = groups_[group - 1][static_cast<size_t>(index)];
    // The caller's old string is replaced, so it is freed first; the target must hold a valid BSTR
    // or null.
    SysFreeString(*args[2]->pbstrVal);
    *args[2]->pbstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // The length goes out as a 16-bit count: a longer entry is given as far
    // as that count reaches rather than wrapping below zero.
    *args[3]->piVal = static_cast<SHORT>(std::min<size_t>(text.size(), SHRT_MAX));
    return 0;
  }

  bool goOn_ = true;
  bool partial_ = false;
  bool open_ = false;
  std::u16string opened_;
  LONG detail_ = 0;
  std::u16string path_;
  std::u16string prepared_;
  std::vector<Headword> words_;
  std::vector<Group> groups_;
};

}  // namespace

class ThesaurusControlClass::Factory final
    : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit Factory(size_t& made) : made_(made) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* control = new Control;
    const HRESULT hr = control->QueryInterface(iid, object);
    // Gives up the creator's reference: after a successful query the caller holds the control,
    // after a failed one this destroys it.
    control->Release();
    if (SUCCEEDED(hr)) ++made_;
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  size_t& made_;
};

ThesaurusControlClass::ThesaurusControlClass() {
  auto* factory = new Factory(made_);
  CoRegisterClassObject(CLSID_ThesaurusSearchControl, factory, CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie_);
  // The registration keeps its own reference to the factory, so this leaves it as the owner.
  factory->Release();
}

// The factory counts into made_ by reference, so it has to be withdrawn before this object is
// gone.
ThesaurusControlClass::~ThesaurusControlClass() { CoRevokeClassObject(cookie_); }

}  // namespace outside
