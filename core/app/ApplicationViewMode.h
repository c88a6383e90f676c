// The application's view mode: 1 normal, 2 layout view, 3 catalog view,
// switched with its toolbar, check marks and gray-out modes; refused while
// a window is in reference-figure editing.
#pragma once

#include <cstdint>

namespace core {

inline constexpr int16_t kNormalViewMode = 1;
inline constexpr int16_t kLayoutViewMode = 2;
inline constexpr int16_t kCatalogViewMode = 3;
inline constexpr uint32_t kReferenceEditingRefusal = 0x02031189;
inline constexpr uint32_t kCatalogGrayoutMode = 0x0203002A;
inline constexpr uint32_t kCatalogResetGrayoutMode = 0x0202003C;
inline constexpr char16_t kLayoutViewToolbar[] = u"レイアウト表示";
inline constexpr char16_t kCatalogViewToolbar[] = u"カタログ表示";

// rebuild asks for the catalog view to be built again when it is the
// mode already shown; the catalog is taken down and built again the same
// way either way, so the flag only documents the caller's intent.
void SetApplicationViewMode(int16_t mode, bool rebuild);
int16_t ApplicationViewMode();

// The window handle of the document window the catalog view serves, kept
// beside the view mode by the catalog view.
void SetCatalogWindowHandle(int32_t handle);
int32_t CatalogWindowHandle();

// Set while the catalog view adds a window or is built again, so that the
// handlers of a new window's events can tell.
void SetWindowCreationFlag(bool on);
bool WindowCreationFlag();

}  // namespace core
