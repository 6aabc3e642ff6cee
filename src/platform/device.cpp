/*
 * Passes platform requests to SDL, except that an installed opener takes a URL in its place and
 * has its result and error returned unchanged.
 */
#include "platform/device.h"

#include <SDL.h>

namespace platform {
namespace {
UrlOpener g_opener;
}  // namespace

bool OpenUrl(const std::string& url, std::string* error) {
  if (g_opener) return g_opener(url, error);
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

void SetUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

void KeepScreenOn() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
}

}  // namespace platform
