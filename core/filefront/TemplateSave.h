// Saving the current document as a template file: the template viewer's
// OK in save mode.
#pragma once

#include <cstdint>
#include <string>

namespace core::filefront {

// Asked before an existing file is replaced (5 replaces it).
inline constexpr uint32_t kReplaceTemplateQuestion = 0x02031212;
// The style a template is written in.
inline constexpr char16_t kTemplateStyle[] = u"DravikV9.0Template";

// Saves the current document at path in the template style with heading
// as its comment and without a password; clickTemplate marks it as a click
// template (opened in replace editing). An existing file is replaced only
// after the user agreed. 1 saved, 0 not (a failed save is reported).
int SaveAsTemplateFile(const std::u16string& path, const std::u16string& heading,
                       int clickTemplate);

}  // namespace core::filefront
