// The operation codes of OLE items and paste frames that the host greys or
// enables, recomputed from the document's current selection and from its
// items. The document prohibits and allows them (through its view, or its
// pending table while it has none); the item rule acts on a view directly.
#pragma once

#include <cstdint>

class CDravDoc;
class CDravView;

namespace ole_operation {
inline constexpr uint32_t kCode05 = 0x2020005;
inline constexpr uint32_t kCode07 = 0x2020007;
inline constexpr uint32_t kCode0B = 0x202000B;
inline constexpr uint32_t kCode0C = 0x202000C;
inline constexpr uint32_t kCode0D = 0x202000D;
inline constexpr uint32_t kCode0E = 0x202000E;
inline constexpr uint32_t kCode0F = 0x202000F;
inline constexpr uint32_t kCode10 = 0x2020010;
inline constexpr uint32_t kCode11 = 0x2020011;
inline constexpr uint32_t kCode12 = 0x2020012;
inline constexpr uint32_t kCode14 = 0x2020014;
inline constexpr uint32_t kCode60 = 0x2020060;
}  // namespace ole_operation

// The ten frame rules, in order, over the counts of selection slot 0.
void UpdateFrameOperationStates(CDravDoc* document);
// The two link rules over the linked items of the document's container.
void UpdateLinkOperationStates(CDravDoc* document);
// The item rule on a view (its document's container); nothing for null.
void UpdateItemOperationStates(CDravView* view);
