/*
 * Checks the life of a buff: its creation, countdown, icon, effect on the hero's stats and saved
 * record, and how it ends. Create makes a buff and runs its first tick within the call, so text,
 * totals and record can be read at once, while icons of ended buffs are counted after a further
 * frame. The active list, the records in the local data and the saved file are compared with each
 * other, because a buff is restored from its record when the scene is built again. A duration of
 * -1 stands for a permanent buff throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/numbers.h"
#include "magic_fixture.h"

namespace {

using magic_test::MagicWorld;

class Buffs : public MagicWorld {};

// Gives null for an empty list, so callers that dereference the result need an active buff.
BaseBuff* First(PlayerBuff* buffs) { return buffs->onBuff.empty() ? nullptr : buffs->onBuff.front().get(); }
// The placeholder makes a missing buff or text show up as a failed comparison instead of a crash.
std::string Countdown(BaseBuff* b) { return b && b->timeText ? b->timeText->text : "<none>"; }

TEST_F(Buffs, CountdownTextAndRecordFromTheFirstTick) {
  struct Case {
    const char* type;
    float duration;
    const char* firstText;  // right after the creating call (its first tick ran inside it)
    bool active;
    int saved;  // the record right after the call, when active
  };
  // The first tick takes 75 below its start, leaving 74 whole seconds, shown as 01:14. For 3725
  // the rest is 3724 s, or 1 h 2 min 4 s, and the hour is dropped. -1 is kept as it is in the
  // record and shown as dashes.
  const Case cases[] = {
      {"Haste", 75, "01:14", true, 74},
      {"Haste", 3725, "02:04", true, 3724},  // whole hours are not shown
      {"HeavyStep1", -1, "--", true, -1},
      {"Haste", 0, "", false, 0},  // ends inside the call that made it
  };
  for (const Case& c : cases) {
    Create(c.type, c.duration);
    BaseBuff* b = buffs->FindBuff(c.type);
    ASSERT_EQ(b != nullptr, c.active) << c.duration;
    if (c.active) {
      EXPECT_EQ(Countdown(b), c.firstText) << c.duration;
      ASSERT_EQ(db->localData.buffData.size(), 1u);
      EXPECT_EQ(db->localData.buffData[0].Duration, c.saved);
      EXPECT_EQ(SavedRecords().size(), 1u);
      b->DeActivation();
    }
    // The list and the records would allow a check at once, but the icon's object needs this frame
    // to go.
    tw.Step();
    EXPECT_TRUE(buffs->onBuff.empty()) << c.duration;
    EXPECT_TRUE(db->localData.buffData.empty()) << c.duration;
    EXPECT_TRUE(SavedRecords().empty()) << c.duration;
    EXPECT_EQ(IconCount(), 0) << c.duration;
  }
}

TEST_F(Buffs, ATimedBuffEndsByItselfAndAPermanentOneStays) {
  Create("Haste", 2);
  Create("HeavyStep1", -1);
  // Haste has half a second left at this point and is half a second past its end after the next
  // step.
  tw.StepSeconds(1.5);
  EXPECT_EQ(ActiveTypes(), (std::vector<std::string>{"Haste", "HeavyStep1"}));
  tw.StepSeconds(1.0);
  EXPECT_EQ(ActiveTypes(), std::vector<std::string>{"HeavyStep1"});
  tw.StepSeconds(60);
  EXPECT_EQ(Countdown(buffs->FindBuff("HeavyStep1")), "--");
  ASSERT_EQ(SavedRecords().size(), 1u);
  EXPECT_EQ(SavedRecords()[0].Id, 7);
  EXPECT_EQ(SavedRecords()[0].Duration, -1);
}

TEST_F(Buffs, KindRules) {
  struct Case {
    std::vector<const char*> made;  // in this order
    std::vector<std::string> active;
  };
  // A second buff of the same type takes the first one's place and moves to the end of the list,
  // as the ProtectShield case shows. The Gear form wins over the plain one in either order.
  // Different kinds stay side by side, Gear or not.
  const Case cases[] = {
      {{"Haste", "Haste"}, {"Haste"}},
      {{"Haste", "ProtectShield", "Haste"}, {"ProtectShield", "Haste"}},
      {{"Haste", "GearHaste"}, {"GearHaste"}},
      {{"GearHaste", "Haste"}, {"GearHaste"}},
      {{"Berserk", "GearBerserk"}, {"GearBerserk"}},
      {{"GearBerserk", "Berserk"}, {"GearBerserk"}},
      {{"GearHaste", "Berserk"}, {"GearHaste", "Berserk"}},
  };
  for (const Case& c : cases) {
    for (const char* type : c.made) Create(type, 30);
    tw.Step();
    EXPECT_EQ(ActiveTypes(), c.active) << c.made.front() << " then " << c.made.back();
    EXPECT_EQ(IconCount(), static_cast<int>(c.active.size()));
    std::vector<int> ids, saved;
    for (auto& b : buffs->onBuff) ids.push_back(b->id);
    for (auto& r : SavedRecords()) saved.push_back(r.Id);
    // Restoring follows the records, so a missing, doubled or reordered one would bring back a
    // different set of buffs.
    EXPECT_EQ(saved, ids) << "one record per active buff, in creation order";
    while (!buffs->onBuff.empty()) buffs->onBuff.back()->DeActivation();
    tw.Step();
  }
}

TEST_F(Buffs, TheNewerOfAKindReplacesIconStatsAndRecord) {
  Create("Haste", 30);
  BaseBuff* old = First(buffs);
  tw.StepSeconds(3);
  Create("Haste", 50);
  // The old buff ends within Create. It can still be read here because no frame has passed to
  // remove its object.
  EXPECT_TRUE(old->ended());
  ASSERT_EQ(buffs->onBuff.size(), 1u);
  EXPECT_FLOAT_EQ(First(buffs)->duration, 50);
  // Haste gives 20; if the replaced buff still counted, this would be 40.
  EXPECT_FLOAT_EQ(buffs->tempBuffMoveSpeed, 20);  // counted once
  ASSERT_EQ(db->localData.buffData.size(), 1u);
  // The record follows the new duration, 50 less the first tick, and not what was left of the old
  // 30.
  EXPECT_EQ(db->localData.buffData[0].Duration, 49);
  tw.Step();
  EXPECT_EQ(IconCount(), 1);
}

TEST_F(Buffs, TotalsSumEveryActiveBuffAndDropAnEndedOne) {
  Create("Haste", 30);
  Create("Berserk", 30);
  Create("ProtectShield", 30);
  EXPECT_FLOAT_EQ(buffs->tempBuffMoveSpeed, 20);
  EXPECT_FLOAT_EQ(buffs->tempBuffAttackSpeed, 15);
  EXPECT_EQ(buffs->tempBuffMeleeDamage, 5);
  // The shield adds 5 and the other two together take 5 away, so ending the shield below has to
  // leave -5, and does so without a frame in between.
  EXPECT_EQ(buffs->tempBuffArmor, 0);  // -5 and +5
  // The hero's buff fields follow the totals.
  EXPECT_FLOAT_EQ(player->buffMoveSpeed, 20);
  EXPECT_EQ(player->buffMeleeDamage, 5);
  buffs->FindBuff("ProtectShield")->DeActivation();
  EXPECT_EQ(buffs->tempBuffArmor, -5);
  EXPECT_EQ(player->buffArmor, -5);
}

TEST_F(Buffs, TheIconsButtonPlaysSelect) {
  Create("Haste", 30);
  sounds.clear();
  First(buffs)->button->onClick.Invoke();
  EXPECT_EQ(sounds[SFX::Select], 1);
}

TEST_F(Buffs, BackgroundsFollowTheRow) {
  Create("Haste", 30);
  Create("HeavyStep1", -1);
  auto* blue = buffs->FindBuff("Haste");
  auto* red = buffs->FindBuff("HeavyStep1");
  // Checked first, since two missing sprites would compare equal below and hide the failure.
  ASSERT_TRUE(blue->blueBackground && red->redBackground);
  EXPECT_EQ(blue->GetComponent<engine::Image>()->sprite, blue->blueBackground);
  EXPECT_EQ(red->GetComponent<engine::Image>()->sprite, red->redBackground);
  EXPECT_EQ(blue->GetBuffBackground("NoSuchBuff"), nullptr);
}

TEST_F(Buffs, ASecondEndInOneFrameLeavesALaterBuffOfTheSameRowAlone) {
  Create("Haste", 30);
  BaseBuff* first = First(buffs);
  first->DeActivation();
  Create("Haste", 30);
  // The ended buff is still in memory because no frame was stepped. Its second end must do
  // nothing: removal by row alone would take out the newer Haste and its record.
  first->DeActivation();
  EXPECT_EQ(ActiveTypes(), std::vector<std::string>{"Haste"});
  ASSERT_EQ(db->localData.buffData.size(), 1u);
  EXPECT_EQ(SavedRecords().size(), 1u);
}

// The argument is the frame length in seconds, 0.1 s for ten frames a second.
class BuffWritesAt10Fps : public MagicWorld {
 protected:
  BuffWritesAt10Fps() : MagicWorld(0.1f) {}
};

// The remaining seconds as saved, sampled each frame: writes come at least 1 s
// apart and at most about 1.2 s apart at any frame rate.
template <class Fixture>
void CheckWriteCadence(Fixture& f) {
  f.Create("Haste", 30);
  int last = f.SavedRecords().at(0).Duration;
  double lastChange = f.tw.world().time();
  std::vector<double> gaps;
  // Haste lasts 30 s, so a record exists during the whole 10 s and at(0) does not throw.
  while (f.tw.world().time() < 10) {
    f.tw.Step();
    const int now = f.SavedRecords().at(0).Duration;
    if (now != last) {
      gaps.push_back(f.tw.world().time() - lastChange);
      lastChange = f.tw.world().time();
      last = now;
    }
  }
  // With writes at most 1.25 s apart, ten seconds give at least seven changes; fewer would mean
  // that the saving had stalled.
  ASSERT_GE(gaps.size(), 7u);
  for (size_t i = 1; i < gaps.size(); ++i) {  // the first change is the first tick's write
    // The small allowance covers rounding in the summed frame times.
    EXPECT_GE(gaps[i], 1.0 - 1e-6);
    EXPECT_LE(gaps[i], 1.25);
  }
  const float remaining = f.buffs->FindBuff("Haste")->currentTime;
  EXPECT_LE(std::abs(last - remaining), 2.0f) << "the save lags the countdown by about a second at most";
}

TEST_F(Buffs, TheRecordIsRewrittenAboutOnceASecond) { CheckWriteCadence(*this); }
TEST_F(BuffWritesAt10Fps, TheRecordIsRewrittenAboutOnceASecondAlsoAtTenFramesASecond) { CheckWriteCadence(*this); }

TEST_F(Buffs, ABuffComesBackWithTheSecondsLastWritten) {
  Create("Haste", 30);
  while (SavedRecords().at(0).Duration != 20) tw.Step();
  tw.StepSeconds(0.5);  // runs on past the write
  // The next build of the scene recreates it from the device save.
  const BuffData saved = SavedRecords().at(0);
  First(buffs)->DeActivation();
  tw.Step();
  bar->CreateBuff(saved.Id, "Haste", static_cast<float>(saved.Duration), nullptr);
  // The restored buff starts from the 20 s last written, so the half second run since then is
  // given back, and the first tick brings the text to 19.
  EXPECT_FLOAT_EQ(First(buffs)->duration, 20);
  EXPECT_EQ(Countdown(First(buffs)), "00:19");
}

TEST_F(Buffs, APermanentBuffComesBackPermanent) {
  Create("HeavyStep1", -1);
  tw.StepSeconds(5);
  const BuffData saved = SavedRecords().at(0);
  EXPECT_EQ(saved.Duration, -1);
  First(buffs)->DeActivation();
  tw.Step();
  // The -1 has to survive the trip through the record, or the buff would come back as one that has
  // already run out.
  bar->CreateBuff(saved.Id, "HeavyStep1", static_cast<float>(saved.Duration), nullptr);
  tw.StepSeconds(5);
  ASSERT_NE(buffs->FindBuff("HeavyStep1"), nullptr);
  EXPECT_EQ(Countdown(First(buffs)), "--");
  EXPECT_EQ(SavedRecords().at(0).Duration, -1);
}

TEST_F(Buffs, FreshShapeAndCompanionBuffsTakeTheSelectedOneRestoredOnesTheCurrent) {
  struct Case {
    const char* type;
    float duration;
    int expected;
  };
  // A duration of 300 counts as fresh and takes the selected one, 4 or 6; 120 counts as restored
  // and keeps the current one, 2 or 3.
  const Case cases[] = {{"ShapeChange", 300, 4}, {"ShapeChange", 120, 2}, {"Friend", 300, 6}, {"Friend", 120, 3}};
  for (const Case& c : cases) {
    // Set anew for each case, because ending the buff resets the current one to -1.
    db->currentShape(2);
    db->selectShape(4);
    db->currentFriend(3);
    db->selectFriend(6);
    Create(c.type, c.duration);
    const bool shape = std::string(c.type) == "ShapeChange";
    EXPECT_EQ(shape ? db->currentShape() : db->currentFriend(), c.expected) << c.type << " " << c.duration;
    First(buffs)->DeActivation();
    EXPECT_EQ(shape ? db->currentShape() : db->currentFriend(), -1) << "ending the only one clears it";
    tw.Step();
  }
}

}  // namespace
