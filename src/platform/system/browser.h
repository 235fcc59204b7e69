#pragma once
// Opens a web page in the system browser. Only http and https addresses are opened, with an
// argument vector (never through a shell); headless runs only log the address.
#include <string>
#include <vector>

namespace platform {

void setBrowserHeadless(bool headless);
// True when the address was handed to the browser (or logged, headless).
bool openUrl(const std::string& url);
// Collects the openers that have finished (each frame of a run calls it), so none stays a
// zombie; never blocks.
void reapBrowserChildren();
// Every address opened so far, for tests and play scripts.
const std::vector<std::string>& openedUrls();

}  // namespace platform
