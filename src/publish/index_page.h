// The site's index.html: the web program's page template with its placeholders filled, the
// resume's text as the page shows it (its addresses and numbers as links), and the tags that
// describe the page to search engines and to the previews of a shared link.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// UTF-8 text as HTML, with every e-mail address (mailto:), web address (https:, or http: where
// written so) and telephone number (tel:) in it a link. Only those three kinds are ever links,
// each href built from the characters a plain address may hold, so the text can make no link
// of its own.
std::string LinkedText(std::string_view text);

// The site's public address as --url gives it: an absolute http: or https: address with a
// host, ending in "/" (one is added) so that the site's files resolve against it. Empty with
// `problem` set when it is no such address.
std::string SiteAddress(std::string_view url, std::string& problem);

// Where the site is, for the tags that must be absolute: the page's address and the preview
// image's name beside it.
struct PublicPlace {
  std::string address;  // from SiteAddress
  std::string_view preview_image;
};

struct PageText {
  std::string_view title;        // the resume's name line
  std::string_view description;  // the objective in one line
  std::string_view text;         // the whole resume, a line each
};

// The values of the template's resume placeholders: TITLE, DESCRIPTION, RESUME_TEXT (the name
// as the page's heading, then the whole resume as linked text) and PUBLIC_TAGS (the canonical
// link and the address and image tags of a shared link, or nothing without a public place).
std::vector<Placeholder> PagePlaceholders(const PageText& page,
                                          const std::optional<PublicPlace>& place);

}  // namespace publish
