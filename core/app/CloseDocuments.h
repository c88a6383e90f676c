// Closing the documents when the application quits: every open document
// is asked whether it may close and unsaved ones are offered for saving,
// one at a time; the first refusal stops the walk and is kept as the quit
// refusal code (QuitRefusalCode) for the quit request to report. Also the
// hiding of the input toolbars the core opened.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// Close kinds: ask the user, save without asking, close without saving.
inline constexpr int32_t kCloseAsking = 1;
inline constexpr int32_t kCloseSaving = 2;
inline constexpr int32_t kCloseDiscarding = 3;

inline constexpr uint32_t kSaveChangesQuestion = 0x020309DE;
inline constexpr uint32_t kOutsideToolSaveQuestion = 0x020309E1;
inline constexpr uint32_t kTransparencySaveQuestion = 0x020311F6;
inline constexpr uint32_t kTransparencySaveFailed = 0x020311F5;

// The input toolbars, in the order they are hidden.
inline constexpr const char16_t* kInputToolbars[] = {
    u"寸法線", u"テンプレート図形", u"点", u"文字標準", u"直線",
    u"矩形",   u"連続直線",         u"円", u"軌跡",     u"曲線"};

// 1 allowed, 0 refused: kinds 1 and 2 ask the macro side while the macro
// execution library runs; other kinds are allowed.
int32_t MayCloseDocument(IScriptObject* document, int32_t kind);
// Passes a closing document to the macro side when it holds macro
// applications of the document (while the macro execution library runs).
void NotifyDocumentClosing(IScriptObject* document);
// 1 when the document may close, 0 refused (QuitRefusalCode set).
int32_t ConfirmCloseDocument(IScriptObject* document, int32_t kind);
// The run time's current document first, then every other one in the
// collection's order that is unsaved or has macro applications open; on a
// refusal the first document is made current again.
int32_t ConfirmCloseAllDocuments(int32_t kind);
// Hides the ten input toolbars, then the command line's toolbar.
void HideInputToolbars();

}  // namespace core
