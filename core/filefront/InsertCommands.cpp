/*
 * Turns insert requests into by-name calls on the current document's script object and hands back
 * the call's code. The mouse overlay takes two steps: BeginPointInsert copies the request into the
 * one process-wide pending request and starts the component's point input, and InsertAtMousePoint
 * later completes a copy of it with the clicked page and position and runs it through
 * InsertDocumentWorker. These two report errors themselves, as they return nothing. The pending
 * request survives a click, so ResetPointInsert is what disarms it.
 */
#include "InsertCommands.h"

#include <memory>

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/StatusElements.h"
#include "../app/StdFunctionWait.h"
#include "../commands/DocumentCommands.h"
#include "../commands/HelpContext.h"
#include "../proxies/ScriptObjectProxy.h"
#include "SaveVariants.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr char16_t kAllPlanes[] = u"ABCDEFGHIJKLMN";
// The fifteenth letter is P, not O, so a letter must come from this table and not from adding the
// number to A.
constexpr char16_t kPlaneLetters[] = u"ABCDEFGHIJKLMNP";
// Selections reach planes 1 to 14 only; plane 15 can be an input plane but is not looked up in a
// selection.
constexpr int32_t kSelectablePlanes = 14;
constexpr int32_t kPlaneLetterCount = 15;
constexpr char16_t kDetectCodeSet[] = u"Auto";
constexpr UINT kReportButtons = 1;

using filefront::DocumentRequest;

// The armed point insert, kept from the arming to the click (and for the
// life of the process after it).
std::unique_ptr<DocumentRequest>& Pending() {
  static std::unique_ptr<DocumentRequest> pending;
  return pending;
}

// The source as the insert members take it: the object, else the path.
ScriptArg SourceArg(const DocumentRequest& request) {
  return request.source ? ScriptArg::InitObject(request.source)
                        : ScriptArg::InitWideString(request.path.c_str());
}

}  // namespace

std::u16string PlaneLetters(const shared::ScriptValue* selection) {
  // A null or missing selection means all fourteen planes, whereas a selection that is present but
  // chooses none gives an empty text.
  if (!selection || selection->IsMissing()) return kAllPlanes;
  std::u16string letters;
  for (int32_t plane = 1; plane <= kSelectablePlanes; ++plane) {
    shared::OwnedScriptValue member;
    const ScriptArg key = ScriptArg::InitLong(plane);
    const ScriptArg* keys[] = {&key};
    // A member that cannot be read counts as not chosen; the other planes are still looked at.
    if (shared::TryGetRecordMember(*selection, &member, 1, keys) != shared::kRecordRead) continue;
    // Only the value 1 chooses a plane: members 1 and 3 set to 1 give "AC".
    if (member.ToLong() == 1) letters += kPlaneLetters[plane - 1];
  }
  return letters;
}

std::u16string PlaneLetter(int32_t plane) {
  if (plane < 1 || plane > kPlaneLetterCount) return std::u16string();
  return std::u16string(1, kPlaneLetters[plane - 1]);
}

uint32_t InsertDocumentWorker(const DocumentRequest& request) {
  CBusyState busy;
  const std::u16string start = PageText(request.sourcePageKind == 1 ? kNormalPageKind
                                                                     : kBackgroundPageKind,
                                        request.sourceStartPage);
  const std::u16string end = PageText(request.sourcePageKind == 1 ? kNormalPageKind
                                                                   : kBackgroundPageKind,
                                      request.sourceEndPage);
  const std::u16string input = PageText(
      request.inputPageKind == 1 ? kNormalPageKind : kBackgroundPageKind, request.inputPage);
  const std::u16string planes = PlaneLetters(request.PlaneSelection());
  const std::u16string plane = PlaneLetter(request.inputPlane);
  // Without useInputPlane the argument is passed as missing, so a plane number left in the request
  // has no effect.
  const ScriptArg inputPlane = request.useInputPlane ? ScriptArg::InitWideString(plane.c_str())
                                                     : ScriptArg::InitMissing();
  CDocumentProxy document;
  // An insert kind other than the two below makes no call and returns this starting value.
  int code = shared::kCallDone;
  if (request.insertKind == kInsertOverlay) {
    // The arguments go by position, so their order must stay; the point is left missing unless
    // usePoint is set.
    code = TryCallWith(
        document.Object(), u"InsertDocumentOverlap",
        {SourceArg(request), ScriptArg::InitWideString(request.password.c_str()),
         request.usePoint ? ScriptArg::InitDouble(request.x) : ScriptArg::InitMissing(),
         request.usePoint ? ScriptArg::InitDouble(request.y) : ScriptArg::InitMissing(),
         ScriptArg::InitWideString(start.c_str()), ScriptArg::InitWideString(end.c_str()),
         ScriptArg::InitWideString(input.c_str()), ScriptArg::InitWideString(planes.c_str()),
         inputPlane});
  } else if (request.insertKind == kInsertPages) {
    code = TryCallWith(
        document.Object(), u"InsertDocumentPage",
        {SourceArg(request), ScriptArg::InitWideString(request.password.c_str()),
         ScriptArg::InitWideString(start.c_str()), ScriptArg::InitWideString(end.c_str()),
         ScriptArg::InitWideString(input.c_str()), ScriptArg::InitWideString(planes.c_str()),
         inputPlane});
  }
  return static_cast<uint32_t>(code);
}

uint32_t InsertText(const std::u16string& path, const std::u16string& textCodeSet) {
  CBusyState busy;
  CDocumentProxy document;
  const std::u16string codeSet = textCodeSet.empty() ? kDetectCodeSet : textCodeSet;
  return static_cast<uint32_t>(TryCallWith(
      document.Object(), u"InsertDocumentText",
      {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitWideString(codeSet.c_str())}));
}

uint32_t InsertReferenceFigures(const std::u16string& path, const std::u16string& password) {
  CBusyState busy;
  CDocumentProxy document;
  const int code = TryCallWith(
      document.Object(), u"InsertReferFig",
      {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitWideString(password.c_str())});
  return static_cast<uint32_t>(code);
}

uint32_t LoadFormatFrom(const std::u16string& path, const std::u16string& password,
                        bool printStyle, bool windowInfo, bool assistLine) {
  CBusyState busy;
  CDocumentProxy document;
  const int code = TryCallWith(
      document.Object(), u"LoadFormat",
      {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitWideString(password.c_str()),
       ScriptArg::InitBool(printStyle), ScriptArg::InitBool(windowInfo),
       ScriptArg::InitBool(assistLine)});
  return static_cast<uint32_t>(code);
}

namespace {

// Copies the members a point insert keeps; the kind, input page and point
// are the click's.
void CopyPointInsertMembers(const DocumentRequest& from, DocumentRequest& to) {
  to.path = from.path;
  to.password = from.password;
  to.sourcePageKind = from.sourcePageKind;
  to.sourceStartPage = from.sourceStartPage;
  to.sourceEndPage = from.sourceEndPage;
  // The target may still hold the selection of an earlier arming, so it is emptied first;
  // otherwise a request without a selection would inherit the old planes.
  to.PlaneSelection()->Clear();
  to.PlaneSelection()->SetEmpty();
  if (from.PlaneSelection()) to.PlaneSelection()->Copy(*from.PlaneSelection());
  // Carried along with the rest, but InsertAtMousePoint replaces both with the page shown at the
  // click.
  to.inputPageKind = from.inputPageKind;
  to.inputPage = from.inputPage;
  to.useInputPlane = from.useInputPlane;
  to.inputPlane = from.inputPlane;
  to.usePoint = from.usePoint;
}

}  // namespace

void BeginPointInsert(const DocumentRequest& request) {
  // Arming again reuses the same object, so the last request armed is the one the click carries
  // out.
  if (!Pending()) Pending() = std::make_unique<DocumentRequest>(DocumentRequest::kInsert);
  CopyPointInsertMembers(request, *Pending());

  CDocumentProxy document;
  CScriptObjectProxy setup(TryReadObject(document.Object(), u"EditSetup"));
  for (const char16_t* member : {u"PointCommand", u"PointMode"}) {
    const int code = TryPutWith(setup.Object(), member, ScriptArg::InitLong(1));
    // A failed setting is reported but does not stop the arming; the point input below still
    // starts.
    if (code != shared::kCallDone) ReportError(static_cast<uint32_t>(code), kReportButtons, nullptr);
  }
  SetCurrentHelpId(kPointInsertHelpId);
  ExecuteCommandNumberReporting(kPointInputMethod);
  ReportStdFunctionResult(kInsertWaitsForPoint);
  SuppressNextCommandRefresh();
}

void InsertAtMousePoint(double x, double y) {
  if (!Pending()) return;
  // The work is done on a copy, so the armed request keeps no trace of this click.
  DocumentRequest request(DocumentRequest::kInsert);
  CopyPointInsertMembers(*Pending(), request);
  request.insertKind = kInsertOverlay;
  const PageReference page = CurrentPanePage();
  request.inputPageKind = page.kind;
  request.inputPage = page.number;
  // The position only takes effect when the armed request had usePoint set; otherwise the worker
  // leaves both values out.
  request.x = x;
  request.y = y;
  const uint32_t error = InsertDocumentWorker(request);
  if (error != 0) {
    // The waiting standard-function call is told of the failure before the error is reported.
    EndStdFunctionWait(kInsertFailed);
    ReportError(error, kReportButtons, nullptr);
    return;
  }
  EndStdFunctionWait(kInsertSucceeded);
}

void ResetPointInsert() { Pending().reset(); }

}  // namespace core
