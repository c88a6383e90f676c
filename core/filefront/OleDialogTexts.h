// The string-table texts of the OLE dialogs (the core's resources).
#pragma once

#include "win/WinTypes.h"

namespace core {

// The static picture classes the convert dialog does not offer an object
// shown as an icon.
inline constexpr UINT kStaticDibText = 65376;
inline constexpr UINT kStaticEnhancedMetafileText = 65377;
inline constexpr UINT kStaticMetaFileText = 65378;
// "%s から %s へ変更されます。", "選択された %s は変換されません。",
// "ﾃﾞｰﾀは、ｱｲｺﾝとして表示されます。"
inline constexpr UINT kConvertResultText = 65379;
inline constexpr UINT kActivateResultText = 65380;
inline constexpr UINT kShownAsIconText = 65381;
// The links dialog's update texts: "ロック中", "自動", "手動".
inline constexpr UINT kLockedText = 65382;
inline constexpr UINT kAutomaticText = 65383;
inline constexpr UINT kManualText = 65384;
// The file selections: "ﾘﾝｸの変更", "すべてのﾌｧｲﾙ(*.*)", "ﾌｧｲﾙ(*.%s)",
// "ｱｲｺﾝﾌｧｲﾙ(*.exe;*.dll)".
inline constexpr UINT kChangeLinkCaptionText = 65385;
inline constexpr UINT kAllFilesFilterText = 65386;
inline constexpr UINT kExtensionFilterText = 65387;
inline constexpr UINT kIconFilesFilterText = 65388;

}  // namespace core
