/*
 * Joins the Page interface to the JavaScript object Module.careerPage. Each method calls a small C
 * function whose body is JavaScript, turning C++ strings and bytes into pointers and lengths in
 * the program's memory, which the script reads or fills. Waiting for a key, sleeping and printing
 * suspend the program until the page is done; the other calls return at once.
 */
#include "web/script_page.h"

#include <emscripten.h>

// NOLINTBEGIN: the JavaScript side of each call, in the form the Emscripten macros take.
// The bodies are JavaScript, which C++ formatting would break.
// clang-format off
EM_JS(void, career_show_frame, (const uint8_t* cells, int length, int row, int column, int visible), {
  Module.careerPage.showFrame(HEAPU8.subarray(cells, cells + length), row, column, visible);
});
EM_JS(void, career_keep_named_keys, (const char* names),
      { Module.careerPage.keepNamedKeys(UTF8ToString(names)); });
// Gives the number of bytes written without the closing zero, or -1 when no name is queued.
EM_JS(int, career_next_key_name, (char* into, int capacity), {
  const name = Module.careerPage.nextKeyName();
  return name ? stringToUTF8(name, into, capacity) : -1;
});
EM_ASYNC_JS(void, career_wait_for_key, (), { await Module.careerPage.keyArrives(); });
EM_JS(void, career_beep, (), { Module.careerPage.beep(); });
EM_JS(void, career_show_wait, (const char* wait, int wait_length, const char* hint,
                               int hint_length, const char* words, int words_length), {
  Module.careerPage.showWait(UTF8ToString(wait, wait_length), UTF8ToString(hint, hint_length),
                             UTF8ToString(words, words_length));
});
EM_ASYNC_JS(void, career_print, (), { await Module.careerPage.printResume(); });
EM_JS(int, career_site_file_count, (), { return Module.careerPage.siteFiles.length; });
EM_JS(int, career_site_file_name_length, (int index),
      { return lengthBytesUTF8(Module.careerPage.siteFiles[index].name); });
// The capacity counts the closing zero that stringToUTF8 writes, so a buffer of just the name's
// length would lose its end.
EM_JS(void, career_site_file_name, (int index, char* into, int capacity),
      { stringToUTF8(Module.careerPage.siteFiles[index].name, into, capacity); });
EM_JS(int, career_site_file_size, (int index),
      { return Module.careerPage.siteFiles[index].bytes.length; });
EM_JS(void, career_site_file_bytes, (int index, uint8_t* into),
      { HEAPU8.set(Module.careerPage.siteFiles[index].bytes, into); });
EM_JS(void, career_ended, (int status, const char* problem),
      { Module.careerPage.ended(status, UTF8ToString(problem)); });
// clang-format on
// NOLINTEND

namespace web {

// The script gets a view of the program's own memory, not a copy, so it must copy whatever it
// wants to keep after the call.
void ScriptPage::ShowFrame(const pc::ScreenFrame& frame) {
  // The web page's PC is always in colour mode 3, so the mode needs no passing on.
  career_show_frame(frame.cells.data(), pc::kPageBytes, frame.cursor.row, frame.cursor.column,
                    frame.cursor.visible ? 1 : 0);
}

// The script reads up to a zero byte, which a string view need not have, so a std::string supplies
// it.
void ScriptPage::KeepNamedKeys(std::string_view names) {
  career_keep_named_keys(std::string(names).c_str());
}

bool ScriptPage::NextKeyName(std::string& name) {
  // Key names are short words or one character; a longer one is no key of ours.
  constexpr int kLongestName = 32;
  // The script writes straight into the string, so it needs its full size first and is cut to the
  // real length afterwards. At most 31 bytes of a name fit beside the closing zero. When the
  // result is false, what the string holds is no key name.
  name.resize(kLongestName);
  const int length = career_next_key_name(name.data(), kLongestName);
  if (length < 0) return false;
  name.resize(static_cast<size_t>(length));
  return true;
}

void ScriptPage::WaitForKey() {
  career_wait_for_key();
}

int64_t ScriptPage::NowNanos() const {
  // Emscripten's clock gives milliseconds with a fraction: 1.5 becomes 1,500,000 nanoseconds.
  return static_cast<int64_t>(emscripten_get_now() * 1'000'000.0);
}

void ScriptPage::Sleep(int64_t nanos) {
  // The page's timers count whole milliseconds; rounding up never wakes the pacing early.
  constexpr int64_t kMillisecond = 1'000'000;
  // 1 nanosecond sleeps 1 millisecond, 1,000,000 also 1, and 1,000,001 sleeps 2. Zero or less
  // returns without giving way to the page.
  if (nanos > 0) emscripten_sleep(static_cast<unsigned>((nanos + kMillisecond - 1) / kMillisecond));
}

void ScriptPage::Beep() {
  career_beep();
}

// The lengths go along because the views need not end in a zero byte.
void ScriptPage::ShowWait(std::string_view wait, std::string_view hint, std::string_view words) {
  career_show_wait(wait.data(), static_cast<int>(wait.size()), hint.data(),
                   static_cast<int>(hint.size()), words.data(), static_cast<int>(words.size()));
}

void ScriptPage::PrintResume() {
  career_print();
}

int ScriptPage::SiteFileCount() {
  return career_site_file_count();
}

std::string ScriptPage::SiteFileName(int index) {
  // One byte more than the name, for the closing zero that pop_back then drops.
  std::string name(static_cast<size_t>(career_site_file_name_length(index)) + 1, '\0');
  career_site_file_name(index, name.data(), static_cast<int>(name.size()));
  name.pop_back();
  return name;
}

std::string ScriptPage::SiteFileBytes(int index) {
  // The bytes are copied raw with no closing zero, so the size is asked first and zero bytes
  // within a file are kept.
  std::string bytes(static_cast<size_t>(career_site_file_size(index)), '\0');
  career_site_file_bytes(index, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

void ScriptPage::Ended(int status, std::string_view problem) {
  career_ended(status, std::string(problem).c_str());
}

}  // namespace web
