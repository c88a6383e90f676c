// The streams of a native document's storage "DocumentInfo": the control
// record ("ControlInfo"), the page records ("Page"), the print styles
// ("PrintStyle10", "PrintStyle"), the assist lines ("AssistLine"), the
// registered views ("ViewObjects", "ViewInfo" before generation 4), the
// slide-show settings ("Slide", the slide setup's record) and the
// animated-GIF settings ("AnimationInf"). The writers create the streams
// the part mask asks for; the readers skip the streams the file lacks and
// answer 0 for a stream that is too short, which fails the load.
//
// All records are big-endian (the record buffer); the user-unit length is
// a double in memory order. The control record's eight further names are
// the names of the eight background pages.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

class CDravDoc;
struct DocumentTransferOptions;

namespace document_info {
inline constexpr char16_t kControlInfo[] = u"ControlInfo";
inline constexpr char16_t kPage[] = u"Page";
inline constexpr char16_t kPrintStyle10[] = u"PrintStyle10";
inline constexpr char16_t kPrintStyle[] = u"PrintStyle";
inline constexpr char16_t kAssistLine[] = u"AssistLine";
inline constexpr char16_t kViewObjects[] = u"ViewObjects";
inline constexpr char16_t kViewInfo[] = u"ViewInfo";
inline constexpr char16_t kAnimationInf[] = u"AnimationInf";
inline constexpr char16_t kSlide[] = u"Slide";

inline constexpr uint32_t kControlRecordBytes = 880;
inline constexpr uint32_t kControlRecordBytesGeneration2 = 584;
inline constexpr uint32_t kControlRecordBytesGeneration1 = 564;
inline constexpr uint32_t kAssistLineBytes = 112;
inline constexpr uint32_t kViewObjectBytes = 96;
inline constexpr uint32_t kTableHeadBytes = 16;
inline constexpr uint32_t kAnimationBytesWritten = 30;
inline constexpr uint32_t kAnimationBytesRead = 24;
inline constexpr uint32_t kMostAssistLines = 32;
inline constexpr int32_t kLargestMargin = 48000;
// Asked once when assist lines of names the document has are dropped.
inline constexpr int32_t kAssistLineNameTaken = 0x2020CEB;
}  // namespace document_info

// 1 when every requested stream was written; 0 when a writer failed.
int WriteExtensionStreams(CDravDoc& document, const DocumentTransferOptions& options,
                          VdaHandle documentInfo);
// 1 when every present and requested stream was read; 0 otherwise.
int ReadExtensionStreams(CDravDoc& document, DocumentTransferOptions& options,
                         VdaHandle documentInfo, int generation);

uint32_t WriteControlInfo(CDravDoc& document, VdaHandle stream);
uint32_t ReadControlInfo(CDravDoc& document, DocumentTransferOptions& options, VdaHandle stream,
                         int generation);
uint32_t WritePageStream(CDravDoc& document, const DocumentTransferOptions& options,
                         VdaHandle stream);
uint32_t ReadPageStream(CDravDoc& document, const DocumentTransferOptions& options,
                        VdaHandle stream, int generation);
uint32_t WriteAssistLines(CDravDoc& document, VdaHandle stream);
uint32_t ReadAssistLines(CDravDoc& document, VdaHandle stream);
uint32_t WriteViewObjects(CDravDoc& document, VdaHandle stream);
uint32_t ReadViewObjects(CDravDoc& document, VdaHandle stream);
uint32_t WriteAnimationInfo(CDravDoc& document, VdaHandle stream);
uint32_t ReadAnimationInfo(CDravDoc& document, VdaHandle stream);
