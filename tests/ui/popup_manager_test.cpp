/*
 * Exercises PopupManager and the registry behind it, from opening a window to its removal.
 * PopupTest loads a scene with the two holders and an audio manager, opens windows through the
 * manager, taps them with a simulated pointer and counts the clicks heard. OtherWindowsTest puts
 * probes in place of the windows of other features and records the arguments and lifecycle steps
 * they receive. Opening runs Awake and OnEnable, then the initialiser if there is one, and Start
 * follows with the next step. A window marked for destruction already counts as closed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "platform/locale/localization.h"
#include "platform/locale/localized_string.h"
#include "support/harness.h"
#include "ui/popup_manager.h"
#include "ui/popups/dead_popup.h"
#include "ui/popups/network_error_popup.h"
#include "ui/popups/notification_popup.h"
#include "app/dev_popups.h"
#include "engine/audio/audio.h"
#include "ui/audio_manager.h"
#include "ui/popup_window.h"
#include "ui/popups/popup_templates.h"
#include "ui/popups/select_popup.h"
#include "ui/ui_templates.h"
#include "ui/widgets/placement.h"

using engine::GameObject;
using engine::Vec2;
using platform::l10n::Localization;
using platform::l10n::LocalizedStringBinding;
using testing_support::TestWorld;
using ui_test::Pointer;

namespace {

constexpr int kKorean = 0, kEnglish = 1;

// The object at a path under a window ("Window/YesButton").
GameObject* Child(GameObject* window, const std::string& path) {
  // A null window or an unknown path gives null, so the helpers below can report the path instead
  // of crashing.
  auto* t = window ? window->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// The holders and an audio manager, so the windows' clicks are heard.
void BuildHolderScene() {
  auto* canvas = engine::CreateCanvas("Canvas");
  widgets::CreateHolders(canvas->transform(), {"PopupHolder", "ToastHolder"});
  auto* audio = engine::World::Current().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
  audio->sfxClips = AudioManager::LoadSfxClips();
}

class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    RegisterUiTemplates(tw.world());
    tw.world().RegisterScene("Popups", BuildHolderScene);
    // The death popup loads a scene of this name, so it has to be registered here as well.
    tw.world().RegisterScene("Main", BuildHolderScene);
    tw.LoadScene("Popups");
    SetLanguage(kEnglish);
  }

  // ASSERT_TRUE leaves this function, not the calling test, so a locale that cannot be selected is
  // recorded as a failure and the test goes on.
  void SetLanguage(int locale) { ASSERT_TRUE(tw.world().GetSystem<Localization>().SelectLocale(locale)); }
  PopupManager* pm() { return PopupManager::Instance(); }

  // Windows still up under a holder, bottom first.
  std::vector<GameObject*> Open(const char* holder = "PopupHolder") {
    // Children come in drawing order, the last on top. A window marked for destruction is skipped
    // although it may still be a child, and a missing holder gives an empty list.
    std::vector<GameObject*> out;
    if (auto* h = GameObject::Find(holder))
      for (auto* t : h->transform()->children())
        if (!t->gameObject()->destroyPending()) out.push_back(t->gameObject());
    return out;
  }
  GameObject* Top() {
    auto open = Open();
    return open.empty() ? nullptr : open.back();
  }
  // Gives the point for the pointer to click. A missing path is recorded as a failure and yields
  // the zero point, so the test runs on.
  static Vec2 CentreOf(GameObject* window, const std::string& path) {
    auto* go = Child(window, path);
    EXPECT_NE(go, nullptr) << path;
    return go ? engine::RectOf(go)->canvasRect().center() : Vec2{};
  }
  // A missing label yields a text naming its path, which no expected text equals, so the
  // comparison fails with the cause in view.
  static std::string Label(GameObject* window, const std::string& path) {
    auto* go = Child(window, path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no label " + path + ">";
  }
  void Tap(GameObject* window, const std::string& path) { ptr.Click(CentreOf(window, path)); }

  // The interface clicks the audio manager has played.
  engine::RecordingAudioBackend& Sounds() { return *tw.world().GetSystem<engine::AudioSystem>().recorder(); }
  // Counts the plays of the clip named "Select" since the last ClearSounds; the comparison adds 1
  // when it holds and 0 otherwise.
  int Clicks() {
    int n = 0;
    for (auto& p : Sounds().played()) n += p.clip == "Select";
    return n;
  }
  void ClearSounds() { Sounds().ClearLog(); }
  // Notes an action with the clicks heard before it.
  void Note(const std::string& what) { events.push_back(what + " after " + std::to_string(Clicks()) + " clicks"); }

  // The pointer is built from tw, so tw has to be declared first.
  TestWorld tw;
  Pointer ptr{tw};
  std::vector<std::string> events;
};

// ---- the manager ----

TEST_F(PopupTest, InstanceIsMadeWithTheHoldersFoundOrReplacedAfterAReload) {
  // This scene brings its own PopupManager; Instance must take that one up instead of making
  // another.
  tw.world().RegisterScene("Placed", [] {
    BuildHolderScene();
    engine::World::Current().CreateGameObject("Placed")->AddComponent<PopupManager>();
  });
  PopupManager* made = pm();
  EXPECT_EQ(made->gameObject()->name, "PopupManager");
  EXPECT_EQ(made->popupHolder.get(), GameObject::Find("PopupHolder"));
  EXPECT_EQ(made->toastHolder.get(), GameObject::Find("ToastHolder"));
  EXPECT_NE(made->popupHolder.get(), nullptr);
  EXPECT_EQ(pm(), made);

  tw.LoadScene("Placed");
  PopupManager* placed = pm();
  EXPECT_EQ(placed->gameObject()->name, "Placed");
  EXPECT_EQ(placed->popupHolder.get(), GameObject::Find("PopupHolder"));

  tw.LoadScene("Popups");
  // The reload has destroyed the placed manager, so Instance must not hand out the old pointer. It
  // makes a new one bound to the new scene's holders.
  PopupManager* fresh = pm();
  EXPECT_EQ(fresh->gameObject()->name, "PopupManager");
  EXPECT_EQ(engine::FindObjectsOfType<PopupManager>().size(), 1u);
  pm()->NotificationPopup(PopupMessage::NoGold);  // into this scene's holder, not the dead one
  EXPECT_EQ(Open().size(), 1u);
}

TEST_F(PopupTest, SceneWithoutHoldersReportsAndOpensNothing) {
  tw.world().RegisterScene("Bare", [] { engine::CreateCanvas("Canvas"); });
  tw.LoadScene("Bare");
  pm()->NotificationPopup(PopupMessage::NoGold);
  EXPECT_TRUE(tw.LoggedContaining("no PopupHolder"));
  pm()->QuestAccepedToast("TutorialMission");
  EXPECT_TRUE(tw.LoggedContaining("no ToastHolder"));
  tw.Step();
  EXPECT_TRUE(engine::FindObjectsOfType<NotificationPopup>().empty());
}

// ---- order of creation, initialiser and first run ----

// Added to a real template: records what the window holds at each step.
class StepRecorder : public engine::Component {
 public:
  // Not owned, and set by the template wrapper right after the component is added. Awake already
  // writes to it, so the component must not wake before then.
  std::vector<std::string>* log = nullptr;
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  // Writes the step, the key now bound to the content label and, for a question, the listener
  // counts of both answers. A question that has not been initialised gives "awake: yes 0 no 0",
  // with no key after the colon.
  void Note(const std::string& step) {
    auto* label = Child(gameObject(), "Window/ContentText");
    auto* binding = label ? label->GetComponent<LocalizedStringBinding>() : nullptr;
    std::string entry = step + ":" + (binding ? binding->entryKey() : "?");
    if (auto* q = GetComponent<SelectPopup>())
      entry += fmt::format(" yes {} no {}", q->yesCallBack.listenerCount(), q->noCallBack.listenerCount());
    log->push_back(entry);
  }
};

TEST_F(PopupTest, WindowWakesBeforeItsInitialiserAndFirstRunsAfterIt) {
  struct Case {
    const char* name;
    engine::GameObject* (*build)(engine::Transform*);
    std::function<void(PopupManager*)> open;
    std::vector<std::string> want;
  };
  // The empty key after awake and enable shows that the initialiser has not run yet. When the
  // opener returns, key and listeners are set, and start comes with the step. The question has a
  // listener for No as well, though the caller hands over an action for Yes alone.
  const Case cases[] = {
      {"NotificationPopup", BuildNotificationPopup, [](PopupManager* m) { m->NotificationPopup(PopupMessage::NoGold); },
       {"awake:", "enable:", "returned:NoGold", "start:NoGold"}},
      {"SelectPopup", BuildSelectPopup, [](PopupManager* m) { m->SelectPopup(PopupMessage::TryCraft, [] {}); },
       {"awake: yes 0 no 0", "enable: yes 0 no 0", "returned:TryCraft yes 1 no 1", "start:TryCraft yes 1 no 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    auto build = c.build;
    // Registers under the game's own path, so the manager opens the wrapped window. The builder is
    // copied into the lambda, while log is held by reference and ends with this round, so this
    // template must not be opened in a later one.
    tw.world().RegisterTemplate(std::string(PopupManager::kTemplateFolder) + c.name, [build, &log](engine::Transform* p) {
      GameObject* go = build(p);
      go->AddComponent<StepRecorder>()->log = &log;
      return go;
    });
    c.open(pm());
    Top()->GetComponent<StepRecorder>()->Note("returned");
    tw.Step();
    EXPECT_EQ(log, c.want);
    Top()->SetActive(false);  // out of the way of the next case
  }
}

// ---- answering questions ----

TEST_F(PopupTest, AnswerRunsTheActionOnlyForYesOnceAndCloses) {
  struct Case {
    const char* button;
    std::vector<std::string> want;
    const char* logLine;
  };
  // The count in the expected event gives the order: the click is played before the action runs.
  // No runs no action but still clicks and logs.
  const Case cases[] = {
      {"Window/YesButton", {"action after 1 clicks"}, "Yes callback"},
      {"Window/NoButton", {}, "No callback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ClearSounds();
    events.clear();
    tw.ClearLogs();
    pm()->SelectPopup(PopupMessage::TryRemoveItem, [this] { Note("action"); });
    GameObject* q = Top();
    // The Ref turns false once the window is destroyed, where a raw pointer would still look
    // valid.
    engine::Ref<GameObject> question(q);
    // Read while the window exists, because the same point is clicked again after it has gone.
    Vec2 at = CentreOf(q, c.button);
    tw.Step();
    ptr.Click(at);
    EXPECT_EQ(events, c.want);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(tw.Logged(c.logLine));
    EXPECT_FALSE(question);
    ptr.Click(at);  // nothing left there
    EXPECT_EQ(events, c.want);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(Open().empty());
  }
}

TEST_F(PopupTest, StackedQuestionsAreAnsweredIndependently) {
  int lower = 0, upper = 0;
  pm()->SelectPopup(PopupMessage::TryCraft, [&] { ++lower; });
  GameObject* first = Top();
  // Opens a message from inside its own answer. The closing question must not take it along, and
  // the message ends up above the first question.
  pm()->SelectPopup(PopupMessage::TryEnhancement, [&] {
    ++upper;
    pm()->NotificationPopup(PopupMessage::EnchantSuccess);  // opened from the answer: on top
  });
  GameObject* second = Top();
  tw.Step();
  Tap(second, "Window/YesButton");
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
  auto open = Open();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], first);
  EXPECT_EQ(open[1]->name, "NotificationPopup");
  Tap(open[1], "Window/CloseButton");
  Tap(first, "Window/NoButton");
  EXPECT_EQ(lower, 0);
  EXPECT_TRUE(Open().empty());
}

// ---- the window base ----

// A window with one button per way of closing.
class ClosingProbe : public PopupWindow {
 public:
  engine::Signal<> answered;
  void ClickClose() { Close(); }
  void ClickQuiet() { CloseSilently(); }
  // By default an answer plays the click, runs the listeners and closes the window; ClickKeep
  // below names the sound and asks for the window to stay.
  void ClickAnswer() { Answer(answered); }
  void ClickKeep() { Answer(answered, Sound::Click, AfterAnswer::StayOpen); }
};

constexpr SelfFilledPopup kClosingProbe{"ClosingProbe"};
const std::map<std::string, void (ClosingProbe::*)()> kProbeButtons = {
    {"Close", &ClosingProbe::ClickClose},
    {"Quiet", &ClosingProbe::ClickQuiet},
    {"Answer", &ClosingProbe::ClickAnswer},
    {"Keep", &ClosingProbe::ClickKeep},
};

GameObject* BuildClosingProbe(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("ClosingProbe", parent, {360, 144});
  auto* probe = f.root->AddComponent<ClosingProbe>();
  // A std::map runs in key order, so the buttons stand at -120 for Answer, -40 for Close, 40 for
  // Keep and 120 for Quiet. Steps of 80 keep the 72 wide buttons apart.
  float x = -120;
  for (const auto& [name, handler] : kProbeButtons) {
    PopupWindow::Bind(widgets::PlacedButton(f.window->transform(), name, "", {{0.5f, 0}, {x, 16}, {72, 28}}), probe,
                      handler);
    x += 80;
  }
  return f.root;
}

TEST_F(PopupTest, WindowBaseClosesOnceClicksOnceAndAnswersOnce) {
  PopupRegistry::Of(tw.world()).Register<ClosingProbe>(kClosingProbe, BuildClosingProbe);
  struct Case {
    const char* name;
    std::vector<const char*> taps;  // all in one frame
    int clicks, answers;
    bool stillUp;
  };
  // After a closing tap the window ignores further ones. In the last case Keep answers and clicks,
  // Close clicks and closes, and the second Keep does nothing: 2 clicks, 1 answer.
  const Case cases[] = {
      {"double tap on close", {"Close", "Close"}, 1, 0, false},
      {"silent close", {"Quiet", "Quiet"}, 0, 0, false},
      {"answer closes", {"Answer", "Answer", "Close"}, 1, 1, false},
      {"answer that keeps the window", {"Keep", "Keep"}, 2, 2, true},
      {"kept, then closed", {"Keep", "Close", "Keep"}, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSounds();
    ASSERT_NE(pm()->Open(kClosingProbe), nullptr);
    engine::Ref<GameObject> window(Top());
    auto* probe = window->GetComponent<ClosingProbe>();
    int answers = 0;
    probe->answered.AddListener([&] { ++answers; });
    // Calls the handlers directly, with no step between them, so a call after a closing one
    // reaches a window that is closed but still exists.
    for (const char* tap : c.taps) (probe->*kProbeButtons.at(tap))();
    tw.Step();
    EXPECT_EQ(Clicks(), c.clicks);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(static_cast<bool>(window), c.stillUp);
    // A window that was kept has to be removed by hand, or it would still be there in the next
    // case.
    if (window) engine::Destroy(window.get());
    tw.Step();
  }
  // Taps of a player: two clicks on the close button delivered in one frame.
  ClearSounds();
  pm()->Open(kClosingProbe);
  engine::Ref<GameObject> window(Top());
  tw.Step();
  ptr.ClicksInOneFrame(CentreOf(window.get(), "Window/Close"), 2);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_FALSE(window);
}

TEST_F(PopupTest, TheSameQuestionIsNotAskedTwiceWhileItIsUp) {
  std::vector<std::string> ran;
  pm()->SelectPopup(PopupMessage::TryCraft, [&] { ran.push_back("craft"); });
  // The repeated request is dropped together with its action, so answering TryCraft runs "craft"
  // and not "craft again".
  pm()->SelectPopup(PopupMessage::TryCraft, [&] { ran.push_back("craft again"); });  // a double tap on "craft"
  EXPECT_TRUE(tw.Logged("SelectPopup TryCraft is up already; it is not opened twice"));
  pm()->SelectPopup(PopupMessage::TryEnhancement, [&] { ran.push_back("enhance"); });
  auto open = Open();
  ASSERT_EQ(open.size(), 2u);
  tw.Step();
  Tap(open[1], "Window/YesButton");
  Tap(open[0], "Window/YesButton");
  EXPECT_EQ(ran, (std::vector<std::string>{"enhance", "craft"}));
  EXPECT_TRUE(Open().empty());
  // Once the first one is answered the question may be asked again.
  pm()->SelectPopup(PopupMessage::TryCraft, [&] { ran.push_back("craft again"); });
  ASSERT_EQ(Open().size(), 1u);
  tw.Step();
  Tap(Top(), "Window/YesButton");
  EXPECT_EQ(ran.back(), "craft again");
}

TEST_F(PopupTest, WindowAboveTakesTheTapsMeantForTheOneBelow) {
  int answered = 0;
  pm()->SelectPopup(PopupMessage::MissionSelect, [&] { ++answered; });
  GameObject* question = Top();
  pm()->NetworkErrorPopup();
  GameObject* error = Top();
  Vec2 yes = CentreOf(question, "Window/YesButton");
  // A screen button below the windows (a HUD button), outside both frames.
  auto* hud = ui_test::Box("HudButton", GameObject::Find("Canvas")->transform(), {2, 2, 40, 40});
  // First among the siblings means drawn and hit below the holders, so a window above can catch
  // its taps.
  hud->transform()->SetAsFirstSibling();
  hud->AddComponent<engine::Image>();
  int hudTaps = 0;
  hud->AddComponent<engine::Button>()->onClick.AddListener([&] { ++hudTaps; });
  Vec2 corner{20, 20};
  tw.Step();
  // Makes sure that the error window really covers the point; otherwise the missing answer below
  // would prove nothing.
  EXPECT_TRUE(engine::RectOf(error)->Contains(yes));
  ptr.Click(yes);
  ptr.Click(corner);
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(hudTaps, 0);
  EXPECT_EQ(Open().size(), 2u);
  Tap(error, "Window/CloseButton");
  ptr.Click(yes);
  EXPECT_EQ(answered, 1);
  ptr.Click(corner);  // nothing above it any more
  EXPECT_EQ(hudTaps, 1);
}

// ---- closing ----

TEST_F(PopupTest, ClosingButtonsPlayTheClickExceptTheNetworkError) {
  struct Case {
    const char* name;
    std::function<void(PopupManager*)> open;
    int clicks;
  };
  const Case cases[] = {
      {"message", [](PopupManager* m) { m->NotificationPopup(PopupMessage::MailReceived); }, 1},
      {"network error", [](PopupManager* m) { m->NetworkErrorPopup(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sound log is not cleared between the cases, so the count is taken as a difference.
    const int before = Clicks();
    c.open(pm());
    engine::Ref<GameObject> window(Top());
    tw.Step();
    Tap(window.get(), "Window/CloseButton");
    EXPECT_EQ(Clicks() - before, c.clicks);
    EXPECT_FALSE(window);
  }
}

TEST_F(PopupTest, ClosingTheDeathPopupReloadsMain) {
  pm()->DeadPopup();
  engine::Ref<GameObject> window(Top());
  // The name alone would not show a new load if the scene were Main already, so the id is compared
  // as well.
  int sceneBefore = tw.world().activeScene().id;
  tw.Step();
  Tap(window.get(), "Window/CloseButton");
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(tw.world().activeScene().name, "Main");
  EXPECT_NE(tw.world().activeScene().id, sceneBefore);
  EXPECT_FALSE(window);
  EXPECT_TRUE(Open().empty());
}

// ---- texts ----

TEST_F(PopupTest, WindowsShowTheirTextsInTheSelectedLanguage) {
  struct Case {
    int locale;
    const char* message;
    const char* confirm;
    const char* yes;
    const char* no;
  };
  const Case cases[] = {
      {kEnglish, "You don't have enough gold.", "OK", "Yes", "No"},
      {kKorean, "골드가 부족합니다.", "확인", "예", "아니요"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    SetLanguage(c.locale);
    // The same question is asked once at a time: answer the earlier one first.
    for (auto* earlier : engine::FindObjectsOfType<SelectPopup>()) earlier->OnNo();
    tw.Step();
    pm()->NotificationPopup(PopupMessage::NoGold);
    GameObject* note = Top();
    pm()->SelectPopup(PopupMessage::NoGold, [] {});
    GameObject* question = Top();
    EXPECT_EQ(Label(note, "Window/ContentText"), c.message);
    EXPECT_EQ(Label(note, "Window/CloseButton/Text"), c.confirm);
    EXPECT_EQ(Label(question, "Window/ContentText"), c.message);
    EXPECT_EQ(Label(question, "Window/YesButton/Text"), c.yes);
    EXPECT_EQ(Label(question, "Window/NoButton/Text"), c.no);
  }
  // Windows already open follow a change of language.
  auto open = Open();
  ASSERT_EQ(open.size(), 3u);  // both messages and the later question
  // The first message was opened in English and now reads in Korean, since the loop ended with
  // that locale.
  EXPECT_EQ(Label(open[0], "Window/ContentText"), "골드가 부족합니다.");
  SetLanguage(kEnglish);
  // No step lies between the choice of language and this check: the labels follow at once.
  EXPECT_EQ(Label(open[0], "Window/ContentText"), "You don't have enough gold.");
  EXPECT_EQ(Label(open[2], "Window/NoButton/Text"), "No");
}

TEST_F(PopupTest, FixedWindowsShowTheirOwnTexts) {
  pm()->NetworkErrorPopup();
  GameObject* error = Top();
  pm()->DeadPopup();
  GameObject* dead = Top();
  auto& loc = tw.world().GetSystem<Localization>();
  // Both windows stay open through the loop, so the second round also checks that their labels
  // change.
  for (int locale : {kEnglish, kKorean}) {
    SetLanguage(locale);
    for (auto [window, key] : {std::pair{error, "NetworkErrorMessage"}, std::pair{dead, "DeadMessage"}}) {
      SCOPED_TRACE(key);
      std::string text = Label(window, "Window/ContentText");
      EXPECT_EQ(text, loc.GetString("LocalizationStringTable", key));
      EXPECT_NE(text, key);  // a missing entry would show its key
    }
  }
}

// ---- windows of other parts of the game ----

// Stands in for a window whose class is not part of this folder.
class WindowProbe : public PopupWindow {
 public:
  std::vector<std::string> steps;
  engine::Signal<> useGemCallBack, useGoldCallBack;
  void Awake() override { steps.push_back("awake"); }
  void OnEnable() override { steps.push_back("enable"); }
  void Start() override { steps.push_back("start"); }
};

// One builder serves many templates and names the object "Probe" for each, so tests tell the
// windows apart by the recorded init text and not by name.
GameObject* ProbeWindow(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("Probe", parent);
  engine::RectOf(go)->Stretch();
  go->AddComponent<engine::Image>();
  go->AddComponent<WindowProbe>();
  return go;
}

// These overloads turn one argument into text for comparison. Strings get quotes, so a text
// argument cannot be taken for a number or an enum name.
std::string Show(int v) { return std::to_string(v); }
std::string Show(const std::string& s) { return "'" + s + "'"; }
std::string Show(ItemInvenType t) { return std::string(EnumName(t)); }
std::string Show(ItemHandle h) { return "entry " + std::to_string(h.key); }
std::string Show(const ItemData& d) { return fmt::format("item {}x{}+{}", d.Id, d.Number, d.Enchant); }
std::string Show(const std::vector<ItemData>& v) {
  std::string s = "[";
  for (auto& d : v) s += (s.size() > 1 ? ", " : "") + Show(d);
  return s + "]";
}
// Joins the arguments from left to right, so 5, 3 and 2 give "5, 3, 2" and an empty pack gives an
// empty string. A Show overload for another built-in type has to stand above this template, since
// a later one would not be found.
template <class... A>
std::string Args(const A&... a) {
  std::string s;
  ((s += (s.empty() ? "" : ", ") + Show(a)), ...);
  return s;
}

// One way to open a window through the manager, with the call its initialiser should receive. A
// window may appear twice, as ItemInfoPopup does for its two overloads.
struct Opener {
  const char* window;  // template name
  bool toast;
  // False for windows registered without an initialiser, which must open without an init step.
  bool hasInit;
  std::function<void(PopupManager*)> open;
  const char* args;  // what the initialiser receives
};

const std::vector<Opener>& Openers() {
  // The table has one entry per slot that RegisterEveryWindow registers, and a later test compares
  // the counts, so a new slot needs both. The arguments are those the initialiser gets, not those
  // of the opener: ItemRewardPopup(5, 3, 2) takes id, number, enchant and hands on id, enchant,
  // number, hence "5, 2, 3".
  static const std::vector<Opener> all = {
      {"ItemInfoPopup", false, true, [](PopupManager* m) { m->ItemInfoPopup(5, 3, 2); }, "5, 3, 2"},
      {"ItemInfoPopup", false, true, [](PopupManager* m) { m->ItemInfoPopup(ItemInvenType::Warehouse, 4); },
       "Warehouse, 4"},
      {"ItemRewardPopup", false, true, [](PopupManager* m) { m->ItemRewardPopup(5, 3, 2); }, "5, 2, 3"},
      {"MultiItemRewardPopup", false, true,
       [](PopupManager* m) {
         ItemData a, b;
         a.Id = 7, a.Number = 2;
         b.Id = 9, b.Number = 1, b.Enchant = 3;
         m->MultiItemRewardPopup({a, b});
       },
       "[item 7x2+0, item 9x1+3]"},
      {"ItemSplitPopup", false, true, [](PopupManager* m) { m->ItemSplitPopup(ItemHandle{11}); }, "entry 11"},
      {"ItemSelectPopup", false, true, [](PopupManager* m) { m->ItemSelectPopup(12); }, "12"},
      {"EnergyPurchasePopup", false, true, [](PopupManager* m) { m->EnergyPurchasePopup(); }, ""},
      {"PackageItemListPopup", false, true, [](PopupManager* m) { m->PackageItemListPopup("StarterPackage"); },
       "'StarterPackage'"},
      {"RandomGoodsInfoPopup", false, true, [](PopupManager* m) { m->RandomGoodsInfoPopup("RandomMagicBook"); },
       "'RandomMagicBook'"},
      {"MagicFusionPopup", false, true, [](PopupManager* m) { m->MagicFusionPopup(3); }, "3"},
      {"MagicInfoPopup", false, true, [](PopupManager* m) { m->MagicInfoPopup(4); }, "4"},
      {"ShapeFusionPopup", false, true, [](PopupManager* m) { m->ShapeFusionPopup(5); }, "5"},
      {"FriendFusionPopup", false, true, [](PopupManager* m) { m->FriendFusionPopup(6); }, "6"},
      {"FriendGearPopup", false, true, [](PopupManager* m) { m->FriendGearPopup(7); }, "7"},
      {"StatInfoPopup", false, true, [](PopupManager* m) { m->StatInfoPopup(); }, ""},
      {"BuffInfoPopup", false, false, [](PopupManager* m) { m->BuffInfoPopup(); }, ""},
      {"QuestCompletePopup", false, true, [](PopupManager* m) { m->QuestCompletePopup(8); }, "8"},
      {"ToastQuestAccept", true, true, [](PopupManager* m) { m->QuestAccepedToast("TutorialMission"); },
       "'TutorialMission'"},
      {"ToastQuestComplete", true, true, [](PopupManager* m) { m->QuestCompleteToast("MeadowPatrol"); },
       "'MeadowPatrol'"},
      {"PostPopup", false, true, [](PopupManager* m) { m->PostPopup(); }, ""},
      {"LoginPopup", false, true, [](PopupManager* m) { m->LoginPopup(); }, ""},
      {"SignupPopup", false, true, [](PopupManager* m) { m->SignupPopup(); }, ""},
      {"RecoveryPopup", false, false, [](PopupManager* m) { m->RecoveryPopup(); }, ""},
      {"LanguagePopup", false, false, [](PopupManager* m) { m->LanguagePopup(); }, ""},
      {"InventoryExtendPopup", false, true,
       [](PopupManager* m) { m->InventoryExtendPopup(ItemInvenType::Inventory, [] {}, [] {}); }, "Inventory"},
  };
  return all;
}

class OtherWindowsTest : public PopupTest {
 protected:
  std::string TemplatePath(const char* window) { return std::string(PopupManager::kTemplateFolder) + window; }
  // Counts both holders, so a window put under the wrong one is noticed.
  size_t OpenCount() { return Open("PopupHolder").size() + Open("ToastHolder").size(); }

  // Registers the probe for a slot with an initialiser of exactly the slot's parameter types. It
  // notes the init step in the window and the call, such as "ItemSelectPopup(12)", in inits.
  template <class... A>
  void Expect(const PopupSlot<A...>& slot) {
    std::string window = slot.templateName;
    PopupRegistry::Of(tw.world()).Register(slot, ProbeWindow, [this, window](GameObject& go, A... args) {
      go.GetComponent<WindowProbe>()->steps.push_back("init");
      inits.push_back(window + "(" + Args(args...) + ")");
    });
  }
  void RegisterEveryWindow() {
    namespace slots = popup_slots;
    Expect(slots::ItemInfo);
    Expect(slots::ItemInfoAt);
    Expect(slots::ItemReward);
    Expect(slots::MultiItemReward);
    Expect(slots::ItemSplit);
    Expect(slots::ItemSelect);
    Expect(slots::EnergyPurchase);
    Expect(slots::PackageItemList);
    Expect(slots::RandomGoodsInfo);
    // These slots share one type, which lets a braced list hold them; slots with other parameters
    // need a call of their own.
    for (const auto& slot :
         {slots::MagicFusion, slots::MagicInfo, slots::ShapeFusion, slots::FriendFusion, slots::FriendGear, slots::QuestComplete})
      Expect(slot);
    Expect(slots::StatInfo);
    Expect(slots::QuestAcceptToast);
    Expect(slots::QuestCompleteToast);
    for (const auto& slot : {slots::Post, slots::Login, slots::Signup}) Expect(slot);
    auto& registry = PopupRegistry::Of(tw.world());
    // Registered with a component type instead of an initialiser, for windows that take no
    // arguments.
    for (const auto& slot : {slots::BuffInfo, slots::Recovery, slots::Language})
      registry.Register<WindowProbe>(slot, ProbeWindow);
    // The opener takes the gold action first, the initialiser gets the gem action first. Both are
    // PopupAction, so a mix-up would compile; the extension test further down tells them apart by
    // what runs. The actions have no text form, so the bag kind alone is recorded.
    registry.Register(slots::InventoryExtend, ProbeWindow,
                      [this](GameObject& go, ItemInvenType t, PopupAction onGem, PopupAction onGold) {
                        auto* probe = go.GetComponent<WindowProbe>();
                        probe->steps.push_back("init");
                        probe->useGemCallBack.AddListener(onGem);
                        probe->useGoldCallBack.AddListener(onGold);
                        inits.push_back("InventoryExtendPopup(" + Args(t) + ")");
                      });
  }

  std::vector<std::string> inits;
};

TEST_F(OtherWindowsTest, MissingTemplateOrInitialiserIsReportedAndNothingOpens) {
  // The windows the game builds already have both.
  std::set<std::string> built;
  for (const Opener& o : Openers())
    if (tw.world().HasTemplate(TemplatePath(o.window))) built.insert(o.window);
  for (const Opener& o : Openers()) {
    // Windows that already have a template are passed over. The set is filled before the second
    // loop registers probes, which would otherwise count as built.
    if (built.count(o.window)) continue;
    SCOPED_TRACE(o.window);
    tw.ClearLogs();
    o.open(pm());
    EXPECT_TRUE(tw.LoggedContaining("'" + TemplatePath(o.window) + "'"));
    EXPECT_EQ(OpenCount(), 0u);
  }
  // With the template but without its initialiser: still nothing half-made.
  for (const Opener& o : Openers()) {
    if (!o.hasInit || built.count(o.window)) continue;
    SCOPED_TRACE(o.window);
    tw.world().RegisterTemplate(TemplatePath(o.window), ProbeWindow);
    tw.ClearLogs();
    o.open(pm());
    EXPECT_TRUE(tw.LoggedContaining(std::string("No initialiser is registered for ") + o.window));
    EXPECT_EQ(OpenCount(), 0u);
  }
}

TEST_F(OtherWindowsTest, OpenersHandTheirArgumentsToTheInitialiserUnderTheRightHolder) {
  RegisterEveryWindow();
  for (const Opener& o : Openers()) {
    SCOPED_TRACE(o.window);
    inits.clear();
    o.open(pm());
    auto under = Open(o.toast ? "ToastHolder" : "PopupHolder");
    // One window in total and one under the expected holder leaves none under the other.
    ASSERT_EQ(OpenCount(), 1u);
    ASSERT_EQ(under.size(), 1u);
    auto* probe = under[0]->GetComponent<WindowProbe>();
    std::vector<std::string> wantSteps{"awake", "enable"};
    if (o.hasInit) {
      EXPECT_EQ(inits, (std::vector<std::string>{std::string(o.window) + "(" + o.args + ")"}));
      wantSteps.push_back("init");
    } else {
      EXPECT_TRUE(inits.empty());
    }
    tw.Step();
    wantSteps.push_back("start");
    EXPECT_EQ(probe->steps, wantSteps);
    engine::Destroy(under[0]);
    tw.Step();
  }
}

TEST_F(OtherWindowsTest, EveryRegisteredWindowOpensWithItsRegisteredArguments) {
  RegisterEveryWindow();  // beside this folder's own windows
  auto entries = PopupRegistry::Of(tw.world()).entries();
  size_t own = 0;
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.templateName);
    // Uses the arguments stored with the registration, so the game's own windows, which the opener
    // table does not list, are opened too.
    GameObject* window = entry.openWithDefaults(*pm());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->transform()->parent()->gameObject()->name,
              entry.holder == PopupHolder::Toast ? "ToastHolder" : "PopupHolder");
    EXPECT_NE(window->GetComponent<PopupWindow>(), nullptr);
    EXPECT_EQ(OpenCount(), 1u);
    // A window without the probe component comes from the game's own templates, and the comparison
    // adds 1 for it.
    own += window->GetComponent<WindowProbe>() == nullptr;
    engine::Destroy(window);
    tw.Step();
  }
  EXPECT_EQ(own, 4u);  // the message, the question, the network error and the death
  EXPECT_EQ(entries.size(), Openers().size() + own);
}

// An initialiser for other parameters than the slot's is refused when it is
// registered: the registration does not compile.
template <class Slot, class Init>
concept Registrable = requires(PopupRegistry& registry, const Slot& slot, Init init) {
  // The expression is checked without being run and looks at the declaration of Register, not its
  // body. A mismatch therefore has to be refused in the declaration; an error inside the body
  // would not make the concept false.
  registry.Register(slot, engine::TemplateBuilder{}, init);
};
struct ItemSelectStandIn : engine::Component {
  void InitItemSelectPopup(int) {}
  void InitWithAName(const std::string&) {}
};
static_assert(Registrable<PopupSlot<int>, decltype(&ItemSelectStandIn::InitItemSelectPopup)>);
// The refusals cover a wrong type, a wrong number of parameters and an int where the slot has
// ItemInvenType. The accepted lines around them show that the parameters alone make the
// difference.
static_assert(!Registrable<PopupSlot<int>, decltype(&ItemSelectStandIn::InitWithAName)>);
static_assert(Registrable<PopupSlot<std::string>, decltype(&ItemSelectStandIn::InitWithAName)>);
static_assert(!Registrable<PopupSlot<int, int, int>, decltype(&ItemSelectStandIn::InitItemSelectPopup)>);
static_assert(!Registrable<PopupSlot<ItemInvenType, int>, void (*)(GameObject&, int, int)>);
static_assert(Registrable<PopupSlot<ItemInvenType, int>, void (*)(GameObject&, ItemInvenType, int)>);

TEST_F(OtherWindowsTest, ExtensionAnswersLogRunTheirActionAndCloseAndTheOfferIsMadeOnce) {
  RegisterEveryWindow();
  struct Case {
    bool gem;
    const char* logLine;
    const char* action;
  };
  for (const Case& c : {Case{true, "use gem callback", "gem"}, Case{false, "use gold callback", "gold"}}) {
    SCOPED_TRACE(c.action);
    std::vector<std::string> ran;
    // The second request is for the same bag kind while the first offer is up, so one window must
    // remain.
    for (int tap = 0; tap < 2; ++tap)  // a double tap on the extension button
      pm()->InventoryExtendPopup(
          ItemInvenType::Warehouse, [&] { ran.push_back("gold"); }, [&] { ran.push_back("gem"); });
    ASSERT_EQ(Open().size(), 1u);
    engine::Ref<GameObject> window(Top());
    auto* probe = window->GetComponent<WindowProbe>();
    // Answers through the base class without playing the click. The action and the log line come
    // at once, and the window is gone after the step.
    probe->Answer(c.gem ? probe->useGemCallBack : probe->useGoldCallBack, PopupWindow::Sound::Silent);
    EXPECT_EQ(ran, (std::vector<std::string>{c.action}));
    EXPECT_TRUE(tw.Logged(c.logLine));
    tw.Step();
    EXPECT_FALSE(window);
  }
  // The bag's offer and the warehouse's are different questions.
  pm()->InventoryExtendPopup(ItemInvenType::Inventory, [] {}, [] {});
  // The check for a repeated question looks at the bag kind as well as the template.
  pm()->InventoryExtendPopup(ItemInvenType::Warehouse, [] {}, [] {});
  EXPECT_EQ(Open().size(), 2u);
}

// A later window's own class, registered by its method.
class ListPopupStandIn : public PopupWindow {
 public:
  std::string shown;
  void InitPackageItemListPopup(const std::string& packageName) { shown = packageName; }
};

TEST_F(OtherWindowsTest, MethodInitialiserTakesTheWindowsComponent) {
  // With a method as initialiser, the registry looks up that class's component on the window and
  // calls the method on it. The builder therefore has to add ListPopupStandIn to the plain probe.
  PopupRegistry::Of(tw.world())
      .Register(popup_slots::PackageItemList, [](engine::Transform* parent) {
        auto* go = ProbeWindow(parent);
        go->AddComponent<ListPopupStandIn>();
        return go;
      }, &ListPopupStandIn::InitPackageItemListPopup);
  pm()->PackageItemListPopup("PotionPackage");
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->GetComponent<ListPopupStandIn>()->shown, "PotionPackage");

  // A template without the component is reported and taken down.
  tw.world().RegisterTemplate(TemplatePath("PackageItemListPopup"), ProbeWindow);
  engine::Destroy(Top());
  tw.Step();
  // The template was replaced while the method stayed registered, so it now meets a window without
  // its component.
  pm()->PackageItemListPopup("PotionPackage");
  EXPECT_TRUE(tw.LoggedContaining("has no PackageItemListPopup component"));
  tw.Step();
  EXPECT_TRUE(Open().empty());
}

// ---- the development bench ----

TEST_F(PopupTest, BenchOpensEachWindowFromItsToolbar) {
  RegisterDevPopupsScene(tw.world());
  tw.LoadScene("DevPopups");
  auto tool = [&](const char* caption) { Tap(GameObject::Find("DevToolbar"), caption); };
  auto names = [&] {
    std::vector<std::string> out;
    for (auto* go : Open()) out.push_back(go->name);
    return out;
  };
  tool("Message");
  tool("Question");
  tool("Network");
  tool("Death");
  EXPECT_EQ(names(), (std::vector<std::string>{"NotificationPopup", "SelectPopup", "NetworkErrorPopup", "DeadPopup"}));
  // The toolbar stays above the windows (the death popup would only leave the bench).
  tool("Close all");
  EXPECT_TRUE(Open().empty());
  tool("Stacked");
  // Two questions can be up together because they ask different things; a repeat of the same one
  // would be refused.
  EXPECT_EQ(names(), (std::vector<std::string>{"SelectPopup", "SelectPopup"}));
  Tap(Top(), "Window/YesButton");  // the crafting question: its answer reports success
  // Yes has closed the upper question, and the message opened by its answer now lies above the
  // remaining one.
  EXPECT_EQ(names(), (std::vector<std::string>{"SelectPopup", "NotificationPopup"}));
  EXPECT_EQ(Label(Top(), "Window/ContentText"),
            tw.world().GetSystem<Localization>().GetString("LocalizationStringTable", "CraftSuccess"));
  tool("Close all");
  EXPECT_TRUE(Open().empty());
}

}  // namespace
