/*
 * Exercises the file operations on real files in temporary folders, then a wrapper that records
 * its steps and makes chosen ones fail, and the choice of a data folder, which depends on both.
 * Results are mostly read back through Files::Current(), so a test of the wrapper sees what
 * reached the disk and not what the wrapper reported. Where a data-folder test needs a fault, it
 * puts a faulty instance in place for a scope, because Resolve takes no file object as an
 * argument.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/temp_folder.h"

namespace {

using platform::FaultyFiles;
using platform::Files;

// A failed read becomes the text "<missing>", so a comparison shows a plain difference instead of
// needing a check of the optional first.
std::string Read(const std::string& path) { return Files::Current().ReadAllText(path).value_or("<missing>"); }

TEST(Files, ReplaceKeepsThePreviousFileAsBackup) {
  platform::TempFolder dir;
  auto& files = Files::Current();
  ASSERT_TRUE(files.Write(dir / "a", "old"));
  ASSERT_TRUE(files.Write(dir / "a.bak", "older"));
  ASSERT_TRUE(files.Write(dir / "a.tmp", "new"));
  // The contents move along by one name: "new" goes from a.tmp to a, "old" goes from a to a.bak,
  // and "older", the earlier backup, is dropped.
  ASSERT_TRUE(files.Replace(dir / "a.tmp", dir / "a", dir / "a.bak"));
  EXPECT_EQ(Read(dir / "a"), "new");
  EXPECT_EQ(Read(dir / "a.bak"), "old");
  EXPECT_FALSE(files.Exists(dir / "a.tmp"));
}

TEST(Files, ReplaceOfAMissingTargetFailsAndTouchesNothing) {
  platform::TempFolder dir;
  auto& files = Files::Current();
  ASSERT_TRUE(files.Write(dir / "a.tmp", "new"));
  // There is no "a" to back up, so the call has to refuse before it moves anything. The new text
  // must still be found under its temporary name.
  EXPECT_FALSE(files.Replace(dir / "a.tmp", dir / "a", dir / "a.bak"));
  EXPECT_EQ(Read(dir / "a.tmp"), "new");
  EXPECT_FALSE(files.Exists(dir / "a"));
}

TEST(Files, MoveReplacesAnExistingTargetAndCopyOverwrites) {
  platform::TempFolder dir;
  auto& files = Files::Current();
  ASSERT_TRUE(files.Write(dir / "a", "one"));
  ASSERT_TRUE(files.Write(dir / "b", "two"));
  ASSERT_TRUE(files.Move(dir / "a", dir / "b"));
  EXPECT_EQ(Read(dir / "b"), "one");
  EXPECT_FALSE(files.Exists(dir / "a"));
  ASSERT_TRUE(files.Write(dir / "c", "three"));
  ASSERT_TRUE(files.Copy(dir / "c", dir / "b"));
  EXPECT_EQ(Read(dir / "b"), "three");
  EXPECT_TRUE(files.Delete(dir / "c"));
  EXPECT_TRUE(files.Delete(dir / "c"));  // already gone is fine
  EXPECT_FALSE(files.ReadAllText(dir / "c"));
}

TEST(Files, OverwriteReusesAFileButNeverWritesThroughASecondName) {
  platform::TempFolder dir;
  auto& files = Files::Current();
  ASSERT_TRUE(files.Overwrite(dir / "a", "a long first text"));
  // The second text is shorter on purpose. A reused file that was not cut to the new length would
  // read "shortg first text".
  ASSERT_TRUE(files.Overwrite(dir / "a", "short"));
  EXPECT_EQ(Read(dir / "a"), "short");
  std::filesystem::create_hard_link(dir / "a", dir / "b");  // what a replace cut short leaves
  // Both names now lead to the same file, so writing in place through b would change a as well.
  // Overwrite has to give b a file of its own, and a still reads "short".
  ASSERT_TRUE(files.Overwrite(dir / "b", "changed"));
  EXPECT_EQ(Read(dir / "b"), "changed");
  EXPECT_EQ(Read(dir / "a"), "short");
  ASSERT_TRUE(files.Exchange(dir / "a", dir / "b"));
  EXPECT_EQ(Read(dir / "a"), "changed");
  EXPECT_EQ(Read(dir / "b"), "short");
  // With one side missing there is nothing to swap, and the side that exists must keep its text.
  EXPECT_FALSE(files.Exchange(dir / "a", dir / "missing"));
  EXPECT_EQ(Read(dir / "a"), "changed");
}

TEST(FaultyFiles, CrashCutsAWriteShortAndStopsLaterSteps) {
  platform::TempFolder dir;
  auto faulty = std::make_shared<FaultyFiles>();
  // Step 0 is the next step taken. The crash leaves the first three of the six characters on disk,
  // and the write of b fails without creating a file, yet both attempts are recorded.
  faulty->FailStep(0, FaultyFiles::Mode::Crash);
  EXPECT_FALSE(faulty->Write(dir / "a", "abcdef"));
  EXPECT_FALSE(faulty->Write(dir / "b", "x"));
  EXPECT_EQ(Read(dir / "a"), "abc");
  EXPECT_FALSE(Files::Current().Exists(dir / "b"));
  EXPECT_EQ(faulty->steps(), (std::vector<std::string>{"Write a", "Write b"}));
}

TEST(FaultyFiles, TakingTheStepsKeepsAStepFailureInPlace) {
  platform::TempFolder dir;
  auto faulty = std::make_shared<FaultyFiles>();
  ASSERT_TRUE(faulty->Write(dir / "a", "x"));
  // Steps are counted from this call, so the earlier write of "a" does not matter: b is step 0, c
  // is step 1 and d is step 2. TakeSteps empties the record in between but must not restart that
  // count.
  faulty->FailStep(2, FaultyFiles::Mode::Error);
  ASSERT_TRUE(faulty->Write(dir / "b", "x"));
  EXPECT_EQ(faulty->TakeSteps(), (std::vector<std::string>{"Write a", "Write b"}));
  EXPECT_TRUE(faulty->steps().empty());
  ASSERT_TRUE(faulty->Write(dir / "c", "x"));
  EXPECT_FALSE(faulty->Write(dir / "d", "x"));  // still the third step after FailStep
  EXPECT_EQ(faulty->steps(), (std::vector<std::string>{"Write c", "Write d"}));
}

TEST(FaultyFiles, CountsTheNewVersionsOfTheNamedFiles) {
  platform::TempFolder dir;
  auto faulty = std::make_shared<FaultyFiles>();
  ASSERT_TRUE(faulty->Write(dir / "save.tmp", "x"));       // a first write
  ASSERT_TRUE(faulty->Overwrite(dir / "save.next", "x"));  // a later one
  ASSERT_TRUE(faulty->Write(dir / "other.tmp", "x"));
  ASSERT_TRUE(faulty->Write(dir / "save", "x"));  // not through a companion
  // The writes to save.tmp and save.next make the 2. The one to other.tmp belongs to a name not
  // asked for, the one to plain "save" does not count, and "third" has no writes to add.
  EXPECT_EQ(faulty->TakeVersionsWritten({"save", "third"}), 2);
  EXPECT_EQ(faulty->TakeVersionsWritten({"save"}), 0);  // taken already
}

TEST(FaultyFiles, ErrorFailsOnlyTheChosenCalls) {
  platform::TempFolder dir;
  auto faulty = std::make_shared<FaultyFiles>();
  // The fault is tied to one operation, one file name and a number of calls. The write of "a"
  // therefore passes, two reads fail, and the third read finds the fault used up.
  faulty->FailOp(FaultyFiles::Op::Read, "a", 2);
  ASSERT_TRUE(faulty->Write(dir / "a", "text"));
  EXPECT_FALSE(faulty->ReadAllText(dir / "a"));
  EXPECT_FALSE(faulty->ReadAllText(dir / "a"));
  EXPECT_EQ(faulty->ReadAllText(dir / "a").value_or(""), "text");
}

TEST(DataFolder, ExplicitFolderThenEnvironment) {
  platform::TempFolder dir;
  const std::string fromEnv = dir / "env";
  // The parent "arg" does not exist either, so Resolve has to create more than one level.
  const std::string fromArg = dir / "arg/nested";
  // The variable is already set while the explicit folder is resolved, which shows that the
  // argument wins. An empty argument then falls back to the variable.
  setenv("QM_DATA_DIR", fromEnv.c_str(), 1);
  EXPECT_EQ(platform::DataFolder::Resolve(fromArg), fromArg);
  EXPECT_TRUE(std::filesystem::is_directory(fromArg));
  EXPECT_EQ(platform::DataFolder::Resolve(""), fromEnv);
  EXPECT_TRUE(std::filesystem::is_directory(fromEnv));
  // The environment belongs to the whole process, so the variable would otherwise reach later
  // tests.
  unsetenv("QM_DATA_DIR");
  std::string error;
  // A plain file holds the name, so no folder can be made there. Resolve answers with an empty
  // path and puts the reason in `error`.
  ASSERT_TRUE(Files::Current().Write(dir / "file", "x"));
  EXPECT_EQ(platform::DataFolder::Resolve(dir / "file", &error), "");
  EXPECT_FALSE(error.empty());
}

TEST(DataFolder, AFolderWhereNothingCanBeSavedIsRefusedAtStart) {
  struct Case {
    const char* name;
    FaultyFiles::Op op;  // the probe's step that fails, as on a read-only folder or a full disk
  };
  // Each pass breaks one operation on the probe file. A folder is accepted only if writing,
  // flushing, reading and deleting all work there.
  for (const Case& c : {Case{"read-only", FaultyFiles::Op::Write}, Case{"full disk", FaultyFiles::Op::Flush},
                        Case{"no removal", FaultyFiles::Op::Delete}, Case{"unreadable", FaultyFiles::Op::Read}}) {
    platform::TempFolder dir;
    auto faulty = std::make_shared<FaultyFiles>();
    // The replacement lasts for one pass. The check of `fine` after the loop runs outside this
    // scope and uses the real files.
    platform::ScopedFiles use(faulty);
    faulty->FailOp(c.op, ".quillmoor-probe");
    std::string error;
    EXPECT_EQ(platform::DataFolder::Resolve(dir.str(), &error), "") << c.name;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix of
    // the message. The reason follows the folder name.
    EXPECT_EQ(error.rfind("cannot use data folder " + dir.str() + ": ", 0), 0u) << error;
    // When deletion is the operation that fails, the probe file may stay behind. After the other
    // faults the folder must be empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.str()) || c.op == FaultyFiles::Op::Delete) << c.name;
  }
  platform::TempFolder fine;
  EXPECT_EQ(platform::DataFolder::Resolve(fine.str()), fine.str());
  EXPECT_TRUE(std::filesystem::is_empty(fine.str()));  // the probe leaves nothing behind
}

TEST(DataFolder, AFolderThePlayerCannotEnterIsRefused) {
  // The superuser can enter a folder whatever its permission bits say, so the refusal could not be
  // provoked.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  platform::TempFolder dir;
  std::filesystem::permissions(dir.str(), std::filesystem::perms::none);
  std::string error;
  EXPECT_EQ(platform::DataFolder::Resolve(dir.str(), &error), "");
  EXPECT_NE(error.find("cannot use data folder"), std::string::npos) << error;
  // A folder without permissions cannot be listed, so they are given back before `dir` goes out of
  // scope.
  std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_all);
}

TEST(Files, OnlyNothingThereIsMissing) {
  platform::TempFolder dir;
  auto& files = Files::Current();
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "loop", dir / "loop");  // its check fails with a loop of links
  // A folder and a link that cannot be followed both count as existing, though neither can be read
  // as text. An unreadable name is thus not mistaken for a free one.
  EXPECT_TRUE(files.Exists(dir / "folder"));
  EXPECT_TRUE(files.Exists(dir / "loop"));
  EXPECT_FALSE(files.ReadAllText(dir / "folder"));
  EXPECT_FALSE(files.ReadAllText(dir / "loop"));
  EXPECT_FALSE(files.Exists(dir / "nothing"));
}

}  // namespace
