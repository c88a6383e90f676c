// The picture export of an area save: the selected figures of the current
// page drawn by the conversion library ("bwtrfd") into a picture file whose
// kind follows the target's extension, written first under a temporary
// name in the user's memo folder and then copied into the save's target.
// The HTML export uses the same temporary names, copy and error mapping.
#pragma once

#include <cstdint>
#include <string>

#include "bwvda/VdaContainer.h"
#include "shared/DocumentErrorCode.h"

struct DocumentFileContext;

namespace picture_export {

// Raster pictures wider or higher than this many pixels are put to the
// user first (question 0x20210F0, buttons 1, default 5); any answer but 5
// cancels with 0x2020CE9.
inline constexpr int32_t kMostPixelsUnasked = 3100;
inline constexpr int32_t kLargePictureQuestion = 0x20210F0;
inline constexpr int32_t kLargePictureButtons = 1;
inline constexpr int32_t kGoOnAnswer = 5;
inline constexpr shared::DocumentErrorCode kErrCancelled = 0x2020CE9;
inline constexpr shared::DocumentErrorCode kErrExportFailed = 0x2020CE8;
inline constexpr shared::DocumentErrorCode kErrShortWrite = 0x2020CCD;
// The temporary names: "Img", a number from 0 and "." with the extension.
inline constexpr char16_t kTemporaryPrefix[] = u"Img";
inline constexpr size_t kMostNameUnits = 260;

// The user memo folder: the folder the maker's registry value
// "Bwlib32User" names, with "\Memo" appended, when that folder exists;
// else the temporary folder.
std::u16string MemoFolder();
// Whether a file or folder stands at the Windows path, or another user
// holds the file.
bool PathExistsOrLocked(const std::u16string& path);
// The first temporary name in the memo folder that no file has; the
// extension without its dot. 1, or 0 when no folder or name can be made.
int MakeTemporaryPictureName(std::u16string* name, const std::u16string& extension);
// Copies a stream's bytes from its position into another stream in
// blocks of 4096 bytes until a block comes out shorter; a block written
// shorter than read raises 0x2020CCD.
void CopyInBlocks(VdaHandle source, VdaHandle target);
// Copies the temporary file's bytes into the context's open target in
// blocks of 4096 bytes; a block written shorter than read raises
// 0x2020CCD.
void CopyTemporaryIntoTarget(DocumentFileContext& context, const std::u16string& temporary);
// The component error of a conversion's error code; forExport is 1 for the
// picture and HTML exports.
shared::DocumentErrorCode MapExportError(int32_t code, int forExport);
// The area save's picture writer; raises on failure.
void ExportPicture(DocumentFileContext& context);

}  // namespace picture_export
