// The page around the program: the one place the browser program calls its JavaScript
// (page/bridge.js). The calls that wait suspend the program (ASYNCIFY) until the page's event
// comes, so a page waiting for a key or a timer runs none of the program's code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/display.h"

namespace web::page {

// Copies the frame to the page, which draws on its canvas the cells that changed.
void ShowFrame(const pc::ScreenFrame& frame);
// The names of the keys the page keeps from the browser (one a line).
void KeepNamedKeys(std::string_view names);
// The next key name the page has queued; false when none is.
bool NextKeyName(std::string& name);
// Suspends until the page has a key queued.
void WaitForKey();

// Milliseconds since the page opened, in nanoseconds.
int64_t NowNanos();
// Suspends for at least `nanos` on the page's timer.
void Sleep(int64_t nanos);

// Opens the browser's print dialog on the resume's text and returns once it is closed.
void PrintResume();

// The number of files the page fetched, and each one's name and bytes.
int SiteFileCount();
std::string SiteFileName(int index);
std::string SiteFileBytes(int index);

// The program has ended with `status`; `problem` is the message the page shows instead of the
// screen when the program ended before its first picture, else empty.
void Ended(int status, std::string_view problem);

}  // namespace web::page
