#pragma once
#include <set>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"

class Enemy;
class Player;

// A bot that plays the game through what a player touches: the arrow keys,
// the gates' and townspeople's buttons, the side menu, the quick slots, the
// portal's panel and every window's close. It walks and lets the hero hunt on
// the field maps, runs the Easy crypt now and then, and opens and closes each
// panel. It lives across map loads (DontDestroyOnLoad) and counts what it saw.
class SoakBot : public engine::Component {
 public:
  struct Figures {
    long long kills = 0;
    int deaths = 0;
    int mapChanges = 0;
    int cryptRuns = 0;
    int panelButtons = 0;   // side-menu and townspeople's buttons pressed
    int windowsClosed = 0;  // panels and windows that opened, closed again
    int quickSlotTaps = 0;
    int actionPresses = 0;  // chests opened, townspeople talked to
    std::set<int> mapsVisited;
  };
  const Figures& figures() const { return figures_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine Play();
  engine::Routine PlayHere(double seconds, bool rest);
  engine::Routine TravelToCrypt();
  void Prepare();
  void TakeAStep();
  void Walk(int scancode);
  void WalkTowardsAMonster(const Player& hero);
  void WalkTowardsAChest(const Player& hero);
  void WalkTowards(engine::Vec3 to);
  void ReleaseKeys();
  void OpenAPanel();
  void CloseWindows();
  bool TapAGate();
  void WatchEnemies();

  Figures figures_;
  std::vector<engine::Ref<Enemy>> watched_;
  int heldKey_ = 0;
  double releaseAt_ = 0;
  int nextPanel_ = 0;
  double nextScan_ = 0;
  double nextReport_ = 0;
  double nextDrink_ = 0;
};
