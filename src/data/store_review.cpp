#include "data/store_review.h"

#include "engine/log.h"
#include "platform/settings.h"

void StoreReview::Open() {
  auto& settings = platform::Settings::Instance();
  if (settings.GetInt(kSettingKey, 0) == 1) {
    engine::Log::Info("이미 리뷰 평점 요청을 한 적이 있습니다.");
    return;
  }
  settings.SetInt(kSettingKey, 1);
  if (!settings.Save()) engine::Log::Warning("The review flag could not be stored; it is kept for this run");
  // The request to the store's review service is filled in with the
  // advertising features; until then nothing is shown.
}
