// The captions of the document windows (the view control's "Caption"): the
// document's name (its full name while another open document has the same
// name), "<n>" for the n-th read-only copy of a file, ":k" for the k-th of
// several windows, the save-format suffix, and " *" while unsaved.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr char16_t kReferenceEditSuffix[] = u"-参照図形編集";
inline constexpr char16_t kTransparentEditPrefix[] = u"透過編集-";
inline constexpr char16_t kCompressedSuffix[] = u" - 保存形式/通常 (圧縮)";
inline constexpr char16_t kCompressedTemplateSuffix[] = u" - 保存形式/定型 (圧縮)";
inline constexpr char16_t kUnsavedMark[] = u" *";

// The caption of one window made from title: a window in reference-figure
// editing (window mode 3) keeps its caption, and title gets the editing
// suffix for the caller that sets that caption itself; a transparently
// edited document shows the partner's name; any other gets its save-format
// suffix.
void ComposeWindowCaption(IScriptObject* document, IScriptObject* window,
                          shared::CScriptString& title, uint16_t number, bool withNumber);
// The captions of every window of the document but excluded (null for
// none), numbered when there is more than one.
void UpdateWindowCaptions(IScriptObject* document, const shared::CScriptString& title,
                          IScriptObject* excluded);
// The document's read-only number and captions after its name changed;
// other open documents of the same name and another file show their full
// names.
void RefreshWindowCaptions(IScriptObject* document, bool useFullName);
// Before the window closing goes: the document's remaining windows are
// renumbered, or, when it was the document's last window, the one other
// document of the same name goes back to its plain name.
void RefreshCaptionsOnWindowClose(IScriptObject* document, IScriptObject* closingWindow);

}  // namespace core
