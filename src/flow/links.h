#pragma once
// The web addresses the menus open, from assets/config/links.json:
//   {"privacyPolicy": "https://...", "storePage": "https://...", "developerPage": "https://..."}
#include <string_view>

namespace flow {

// Opens the address configured under `key` in the system browser. A missing or broken file,
// or a missing key, logs one error line naming the file and opens nothing.
void openConfiguredLink(std::string_view key);

}  // namespace flow
