// What the library's own files share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"

// Typed objects and handles of the containers now live.
int VdaContainerOpenCount();
// Open file, storage and stream handles of the document files.
int VdaStorageOpenCount();
// A handle number not given out before, shared by every kind of handle.
VdaHandle VdaNewHandle();
// A copy of a live typed object's bytes when it carries tag; nullopt else.
std::optional<std::vector<uint8_t>> VdaObjectContent(VdaObject object, uint32_t tag);
// A new typed object holding bytes.
VdaObject VdaNewObjectWith(int kind, uint32_t tag, const std::vector<uint8_t>& bytes);
// The bytes one transfer may move under the test facility's limit.
int32_t VdaLimitedTransfer(int32_t bytes);
// The kind of the file at a Windows path (VdaKinds.h).
VdaResult VdaKindOfPath(const std::u16string& windowsPath, std::u16string* kind);
