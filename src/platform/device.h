#pragma once
#include <functional>
#include <string>

namespace platform {

// Hands an address to the system's handler (the browser, the store app).
// False, with the reason in `error`, when the system cannot open it. Callers
// decide which addresses may be opened at all.
bool OpenUrl(const std::string& url, std::string* error = nullptr);

// Tests replace the system's handler; nullptr restores it.
using UrlOpener = std::function<bool(const std::string& url, std::string* error)>;
void SetUrlOpener(UrlOpener opener);

// Keeps the screen from blanking while the game runs; nothing happens without
// a video device (headless runs).
void KeepScreenOn();

}  // namespace platform
