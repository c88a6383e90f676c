// The host's menu bars: the menu of a kind or a name is activated and
// announced to the run time's status object "DravStatus", together with
// the function-key bar and the gray-out mode of a frame without document
// windows; the activation and resizing of document windows are announced
// the same way.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// Kinds: 1 and 6 the two main menus (6 with the persisted mode flag), 5
// and 7 their figure-edit counterparts, 0 no document.
inline constexpr int32_t kNoDocumentMenu = 0;
inline constexpr int32_t kMainMenu = 1;
inline constexpr int32_t kFigureEditMenu = 5;
inline constexpr int32_t kSimpleMainMenu = 6;
inline constexpr int32_t kSimpleFigureEditMenu = 7;
inline constexpr char16_t kMainMenuName[] = u"MainMenu";
inline constexpr char16_t kFigureEditMenuName[] = u"FigEditMenu";
inline constexpr char16_t kNoDocumentMenuName[] = u"NoMDIChildMenu";
// Set while no document window exists.
inline constexpr uint32_t kNoDocumentGrayoutMode = 0x02030021;

// Kinds of InformActivate.
inline constexpr int32_t kInformWindowActivation = 2;
inline constexpr int32_t kInformWindowResize = 3;
inline constexpr int32_t kInformMenuBar = 4;

void SetMenuBarByKind(int32_t kind);
// The persisted menu-set flag (record 5056, GetPersistedModeFlag): simple
// activates the simple main menu (6) and stores 1, else the main menu (1)
// and 0.
inline constexpr uint16_t kSimpleMenusRecord = 5056;
void UseSimpleMenus(bool simple);
void SetMenuBarByName(const char16_t* name);

// "InformActivate" of "DravStatus" with three integers, or with a kind and
// a name.
void InformActivate(int32_t kind, int32_t a, int32_t b);
void InformActivate(int32_t kind, const char16_t* name);

// DRAV_ONMENUBARSDELEGATE (menu object, event name, argument count,
// argument array) -> boolean: the menu-bar event handler's answer.
void DravOnMenuBarsDelegate(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
