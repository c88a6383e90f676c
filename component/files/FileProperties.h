// The properties a document file keeps in its own root storage (the
// document-property library's stream): read when a file is opened, written
// by a save and by the document information command. The same code serves
// the file commands, which hold the file open, and the commands that name a
// file and only touch its properties.
#pragma once

#include <string>

#include "bwdoc/DocProp.h"
#include "bwvda/VdaContainer.h"

// The items of a document's properties the file commands keep: the title
// (a save's Comment), the keywords, the template a new document was made
// from, the format the file was saved as, and whether the document was
// opened forced for editing (a number, 1).
namespace file_properties {
inline constexpr int kTitleItem = kDocPropTitleItem;
inline constexpr int kKeywordItem = kDocPropKeywordItem;
inline constexpr int kTemplateItem = 36;
inline constexpr int kFormatItem = 37;
inline constexpr int kForceEditingItem = 41;
}  // namespace file_properties

// Reads the properties of the open file into properties; false when the
// file's storage cannot be read or its stream is damaged.
bool ReadFileProperties(VdaHandle file, HDOCPROP properties);
// Writes properties into the file opened for writing (committed with it);
// false when it cannot be written.
bool WriteFileProperties(VdaHandle file, HDOCPROP properties);

// The same for a document file named by its Windows path. Writing changes
// only the properties and rewrites the file whole when it commits, so a
// failure leaves the old file as it was; a file that is missing or is no
// document file is neither read nor made.
bool ReadPropertiesOfFile(const std::u16string& fileName, HDOCPROP properties);
bool WritePropertiesOfFile(const std::u16string& fileName, HDOCPROP properties);
