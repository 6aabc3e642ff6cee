#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/routine.h"

namespace engine {
class Text;
}

// The start screen: waits for the data manager, stops on a damaged save or a
// forced update, signs in anonymously, loads the main save and then offers the
// start button, which loads scene "Main".
class StartScene : public engine::Component {
 public:
  static engine::Ref<StartScene> m_instance;
  // The cached instance, else the first in the loaded scenes; never makes one.
  static StartScene* instance();

  engine::Ref<engine::GameObject> guestLogin;
  engine::Ref<engine::GameObject> gameStart;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::Text> versionText;
  engine::Ref<engine::Text> processText;
  engine::Ref<engine::GameObject> forceUpdatePopup;  // may be absent

  static constexpr double remoteConfigTimeout = 5;
  static constexpr double consentTimeout = 10;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateProcessMessage(const std::string& message);
  void ClickStart();
  void ClickUpdate();
  void ClickGuestLogin();
  void TryGuestLogin();
  void LoadMainScene();

  // Which addresses the update button may hand to the system: the store's and
  // the web's, never a local file or another program's scheme.
  static bool IsOpenableStoreUrl(const std::string& url);

 private:
  engine::Routine StartUp();
  // Steps from the remote configuration to the start button, also after a
  // damaged device save was replaced.
  engine::Routine AfterDeviceSave();
  // The consent wait, then the start button and the title music.
  engine::Routine Ready();
  engine::Routine GuestLogin();
  // Ends the start-up with a message; `offerNewGame` shows "New Game" again.
  void StopStart(const std::string& messageKey, bool offerNewGame);
};

// The character-slot screen (reached from the side menu's restart entry).
class CharacterSlotScene : public engine::Component {
 public:
  static engine::Ref<CharacterSlotScene> m_instance;
  static CharacterSlotScene* instance();

  int selectSlot = -1;
  engine::Ref<engine::GameObject> characterSelectUI;
  engine::Ref<engine::GameObject> characterCreateUI;
  engine::Ref<engine::GameObject> loadingUI;

  void Start() override;
  // The screen's way back: writes pending changes, then loads scene "Main".
  void ClickBackToGame();
};
