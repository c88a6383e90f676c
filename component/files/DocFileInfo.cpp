/*
 * Answers what a document tells others about its file, reading the file object at each question.
 * The plain getters pass on stored values, while the reported names first weigh the file state
 * flags and the embedding. IsNew counts a missing file as new and Has answers false for it, so
 * tests built on them need no null check of their own.
 */
#include "files/DocFileInfo.h"

#include "files/DocumentInformation.h"
#include "files/DravDocFile.h"

bool CDocFileInfo::IsNew() const {
  return !file_ || file_->State().Has(CDocumentFileState::kIsNew);
}

std::u16string CDocFileInfo::GetTitle() const {
  if (runEmbedded_ && IsNew()) return kDrawingTitle;
  return GetTextItem(kTitleItem);
}

std::u16string CDocFileInfo::GetPath() const { return file_ ? file_->Path() : std::u16string(); }

std::u16string CDocFileInfo::GetName() const { return file_ ? file_->Name() : std::u16string(); }

std::u16string CDocFileInfo::GetTextItem(int item) const {
  // Items count from 1 and the table from 0, so item 1 reads entry 0.
  if (!file_ || item < 1 || static_cast<size_t>(item) > kDocumentInformationItemCount) return {};
  HDOCPROP properties = file_->GetDocumentProperties();
  if (!properties) return {};
  std::u16string text;
  if (ReadDocumentInformationItem(properties, kDocumentInformationItems[item - 1], &text) != 0) {
    return {};
  }
  return text;
}

int CDocFileInfo::AreLinksForbidden() const { return IsNew() ? 1 : 0; }

bool CDocFileInfo::Has(uint32_t flag) const { return file_ && file_->State().Has(flag); }

std::u16string CDocFileInfo::FileTitle() const {
  if (!file_) return {};
  return file_->Name().empty() ? std::u16string(kDrawingTitle) : file_->Name();
}

bool CDocFileInfo::RestrictionShowsTheFile() const {
  // Has(kBAM) is false without a file, so file_ is followed only when it exists.
  return Has(CDocumentFileState::kBAM) && Has(CDocumentFileState::kBAM9Spec) &&
         file_->State().GetBAM9ExecMode() == 2 && !IsNew();
}

// A document saved under another name keeps no file name of its own; it
// shows its title then.
std::u16string CDocFileInfo::ReportedFullName() const {
  if (!file_) return {};
  const bool managed = Has(CDocumentFileState::kBAM);
  bool showsFile = !IsNew();
  // kSpecialBAM skips both branches, leaving only the question whether the file is new.
  if (!Has(CDocumentFileState::kSpecialBAM) && managed) {
    showsFile = RestrictionShowsTheFile();
  } else if (!Has(CDocumentFileState::kSpecialBAM) && runEmbedded_) {
    return kDrawingTitle;
  }
  return showsFile && !file_->FullName().empty() ? file_->FullName() : FileTitle();
}

std::u16string CDocFileInfo::ReportedPath() const {
  if (!file_) return {};
  const bool unrestricted = Has(CDocumentFileState::kSpecialBAM) ||
                            (!Has(CDocumentFileState::kBAM) && !runEmbedded_ && !figureEditing_);
  // An embedded document with neither kSpecialBAM nor kBAM gets an empty path, because
  // RestrictionShowsTheFile requires kBAM.
  const bool showsFile = unrestricted ? !IsNew() : RestrictionShowsTheFile();
  return showsFile ? file_->Path() : std::u16string();
}

std::u16string CDocFileInfo::ReportedName() const {
  // Tested before the file, so this title is answered even when file_ is null.
  if (runEmbedded_) return kDrawingTitle;
  return FileTitle();
}

std::u16string FigureEditDrawingTitle(const std::u16string& clientName) {
  return clientName + CDocFileInfo::kOwnerParticle + CDocFileInfo::kDrawingTitle;
}
