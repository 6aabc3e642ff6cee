#include "world/start_scene.h"

#include "data/ad_manager.h"
#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/device.h"
#include "ui/audio_manager.h"
#include "ui/popup_manager.h"

engine::Ref<StartScene> StartScene::m_instance;
engine::Ref<CharacterSlotScene> CharacterSlotScene::m_instance;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* g = obj.get()) g->SetActive(on);
}
}  // namespace

StartScene* StartScene::instance() { return engine::FindInstance(m_instance); }

void StartScene::Awake() { m_instance = this; }

void StartScene::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

void StartScene::Start() { StartCoroutine(StartUp()); }

void StartScene::UpdateProcessMessage(const std::string& message) {
  if (auto* t = processText.get()) t->text = message;
  engine::Log::Info(message);
}

void StartScene::StopStart(const std::string& messageKey, bool offerNewGame) {
  SetActive(loading, false);
  // The last progress text ("User Data Loading...") no longer says what is happening.
  if (auto* t = processText.get()) t->gameObject()->SetActive(false);
  // After a damaged save "New Game" is the way on; it may have hidden itself.
  if (offerNewGame) SetActive(guestLogin, true);
  PopupManager::Instance()->NotificationPopup(messageKey);
}

engine::Routine StartScene::StartUp() {
  if (auto* t = versionText.get()) t->text = "v " + DatabaseManager::ApplicationVersion();

  auto loaded = [] {
    auto* db = DatabaseManager::instance();
    return db && db->databaseLoadComplete;
  };
  co_await engine::WaitUntil(loaded);
  engine::Ref<DatabaseManager> db(DatabaseManager::instance());

  if (!db->configurationError.empty()) {
    StopStart(db->configurationError, false);
    co_return;
  }
  if (db->dataIntegrityError) {
    StopStart(EnumNameString(PopupMessage::DataIntegrityError), true);
    co_return;
  }
  co_await AfterDeviceSave();
}

engine::Routine StartScene::AfterDeviceSave() {
  engine::Ref<DatabaseManager> db(DatabaseManager::instance());
  if (!db) co_return;
  // Remote configuration never blocks the start for long: frame times add up to 5 s.
  double elapsed = 0;
  while (db && !db->remoteConfigComplete && elapsed < remoteConfigTimeout) {
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (!db) co_return;

  if (db->forceUpdateRequired) {
    SetActive(loading, false);
    if (auto* t = processText.get()) t->gameObject()->SetActive(false);
    SetActive(forceUpdatePopup, true);
    co_return;
  }

  db->CreateGuestUser();
  auto signedIn = [db] { return db && db->createUserIdComplete; };
  co_await engine::WaitUntil(signedIn);
  if (!db) co_return;

  UpdateProcessMessage("User Data Loading...");
  db->LoadUserData();
  auto saveRead = [db] { return !db || db->userDataLoadComplete || db->dataIntegrityError; };
  co_await engine::WaitUntil(saveRead);
  if (!db) co_return;
  if (db->dataIntegrityError) {
    StopStart(EnumNameString(PopupMessage::DataIntegrityError), true);
    co_return;
  }
  co_await Ready();
}

engine::Routine StartScene::Ready() {
  UpdateProcessMessage("Checking ads consent...");
  // The advertising manager gets at most consentTimeout seconds of game time
  // for its consent stage; a start scene without one goes straight on.
  if (AdManager* present = AdManager::instance()) {
    engine::Ref<AdManager> ads(present);
    double consentElapsed = 0;
    while (ads && !ads->consentFlowComplete && consentElapsed < consentTimeout) {
      consentElapsed += engine::Time::deltaTime();
      co_await engine::NextFrame{};
    }
  }

  if (auto* t = processText.get()) t->gameObject()->SetActive(false);
  SetActive(gameStart, true);
  SetActive(loading, false);
  if (auto* audio = AudioManager::instance.get()) audio->PlayBGM(BGM::Title);
}

void StartScene::ClickStart() {
  SetActive(loading, true);
  AudioManager::Play(SFX::Success);
  Invoke("LoadMainScene", 1.0, [this] { LoadMainScene(); });
}

void StartScene::LoadMainScene() { engine::SceneManager::LoadScene("Main"); }

bool StartScene::IsOpenableStoreUrl(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "market://"})
    if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) return true;
  return false;
}

void StartScene::ClickUpdate() {
  auto* db = DatabaseManager::instance();
  if (!db || db->storeUrl.empty()) return;
  if (!IsOpenableStoreUrl(db->storeUrl)) {
    engine::Log::Warning("Store address refused: {}", db->storeUrl);
    return;
  }
  if (std::string why; !platform::OpenUrl(db->storeUrl, &why)) engine::Log::Warning("Cannot open the store: {}", why);
}

void StartScene::ClickGuestLogin() {
  AudioManager::Play(SFX::Select);
  PopupManager::Instance()->SelectPopup(PopupMessage::TryGuestLogin, [] {
    if (auto* s = StartScene::instance()) s->TryGuestLogin();
  });
}

void StartScene::TryGuestLogin() {
  engine::Log::Info("클릭 게스트 로그인");
  SetActive(loading, true);
  SetActive(guestLogin, false);
  StartCoroutine(GuestLogin());
}

engine::Routine StartScene::GuestLogin() {
  engine::Log::Info("게스트 유저 생성 시작");
  engine::Ref<DatabaseManager> db(DatabaseManager::instance());
  if (!db) co_return;
  if (!db->configurationError.empty()) {
    // Nothing may be written without the game's own files; say why again.
    StopStart(db->configurationError, false);
    co_return;
  }
  if (db->dataIntegrityError) {
    // The way out of a damaged save: the damaged files stay beside the new
    // ones as .invalid, and the start goes on from where it stopped.
    if (!db->localDataLoaded) {
      // The device save stopped the start before the sign-in and the main
      // save: a new device record, then those steps; an intact main save is kept.
      DatabaseManager::SetAsideDamagedSave(db->localDataFilePath);
      db->dataIntegrityError = false;
      if (auto written = db->ResetLocalData(); !written) engine::Log::Error("New device save not written");
      if (auto* t = processText.get()) t->gameObject()->SetActive(true);
      co_await AfterDeviceSave();
      co_return;
    }
    DatabaseManager::SetAsideDamagedSave(db->userDataFilePath);
    db->dataIntegrityError = false;
    db->ResetUserData();
    db->ResetDeviceStateForNewGame();
    engine::Log::Info("게스트 유저 생성 완료");
    if (auto* t = processText.get()) t->gameObject()->SetActive(true);
    co_await Ready();
    co_return;
  }
  // Wait for this sign-in's answer, not for the save that was loaded long
  // before, so the new game is built for the new account.
  db->createUserIdComplete = false;
  db->CreateGuestUser();
  auto ready = [db] { return !db || (db->createUserIdComplete && db->userDataLoadComplete); };
  if (!ready()) co_await engine::WaitUntil(ready);
  if (!db) co_return;
  db->ResetUserData();
  db->ResetDeviceStateForNewGame();
  engine::Log::Info("게스트 유저 생성 완료");
  SetActive(gameStart, true);
  SetActive(loading, false);
}

CharacterSlotScene* CharacterSlotScene::instance() { return engine::FindInstance(m_instance); }

void CharacterSlotScene::ClickBackToGame() {
  AudioManager::Play(SFX::Select);
  if (DatabaseManager* db = DatabaseManager::instance()) db->FlushUserData();
  engine::SceneManager::LoadScene("Main");
}

void CharacterSlotScene::Start() {
  m_instance = this;
  SetActive(characterSelectUI, true);
  SetActive(characterCreateUI, false);
  SetActive(loadingUI, false);
}
