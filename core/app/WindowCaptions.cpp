/*
 * Builds the captions of document windows from members read through guarded calls, where a member
 * that cannot be read gives a default. The two Refresh functions first store the document's
 * read-only number, then look through the other open documents to choose between the name and the
 * full name. UpdateWindowCaptions adds the read-only number and the window index, and
 * ComposeWindowCaption adds the suffixes and writes the result. The number has to be stored first,
 * because UpdateWindowCaptions reads it back from the document.
 */
#include "WindowCaptions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../proxies/ScriptObjectProxy.h"
#include "GuardedMembers.h"
#include "bwmisc32/MiscString.h"

namespace core {

namespace {

constexpr int16_t kReferenceEditWindowMode = 3;
constexpr char16_t kCompressedType[] = u"DravikV9.0Compress";
constexpr char16_t kCompressedTemplateType[] = u"DravikV9.0CompressTemplate";

bool SameAnyCase(const shared::CScriptString& a, const shared::CScriptString& b) {
  return MiscStrCmpW(a.Text(), b.Text(), MISC_CMP_FOLD_CASE_WIDTH) == 0;
}

// The outcome of the read is dropped, so callers cannot tell a failed read from a text that was
// really there.
shared::CScriptString TextOf(IScriptObject* object, const char16_t* name) {
  shared::CScriptString text;
  TryReadText(object, name, text);
  return text;
}

std::u16string ToDecimal(uint32_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// A document whose "Saved" cannot be read counts as saved and gets no mark.
bool Unsaved(IScriptObject* document) { return !TryReadBoolean(document, u"Saved").value_or(true); }

// The open documents other than document, held for the length of a walk.
class OtherOpenDocuments {
 public:
  // Documents are told apart by object pointer, so a second copy of the same file is still listed.
  // Each one kept gets a reference of its own, which the destructor gives back; copying is deleted
  // because two holders would release the same references twice.
  explicit OtherOpenDocuments(IScriptObject* document) {
    CScriptObjectProxy documents(u"Documents");
    ForEachItem(documents.Object(), [&](IScriptObject* item) {
      if (item != document) {
        item->AddRef();
        held_.push_back(item);
      }
      return true;
    });
  }
  ~OtherOpenDocuments() {
    for (IScriptObject* item : held_) item->Release();
  }
  OtherOpenDocuments(const OtherOpenDocuments&) = delete;
  OtherOpenDocuments& operator=(const OtherOpenDocuments&) = delete;

  const std::vector<IScriptObject*>& Items() const { return held_; }

 private:
  std::vector<IScriptObject*> held_;
};

// The order decides: "ReadOnly" wins over "xbwBAM", and that wins over "Editable". When none of
// them can be read, the document counts as editable.
bool IsReadOnly(IScriptObject* document) {
  CScriptObjectProxy information(TryReadObject(document, u"Information"));
  if (TryReadBoolean(information.Object(), u"ReadOnly").value_or(false)) return true;
  // An outside tool's document counts as editable.
  if (TryReadBoolean(document, u"xbwBAM").value_or(false)) return false;
  return !TryReadBoolean(information.Object(), u"Editable").value_or(true);
}

// The smallest number from 1 up that no other open document of the same
// file carries; 0 for a document that is not read-only.
void SetReadOnlyNumber(IScriptObject* document) {
  int32_t number = 0;
  if (IsReadOnly(document)) {
    const shared::CScriptString fullName = TextOf(document, u"FullName");
    std::vector<int32_t> taken;
    const OtherOpenDocuments others(document);
    for (IScriptObject* other : others.Items()) {
      if (SameAnyCase(TextOf(other, u"FullName"), fullName)) {
        taken.push_back(TryReadLong(other, u"xbwReadOnlyNo").value_or(0));
      }
    }
    // With 1 and 3 taken the result is 2. Editable copies of the file add a 0 to the list, which
    // blocks nothing because the search starts at 1.
    number = 1;
    while (std::find(taken.begin(), taken.end(), number) != taken.end()) ++number;
  }
  // Written for an editable document too, so a number from an earlier read-only state is reset to
  // 0.
  TryPutLong(document, u"xbwReadOnlyNo", number);
}

// The other open documents of the same name and another file.
std::vector<IScriptObject*> NameClashes(const OtherOpenDocuments& others,
                                        const shared::CScriptString& name,
                                        const shared::CScriptString& fullName) {
  // The pointers are borrowed from others without a reference of their own, so the result must not
  // outlive it.
  std::vector<IScriptObject*> clashes;
  for (IScriptObject* other : others.Items()) {
    if (SameAnyCase(TextOf(other, u"Name"), name) &&
        TextOf(other, u"FullName").View() != fullName.View()) {
      clashes.push_back(other);
    }
  }
  return clashes;
}

}  // namespace

void ComposeWindowCaption(IScriptObject* document, IScriptObject* window,
                          shared::CScriptString& title, uint16_t number, bool withNumber) {
  const shared::CScriptString type = TextOf(document, u"Type");
  std::u16string caption(title.View());
  if (TryReadLong(window, u"WindowMode").value_or(0) == kReferenceEditWindowMode) {
    // The caller sets the caption of a window in reference-figure editing.
    caption += kReferenceEditSuffix;
    title.SetText(caption.c_str());
    return;
  }
  // The partner's name replaces the whole title, and with it the read-only number and window index
  // the caller had put there. That is why the index is added again here: number 2 gives the
  // prefix, the name and ":2". The other branches keep the title and only append.
  if (TryReadBoolean(document, u"xdeVizarud9Exec").value_or(false)) {
    caption = kTransparentEditPrefix;
    caption += TextOf(document, u"xdeVizarudName").View();
    if (withNumber) caption += u":" + ToDecimal(number);
  } else if (MiscStrCmpW(type.Text(), kCompressedType, MISC_CMP_FOLD_CASE_WIDTH) == 0) {
    caption += kCompressedSuffix;
  } else if (MiscStrCmpW(type.Text(), kCompressedTemplateType, MISC_CMP_FOLD_CASE_WIDTH) == 0) {
    caption += kCompressedTemplateSuffix;
  }
  if (Unsaved(document)) caption += kUnsavedMark;
  TryPutText(window, u"Caption", caption.c_str());
}

void UpdateWindowCaptions(IScriptObject* document, const shared::CScriptString& title,
                          IScriptObject* excluded) {
  const int32_t readOnlyNumber = TryReadLong(document, u"xbwReadOnlyNo").value_or(0);
  std::u16string base(title.View());
  // For read-only number 2, "Plan" becomes "Plan<2>"; the third of several windows then shows
  // "Plan<2>:3", followed by the mark while unsaved.
  if (readOnlyNumber != 0) base += u"<" + ToDecimal(static_cast<uint32_t>(readOnlyNumber)) + u">";
  CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
  if (TryReadLong(windows.Object(), u"Count").value_or(0) == 1) {
    CScriptObjectProxy window(TryCollectionItem(windows.Object(), 1));
    shared::CScriptString caption(base.c_str());
    ComposeWindowCaption(document, window.Object(), caption, 1, false);
    return;
  }
  uint16_t k = 1;
  ForEachItem(windows.Object(), [&](IScriptObject* window) {
    // The excluded window uses up no number: when the second of three is excluded, the other two
    // become ":1" and ":2".
    if (window == excluded) return true;
    shared::CScriptString caption((base + u":" + ToDecimal(k)).c_str());
    ComposeWindowCaption(document, window, caption, k, true);
    ++k;
    return true;
  });
}

void RefreshWindowCaptions(IScriptObject* document, bool useFullName) {
  const shared::CScriptString name = TextOf(document, u"Name");
  const shared::CScriptString fullName = TextOf(document, u"FullName");
  SetReadOnlyNumber(document);
  bool clash = false;
  {
    const OtherOpenDocuments others(document);
    for (IScriptObject* other : NameClashes(others, name, fullName)) {
      // The other document gets its full name but keeps its own read-only number, which is read
      // from it and not worked out again.
      UpdateWindowCaptions(other, TextOf(other, u"FullName"), nullptr);
      clash = true;
    }
  }
  UpdateWindowCaptions(document, clash || useFullName ? fullName : name, nullptr);
}

void RefreshCaptionsOnWindowClose(IScriptObject* document, IScriptObject* closingWindow) {
  const shared::CScriptString name = TextOf(document, u"Name");
  const shared::CScriptString fullName = TextOf(document, u"FullName");
  SetReadOnlyNumber(document);
  const OtherOpenDocuments others(document);
  const std::vector<IScriptObject*> clashes = NameClashes(others, name, fullName);
  // The closing window is still counted at this point, so a count of 1 means that the document
  // goes with it.
  const bool lastWindow = TryReadLong(document, u"xbwWindowCount").value_or(0) == 1;
  // With exactly one clash, nothing else shares that document's name once this one is gone, so its
  // plain name is enough. With two or more, the others may still clash among themselves and are
  // left as they are.
  if (lastWindow && clashes.size() == 1) {
    UpdateWindowCaptions(clashes.front(), TextOf(clashes.front(), u"Name"), nullptr);
    return;
  }
  // Wider than the clashes: another open copy of the same file counts here as well, so the
  // remaining windows then show the full name.
  const bool sameNameOpen =
      std::any_of(others.Items().begin(), others.Items().end(),
                  [&](IScriptObject* other) { return SameAnyCase(TextOf(other, u"Name"), name); });
  UpdateWindowCaptions(document, sameNameOpen ? fullName : name, closingWindow);
}

}  // namespace core
