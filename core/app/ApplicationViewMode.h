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

// invertCatalogChoice inverts the catalog flag when the catalog view is
// left.
void SetApplicationViewMode(int16_t mode, bool invertCatalogChoice);
int16_t ApplicationViewMode();

// The catalog view's window, kept beside the view mode by the catalog
// view.
void SetCatalogWindowHandle(int32_t handle);
int32_t CatalogWindowHandle();

}  // namespace core
