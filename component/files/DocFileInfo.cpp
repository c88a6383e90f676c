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

std::u16string FigureEditDrawingTitle(const std::u16string& clientName) {
  return clientName + CDocFileInfo::kOwnerParticle + CDocFileInfo::kDrawingTitle;
}
