// The site's index.html: the browser program's page template with its placeholders filled.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace publish {

// A value for one {{NAME}} of the template; the text is put in as it is, so escape it first.
struct Placeholder {
  std::string_view name;  // without the braces
  std::string value;
};

// A template that names a placeholder the publisher has no value for.
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 text as HTML text or attribute value: the five characters that mean markup are
// written as character references, so the resume's own text never becomes markup.
std::string HtmlEscaped(std::string_view text);

// Every {{NAME}} of the template replaced by its value, wherever and however often it stands.
std::string FilledTemplate(std::string_view page, std::span<const Placeholder> values);

}  // namespace publish
