// Career Reader in a web browser: the program run in the page to its end.
#include "web/script_page.h"
#include "web/web_program.h"

int main() {
  web::ScriptPage page;
  return web::RunInPage(page);
}
