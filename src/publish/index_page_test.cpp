// The page's text as HTML: which addresses and numbers become links and which look-alikes do
// not, text that tries to be markup, and the public address --url takes.
#include "publish/index_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace publish {
namespace {

struct LinkCase {
  std::string_view text;
  // The whole expected output, compared exactly, so the escaping and the text around a link are
  // tested along with it.
  std::string_view html;
};

TEST(LinkedText, AddressesAndNumbersBecomeLinksAndLookAlikesStayText) {
  const std::vector<LinkCase> cases = {
      {"E-mail: jo.doe+cv@mail.example.org.",
       "E-mail: <a href=\"mailto:jo.doe+cv@mail.example.org\">jo.doe+cv@mail.example.org</a>."},
      {"See https://example.org/a?b=1&c=2.",
       "See <a href=\"https://example.org/a?b=1&amp;c=2\">https://example.org/a?b=1&amp;c=2</a>."},
      {"jo_doe@example.org", "<a href=\"mailto:jo_doe@example.org\">jo_doe@example.org</a>"},
      {"HTTP://Example.ORG/x", "<a href=\"HTTP://Example.ORG/x\">HTTP://Example.ORG/x</a>"},
      {"(at www.example.org)", "(at <a href=\"https://www.example.org\">www.example.org</a>)"},
      {"Wiki: https://en.example.org/wiki/A_(b), more",
       "Wiki: <a href=\"https://en.example.org/wiki/A_(b)\">https://en.example.org/wiki/A_(b)</a>, "
       "more"},
      {"github.com/jdoe", "<a href=\"https://github.com/jdoe\">github.com/jdoe</a>"},
      {"Home: 555-0100     Work: 555-0199",
       "Home: <a href=\"tel:5550100\">555-0100</a>     Work: <a href=\"tel:5550199\">555-0199</a>"},
      {"(555) 123-4567", "<a href=\"tel:5551234567\">(555) 123-4567</a>"},
      {"+44 20 7946 0958", "<a href=\"tel:+442079460958\">+44 20 7946 0958</a>"},
      {"555.123.4567", "<a href=\"tel:5551234567\">555.123.4567</a>"},
      // Look-alikes: names with dots, years, dates, addresses of machines, postal codes.
      {"Node.js, B.Sc., example.com", "Node.js, B.Sc., example.com"},
      {"1988-1992 and 1988 to 1992", "1988-1992 and 1988 to 1992"},
      {"12.03.1990, 1990-03-12, 10.0.0.1", "12.03.1990, 1990-03-12, 10.0.0.1"},
      {"Anytown, NY 10001", "Anytown, NY 10001"},
      {"ISBN 978-3-16", "ISBN 978-3-16"},
      {"user@localhost, a@b", "user@localhost, a@b"},
      // Inside a word or an address of another kind nothing starts.
      {"x555-0100 Zoë.example.org/x", "x555-0100 Zoë.example.org/x"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text tells which case failed.
  for (const LinkCase& c : cases) EXPECT_EQ(LinkedText(c.text), c.html) << c.text;
}

TEST(LinkedText, TextThatTriesToBeMarkupOrAnUnsafeLinkStaysText) {
  const std::vector<LinkCase> cases = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"javascript:alert(1) JAVASCRIPT://example.org/%0Aalert(1)",
       "javascript:alert(1) JAVASCRIPT://example.org/%0Aalert(1)"},
      {"data:text/html,<b>x</b>", "data:text/html,&lt;b&gt;x&lt;/b&gt;"},
      // A quote ends the address, and is text after it.
      {"https://example.org/\"onmouseover=\"alert(1)",
       "<a href=\"https://example.org/\">https://example.org/</a>&quot;onmouseover=&quot;alert(1)"},
      {"https://example.org/it's",
       "<a href=\"https://example.org/it&#39;s\">"
       "https://example.org/it&#39;s</a>"},
      {"<a href=\"x\">mail@example.org</a>",
       "&lt;a href=&quot;x&quot;&gt;<a href=\"mailto:mail@example.org\">mail@example.org</a>"
       "&lt;/a&gt;"},
      {"&amp; {{TITLE}}", "&amp;amp; {{TITLE}}"},
  };
  for (const LinkCase& c : cases) EXPECT_EQ(LinkedText(c.text), c.html) << c.text;
}

// The scan sees at most 2048 characters from where a link starts. The first address has 3020, so
// its link would run to the edge of that window with text still following, and is dropped whole
// instead of being cut; the second has 1020 and fits.
TEST(LinkedText, AnAddressLongerThanAnyRealOneStaysText) {
  const std::string long_address = "https://example.org/" + std::string(3000, 'a');
  EXPECT_EQ(LinkedText(long_address), long_address);
  const std::string usual = "https://example.org/" + std::string(1000, 'a');
  EXPECT_EQ(LinkedText(usual), "<a href=\"" + usual + "\">" + usual + "</a>");
}

TEST(SiteAddress, TakesAWholeWebAddressAndEndsItWithASlash) {
  struct Case {
    std::string_view url;
    std::string_view address;  // empty: refused
    // A part of the expected message, or empty when the address is accepted.
    std::string_view problem;
  };
  const std::vector<Case> cases = {
      {"https://example.org", "https://example.org/", ""},
      {"https://example.org/cv/", "https://example.org/cv/", ""},
      {"http://example.org:8080/a", "http://example.org:8080/a/", ""},
      {"example.org/cv", "", "beginning https:// or http://"},
      {"javascript:alert(1)", "", "beginning https:// or http://"},
      {"https://", "", "needs a host"},
      {"https://user@example.org/", "", "no user name"},
      {"https://example.org/?q=1", "", "without a query or a fragment"},
      {"https://example.org/#top", "", "without a query or a fragment"},
      {"https://example.org/a b", "", "a space"},
      {"https://example.org/\"><script>", "", "cannot hold as written"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(SiteAddress(c.url, problem), c.address) << c.url;
    // An accepted address must leave the problem untouched. It needs its own comparison, since a
    // search for an empty text succeeds in any message.
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "") << c.url;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.url << ": " << problem;
    }
  }
}

std::string ValueOf(const std::vector<Placeholder>& values, std::string_view name) {
  for (const Placeholder& value : values) {
    if (value.name == name) return value.value;
  }
  // Records a failure without leaving the function. Otherwise a missing name would give the same
  // empty string that the test expects of PUBLIC_TAGS without a public address.
  ADD_FAILURE() << "no " << name;
  return {};
}

TEST(PagePlaceholders, AbsoluteTagsOnlyWithAPublicAddress) {
  // Markup characters in the title and description show that each value is escaped, and escaped
  // once, both as a placeholder and inside the image's alt text.
  const PageText text{"Ann <Lee>", "Builds \"things\".", "Ann\n"};
  const std::vector<Placeholder> local = PagePlaceholders(text, std::nullopt);
  EXPECT_EQ(ValueOf(local, "TITLE"), "Ann &lt;Lee&gt;");
  EXPECT_EQ(ValueOf(local, "DESCRIPTION"), "Builds &quot;things&quot;.");
  EXPECT_EQ(ValueOf(local, "CARD"), "summary");
  EXPECT_EQ(ValueOf(local, "PUBLIC_TAGS"), "");

  // The image's address is the site's address with the file name appended, so the address given
  // here already ends in a slash, as SiteAddress leaves it.
  const std::vector<Placeholder> public_site =
      PagePlaceholders(text, PublicPlace{"https://example.org/a&b/", "preview.png"});
  EXPECT_EQ(ValueOf(public_site, "CARD"), "summary_large_image");
  const std::string tags = ValueOf(public_site, "PUBLIC_TAGS");
  // Each tag is searched for separately, so the test does not fix their order.
  for (const std::string_view tag :
       {"<link rel=\"canonical\" href=\"https://example.org/a&amp;b/\">",
        "<meta property=\"og:url\" content=\"https://example.org/a&amp;b/\">",
        "<meta property=\"og:image\" content=\"https://example.org/a&amp;b/preview.png\">",
        "<meta property=\"og:image:width\" content=\"720\">",
        "<meta property=\"og:image:height\" content=\"400\">",
        "<meta name=\"twitter:image\" content=\"https://example.org/a&amp;b/preview.png\">",
        "<meta property=\"og:image:alt\" content=\"The personal information of Ann &lt;Lee&gt; on "
        "the screen of a PC\">"})
    EXPECT_NE(tags.find(tag), std::string::npos) << tag << "\n" << tags;
}

}  // namespace
}  // namespace publish
