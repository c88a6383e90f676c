/*
 * Decides whether a start or a user's request shows the introduction dialog, and turns the outcome
 * into one of three answers for the caller. Suppression is tested first and holds for both kinds
 * of request, while the setting for showing at start matters only to a startup request. The dialog
 * gets the sibling program's path before it runs, and its result then chooses between the hint,
 * the sign-up page and going on.
 */
#include <string>

#include "../app/ApplicationRecords.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/StartContext.h"
#include "../dialogs/InternetDiskDialogs.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "StartupCommands.h"
#include "WebLinks.h"

namespace core {

namespace {

constexpr int32_t kIntroductionSuppressed = 2;
constexpr int32_t kGoOnWithStart = 1;
constexpr int32_t kIntroductionActedOn = 0;
constexpr int16_t kStartupRequest = 0;
constexpr int32_t kOnRequest = 1;

// An outside tool's document, an embedded run and a start for
// transparency editing keep the introduction away.
bool IntroductionSuppressed() {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  return TryReadBoolean(document.Object(), u"xbwBAM").value_or(false) ||
         TryReadBoolean(document.Object(), u"xbwRunEmbedded").value_or(false) ||
         IsTransparencyEditing();
}

}  // namespace

int32_t ShowInternetDiskIntroduction(int16_t request) {
  if (IntroductionSuppressed()) return kIntroductionSuppressed;
  if (request == kStartupRequest && !IsIntroductionShownAtStart()) return kGoOnWithStart;

  CInternetDiskIntroDialog dialog;
  std::u16string program;
  if (FindSiblingProgram(program) > 0) {
    dialog.m_programFound = TRUE;
    dialog.m_programPath = program;
  }
  const int result = RunDialogById(kInternetDiskIntroDialogId, &dialog, nullptr);
  if (result == IDOK) {
    // The setting is read again after the dialog has closed, so the hint follows whenever showing
    // at start is off by then.
    if (!IsIntroductionShownAtStart()) {
      CInternetDiskHintDialog hint;
      RunDialogById(kInternetDiskHintDialogId, &hint, nullptr);
    }
    return dialog.m_joined ? kIntroductionActedOn : kGoOnWithStart;
  }
  if (result == kSignUpPageButton) {
    OpenHomePageEntry(kInternetDiskSignUpLink);
    return kIntroductionActedOn;
  }
  return kGoOnWithStart;
}

int InternetDiskIntroductionCommand(uint32_t) { return ShowInternetDiskIntroduction(kOnRequest); }

}  // namespace core
