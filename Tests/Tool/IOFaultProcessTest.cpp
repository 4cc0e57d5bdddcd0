// The built program on a disk that fails from outside it: the failing disk
// (Tests/Support/FailingDisk) preloaded into the probe fails the reads, writes, status reads or
// access tests of the working copy, the user's file or the save's own files while its trigger
// file exists, folders go away under an open project, and another program swaps the user's
// folder at a chosen call of a save. Whatever the disk does, the tool tells it in a box, keeps
// the project open with its edits and saves them once the disk is well again; it never ends with
// a fatal error, and never takes another file for the user's.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "ProjectFiles.h"
#include "Support/FileAccess.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Translation/Form.h"

using Testing::Contains;

namespace
{
  bool FileExists(const std::string& Path)
  {
    struct stat Status;
    return stat(Path.c_str(), &Status) == 0;
  }

  std::string ReadIfPresent(const std::string& Path)
  {
    return FileExists(Path) ? Testing::ReadWholeFile(Path) : std::string();
  }

  std::string LinkContent(const std::string& Path)
  {
    char Content[256];
    const ssize_t Length = readlink(Path.c_str(), Content, sizeof Content);
    return Length < 0 ? "(no link)" : std::string(Content, static_cast<std::size_t>(Length));
  }

  // The bytes of a project with one form, its German caption not yet translated; its button
  // gives the form its node in the tree. A Filler of n bytes adds a data block of that size.
  std::string ProjectBytes(std::size_t Filler = 0)
  {
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo project"));
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Component ID=\"Ok\" IDRef=\"3\" Type=\"TButton\">"
                    "<Caption>OK</Caption></Component><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
    if (Filler > 0)
      Builder.AddPicture(Testing::PatternBytes(Filler));
    return Builder.WithCheckSum().Build().GetBytes();
  }

  // The German caption of the form in the file at Path, opened as the tool opens it.
  std::string SavedCaption(const std::string& Path)
  {
    Testing::TScratchFolder Work;
    Testing::TScopedEnvironment Temp("TMP", Work.GetPath());
    Desktop::TScopedUiRecorder Quiet;
    std::unique_ptr<Translation::TTranslationProject> Reopened = OpenTranslationProject(Path);
    if (!Reopened)
      return "(does not open: " + (Quiet->GetBoxes().empty() ? std::string() : Quiet->GetBoxes()[0].Text) + ")";
    return Reopened->GetForm(0)->GetCaption("de");
  }

  // A box of the UI log: its caption and text, with line ends as the log writes them ("\n").
  struct TBox
  {
    std::string Caption;
    std::string Text;
  };

  std::vector<TBox> BoxesOf(const std::string& Log)
  {
    std::vector<TBox> Boxes;
    std::istringstream Lines(Log);
    for (std::string Line; std::getline(Lines, Line);)
    {
      std::vector<std::string> Fields;
      std::istringstream Parts(Line);
      for (std::string Field; std::getline(Parts, Field, '\t');)
        Fields.push_back(Field);
      if (Fields.size() == 6 && Fields[0] == "box")
        Boxes.push_back({Fields[3], Fields[4]});
    }
    return Boxes;
  }

  // The line that the probe writes after a step (ToolProbe.cpp, RunSteps).
  std::string StepLine(const std::string& Verb, int Boxes, bool Modified, const std::string& Caption,
                       const std::string& File)
  {
    return Verb + ": boxes " + std::to_string(Boxes) + ", modified " + (Modified ? "yes" : "no") + ", caption " +
           Caption + ", file " + File + "\n";
  }

  // The result of one run of the probe.
  struct TRun
  {
    int ExitCode;
    // The lines of the steps that ended, the UI log and the program's standard error.
    std::string Steps;
    std::string Log;
    std::string Errors;
  };

  // The folders of one run of the probe: the user's files in "files", the working copies in
  // "tmp", and the failing disk's trigger, which fails the chosen calls on the working copies
  // alone.
  struct TProbeSite
  {
    TProbeSite()
    {
      mkdir(Scratch.PathOf("runtime").c_str(), 0700);
      mkdir(Temp.c_str(), 0700);
      mkdir(Files.c_str(), 0755);
    }

    // Writes Bytes as the user's file files/Demo.vtrf and gives its path.
    std::string WriteDemo(const std::string& Bytes) const
    {
      const std::string Path = Files + "/Demo.vtrf";
      Testing::WriteWholeFile(Path, Bytes);
      return Path;
    }

    // The probe opens File and runs Steps (ToolProbe.cpp, RunStep) while the calls of the
    // kind FailingCalls ("read", "write", "both") fail on the working copies whenever a step
    // has switched the failing disk on: from the FailFrom-th such call on.
    TRun Run(const std::string& File, const std::vector<std::string>& Steps, const char* FailingCalls,
             int FailFrom = 1) const
    {
      std::string StepLines;
      for (const std::string& Step : Steps)
        StepLines += Step + "\n";
      QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
      const auto Set = [&Environment](const char* Name, const std::string& Value) {
        Environment.insert(Name, QString::fromStdString(Value));
      };
      Set("QT_QPA_PLATFORM", "offscreen");
      Set("XDG_DATA_HOME", Scratch.PathOf("data"));
      Set("XDG_CONFIG_HOME", Scratch.PathOf("config"));
      Set("XDG_RUNTIME_DIR", Scratch.PathOf("runtime"));
      Set("VORLAIN_SETTINGS", Scratch.PathOf("settings.ini"));
      Set("VORLAIN_TEST_UI_LOG", UiLog);
      Set("VORLAIN_PROBE", "steps");
      Set("VORLAIN_PROBE_STEPS", StepLines);
      Set("VORLAIN_PROBE_OUT", Output);
      Set("TMP", Temp);
      // Qt's own allocations that live until the process ends are no finding of these tests.
      Set("ASAN_OPTIONS", "detect_leaks=0");
      Set("LD_PRELOAD", VORLAIN_FAILING_DISK_PRELOAD);
      Set("VORLAIN_FAILING_DISK_TRIGGER", Scratch.PathOf("trigger"));
      Set("VORLAIN_FAILING_DISK_MATCH", Temp + "/Temp#");
      Set("VORLAIN_FAILING_DISK_CALLS", FailingCalls);
      Set("VORLAIN_FAILING_DISK_FROM", std::to_string(FailFrom));
      for (const std::pair<const std::string, std::string>& Setting : Disk)
        Set(Setting.first.c_str(), Setting.second);
      QProcess Process;
      Process.setProcessEnvironment(Environment);
      Process.start(VORLAIN_TOOL_PROBE, {"/NS", QString::fromStdString(File)});
      EXPECT_TRUE(Process.waitForFinished(60000));
      EXPECT_EQ(QProcess::NormalExit, Process.exitStatus());
      return {Process.exitCode(), ReadIfPresent(Output), ReadIfPresent(UiLog),
              Process.readAllStandardError().toStdString()};
    }

    // The message of the error report that a fatal error leaves; none without a report.
    std::string ReportedError() const
    {
      const std::string Report = ReadIfPresent(Scratch.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg"));
      const std::string::size_type Begin = Report.find("<Message>");
      const std::string::size_type End = Report.find("</Message>");
      if (Begin == std::string::npos || End == std::string::npos)
        return Report;
      return Report.substr(Begin, End - Begin);
    }

    // The working copies in the temporary folder; none once the project closed.
    std::set<std::string> WorkingCopies() const
    {
      std::set<std::string> Copies;
      for (const std::string& Name : Testing::FilesIn(Temp))
        if (Name.compare(0, 5, "Temp#") == 0)
          Copies.insert(Name);
      return Copies;
    }

    // Settings of the failing disk in place of those Run gives (VORLAIN_FAILING_DISK_...).
    std::map<std::string, std::string> Disk;
    Testing::TScratchFolder Scratch;
    const std::string Temp = Scratch.PathOf("tmp");
    const std::string Files = Scratch.PathOf("files");
    const std::string Output = Scratch.PathOf("out");
    const std::string UiLog = Scratch.PathOf("ui.log");
  };

  // The one box of a save into a folder that is not there.
  void ExpectOneMissingFolderBox(const std::string& Log)
  {
    const std::vector<TBox> Boxes = BoxesOf(Log);
    ASSERT_EQ(1u, Boxes.size()) << Log;
    EXPECT_EQ("Save Translator's File", Boxes[0].Caption);
    EXPECT_TRUE(Contains(Boxes[0].Text, "No such file or directory") || Contains(Boxes[0].Text, "does not exist"))
      << Boxes[0].Text;
  }

  // The user's file reached through files/Link.vtrf -> ../real/Real.vtrf, and the folder of
  // the file goes away before Save: the save is told in a box and the project stays open with
  // its edit; once the folder is back, Save writes the file where the link leads, and the link
  // stays.
  TEST(IOFaultProcessTest, SavingThroughALinkWhoseFolderWentAwayIsToldAndSavesOnceItIsBack)
  {
    TProbeSite Site;
    const std::string Bytes = ProjectBytes();
    const std::string Real = Site.Scratch.PathOf("real");
    const std::string Gone = Site.Scratch.PathOf("gone");
    ASSERT_EQ(0, mkdir(Real.c_str(), 0755));
    Testing::WriteWholeFile(Real + "/Real.vtrf", Bytes);
    const std::string Link = Site.Files + "/Link.vtrf";
    ASSERT_EQ(0, symlink("../real/Real.vtrf", Link.c_str()));
    const std::string Snapshot = Site.Scratch.PathOf("snapshot");

    const TRun Result = Site.Run(Link,
                                 {"edit", "rename\t" + Real + "\t" + Gone, "save",
                                  "copy\t" + Gone + "/Real.vtrf\t" + Snapshot, "rename\t" + Gone + "\t" + Real, "save"},
                                 "both");

    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    EXPECT_EQ("", Site.ReportedError());
    EXPECT_EQ(StepLine("edit", 0, true, "Haupt", "Link.vtrf") + StepLine("rename", 0, true, "Haupt", "Link.vtrf") +
                StepLine("save", 1, true, "Haupt", "Link.vtrf") + StepLine("copy", 0, true, "Haupt", "Link.vtrf") +
                StepLine("rename", 0, true, "Haupt", "Link.vtrf") + StepLine("save", 0, false, "Haupt", "Link.vtrf"),
              Result.Steps);
    EXPECT_EQ(Bytes, ReadIfPresent(Snapshot)) << "the failed save changed the file";
    EXPECT_EQ("../real/Real.vtrf", LinkContent(Link));
    EXPECT_EQ(std::set<std::string>{"Link.vtrf"}, Testing::FilesIn(Site.Files));
    EXPECT_EQ(std::set<std::string>{"Real.vtrf"}, Testing::FilesIn(Real));
    EXPECT_EQ("Haupt", SavedCaption(Real + "/Real.vtrf"));
    EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
    ExpectOneMissingFolderBox(Result.Log);
  }

  // Root edits a file of the user 65534 (mode 0666, in a folder that user may write); the user
  // deletes it and puts a link into a folder that only root may enter at its name. Save makes
  // the file where the link leads as a new file of root's, with the mode of any new file: the
  // old owner and mode of the user's file are not given to a file in another place.
  TEST(IOFaultProcessTest, AFileMadeAgainThroughALinkThatAppearedIsNotGivenAway)
  {
    if (geteuid() != 0)
      GTEST_SKIP() << "only root can give the user's file and folder to another user";
    TProbeSite Site;
    ASSERT_EQ(0, chown(Site.Files.c_str(), 65534, 65534));
    const std::string Private = Site.Scratch.PathOf("private");
    ASSERT_EQ(0, mkdir(Private.c_str(), 0700));
    const std::string Demo = Site.WriteDemo(ProjectBytes());
    ASSERT_EQ(0, chown(Demo.c_str(), 65534, 65534));
    ASSERT_EQ(0, chmod(Demo.c_str(), 0666));
    const Testing::TScopedUmask Umask(022);

    const TRun Result = Site.Run(Demo, {"edit", "link\t../private/victim\t" + Demo, "save"}, "write");

    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    EXPECT_EQ(StepLine("edit", 0, true, "Haupt", "Demo.vtrf") + StepLine("link", 0, true, "Haupt", "Demo.vtrf") +
                StepLine("save", 0, false, "Haupt", "Demo.vtrf"),
              Result.Steps);
    const std::string Victim = Private + "/victim";
    struct stat Status;
    ASSERT_EQ(0, stat(Victim.c_str(), &Status));
    EXPECT_EQ(0u, Status.st_uid);
    EXPECT_EQ(getegid(), Status.st_gid);
    EXPECT_EQ(0644u, Status.st_mode & 07777);
    EXPECT_EQ("Haupt", SavedCaption(Victim));
    EXPECT_EQ("../private/victim", LinkContent(Demo));
    EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
  }

  // Save As onto a link that leads into a folder that does not exist: a box, the project stays
  // open under its name with its edit; once the folder exists, Save As writes the file where
  // the link leads.
  TEST(IOFaultProcessTest, SavingAsOntoALinkIntoAMissingFolderIsToldAndSavesOnceTheFolderExists)
  {
    TProbeSite Site;
    const std::string Bytes = ProjectBytes();
    const std::string Demo = Site.WriteDemo(Bytes);
    const std::string Dangling = Site.Files + "/Dangling.vtrf";
    ASSERT_EQ(0, symlink("../missing/New.vtrf", Dangling.c_str()));
    const std::string Missing = Site.Scratch.PathOf("missing");
    const std::string Elsewhere = Site.Scratch.PathOf("elsewhere");
    ASSERT_EQ(0, mkdir(Elsewhere.c_str(), 0755));

    const TRun Result = Site.Run(
      Demo, {"edit", "save-as\t" + Dangling, "rename\t" + Elsewhere + "\t" + Missing, "save-as\t" + Dangling}, "both");

    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    EXPECT_EQ("", Site.ReportedError());
    EXPECT_EQ(StepLine("edit", 0, true, "Haupt", "Demo.vtrf") + StepLine("save-as", 1, true, "Haupt", "Demo.vtrf") +
                StepLine("rename", 0, true, "Haupt", "Demo.vtrf") +
                StepLine("save-as", 0, false, "Haupt", "Dangling.vtrf"),
              Result.Steps);
    EXPECT_EQ(Bytes, Testing::ReadWholeFile(Demo));
    EXPECT_EQ("../missing/New.vtrf", LinkContent(Dangling));
    EXPECT_EQ((std::set<std::string>{"Dangling.vtrf", "Demo.vtrf"}), Testing::FilesIn(Site.Files));
    EXPECT_EQ(std::set<std::string>{"New.vtrf"}, Testing::FilesIn(Missing));
    EXPECT_EQ("Haupt", SavedCaption(Missing + "/New.vtrf"));
    EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
    ExpectOneMissingFolderBox(Result.Log);
  }

  // Another program deletes the working copy of the open project, and the project opened next
  // takes its free name; the close of the first project, once the next is open, leaves the new
  // working copy, which still saves.
  TEST(IOFaultProcessTest, AWorkingCopyDeletedFromOutsideLeavesItsNameToTheNextOne)
  {
    TProbeSite Site;
    const std::string Bytes = ProjectBytes();
    const std::string Demo = Site.WriteDemo(Bytes);
    const std::string OtherBytes = ProjectBytes(1024);
    const std::string Other = Site.Files + "/Other.vtrf";
    Testing::WriteWholeFile(Other, OtherBytes);
    const std::string First = Site.Temp + "/Temp#1.~TRPRJ";
    const std::string Snapshot = Site.Scratch.PathOf("snapshot");

    const TRun Result =
      Site.Run(Demo, {"delete\t" + First, "open\t" + Other, "copy\t" + First + "\t" + Snapshot, "edit", "save"}, "both");

    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    EXPECT_EQ("", Site.ReportedError());
    EXPECT_EQ(StepLine("delete", 0, false, "", "Demo.vtrf") + StepLine("open", 0, false, "", "Other.vtrf") +
                StepLine("copy", 0, false, "", "Other.vtrf") + StepLine("edit", 0, true, "Haupt", "Other.vtrf") +
                StepLine("save", 0, false, "Haupt", "Other.vtrf"),
              Result.Steps);
    EXPECT_TRUE(ReadIfPresent(Snapshot) == OtherBytes) << "the working copy of the project open now was deleted";
    EXPECT_EQ("Haupt", SavedCaption(Other));
    EXPECT_EQ(Bytes, Testing::ReadWholeFile(Demo));
    EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
  }

  struct TWriteFaultCase
  {
    const char* Name;
    // The filler of the project (ProjectBytes): the tool gathers small writes into a file larger
    // than its write buffer and writes them later, while those into a small file go to the disk
    // at once, so the two meet the failing disk on different ways.
    std::size_t Filler;
    // Whether Save is tried once while the working copy still cannot be written.
    bool SaveWhileFailing;
  };

  const TWriteFaultCase WRITE_FAULT_CASES[] = {
    {"small file, the disk heals before Save", 0, false},
    {"small file, Save while the disk fails, and again after", 0, true},
    {"large file, the disk heals before Save", 64 * 1024, false},
    {"large file, Save while the disk fails, and again after", 64 * 1024, true},
  };

  // Every write of the working copy fails while the translator edits: the edit is told once,
  // with the system's reason and that Save tries again, and stays in the project; a Save
  // while the disk still fails is told in its own box and leaves the user's file as it was;
  // once the disk is well, Save writes the edit.
  TEST(IOFaultProcessTest, AWriteErrorOfTheWorkingCopyDuringAnEditIsToldAndSaveWritesTheEditLater)
  {
    for (const TWriteFaultCase& Case : WRITE_FAULT_CASES)
    {
      SCOPED_TRACE(Case.Name);
      TProbeSite Site;
      const std::string Bytes = ProjectBytes(Case.Filler);
      const std::string Demo = Site.WriteDemo(Bytes);
      const std::string Snapshot = Site.Scratch.PathOf("snapshot");
      std::vector<std::string> Steps = {"fail-disk", "edit"};
      std::string Expected =
        StepLine("fail-disk", 0, false, "", "Demo.vtrf") + StepLine("edit", 1, true, "Haupt", "Demo.vtrf");
      if (Case.SaveWhileFailing)
      {
        Steps.insert(Steps.end(), {"save", "copy\t" + Demo + "\t" + Snapshot});
        Expected += StepLine("save", 1, true, "Haupt", "Demo.vtrf") + StepLine("copy", 0, true, "Haupt", "Demo.vtrf");
      }
      Steps.insert(Steps.end(), {"heal-disk", "save"});
      Expected +=
        StepLine("heal-disk", 0, true, "Haupt", "Demo.vtrf") + StepLine("save", 0, false, "Haupt", "Demo.vtrf");

      const TRun Result = Site.Run(Demo, Steps, "write");

      EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
      EXPECT_EQ("", Site.ReportedError());
      EXPECT_EQ(Expected, Result.Steps);
      const std::vector<TBox> Boxes = BoxesOf(Result.Log);
      EXPECT_EQ(Case.SaveWhileFailing ? 2u : 1u, Boxes.size()) << Result.Log;
      for (const TBox& Box : Boxes)
      {
        EXPECT_TRUE(Contains(Box.Text, "Input/output error")) << Box.Text;
        EXPECT_FALSE(Contains(Box.Text, "damaged")) << Box.Text;
      }
      if (!Boxes.empty())
      {
        EXPECT_TRUE(Contains(Boxes[0].Text, "Save")) << "the edit's box does not tell of Save: " << Boxes[0].Text;
      }
      if (Case.SaveWhileFailing)
      {
        if (Boxes.size() == 2)
        {
          EXPECT_EQ("Save Translator's File", Boxes[1].Caption);
        }
        EXPECT_EQ(Bytes, ReadIfPresent(Snapshot)) << "the failed save changed the file";
      }
      EXPECT_EQ("Haupt", SavedCaption(Demo));
      EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Site.Files));
      EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
    }
  }

  // Every read of the working copy fails during a save: one box with the system's reason, the
  // user's file stays byte for byte as it was, and the project is not taken for damaged: once
  // the disk is well, the next save goes through. The reads fail while the save moves the
  // edit's blocks into place (the first save of the edit), or while it stamps the check sum
  // and copies the working copy (Save As onto the file itself, after the edit was saved). A
  // small project and a large one, which the tool reads on different ways (straight from the
  // disk, or through its read cache).
  TEST(IOFaultProcessTest, AReadErrorOfTheWorkingCopyDuringSaveIsToldAndTheNextSaveSucceeds)
  {
    for (const bool EditSaved : {false, true})
      for (const std::size_t Filler : {std::size_t(0), std::size_t(64 * 1024)})
      {
        SCOPED_TRACE(std::string(EditSaved ? "Save As after the edit was saved" : "the edit's first save") +
                     ", filler of " + std::to_string(Filler) + " bytes");
        TProbeSite Site;
        const std::string Bytes = ProjectBytes(Filler);
        const std::string Demo = Site.WriteDemo(Bytes);
        const std::string Before = Site.Scratch.PathOf("before");
        const std::string Snapshot = Site.Scratch.PathOf("snapshot");
        // The save that meets the failing disk, and the one after it.
        const std::string SaveStep = EditSaved ? "save-as" : "save";
        const std::string SaveCommand = EditSaved ? "save-as\t" + Demo : "save";

        std::vector<std::string> Steps = {"edit"};
        std::string Expected = StepLine("edit", 0, true, "Haupt", "Demo.vtrf");
        if (EditSaved)
        {
          Steps.insert(Steps.end(), {"save"});
          Expected += StepLine("save", 0, false, "Haupt", "Demo.vtrf");
        }
        Steps.insert(Steps.end(), {"copy\t" + Demo + "\t" + Before, "fail-disk", SaveCommand,
                                   "copy\t" + Demo + "\t" + Snapshot, "heal-disk", SaveCommand});
        Expected += StepLine("copy", 0, !EditSaved, "Haupt", "Demo.vtrf") +
                    StepLine("fail-disk", 0, !EditSaved, "Haupt", "Demo.vtrf") +
                    StepLine(SaveStep, 1, !EditSaved, "Haupt", "Demo.vtrf") +
                    StepLine("copy", 0, !EditSaved, "Haupt", "Demo.vtrf") +
                    StepLine("heal-disk", 0, !EditSaved, "Haupt", "Demo.vtrf") +
                    StepLine(SaveStep, 0, false, "Haupt", "Demo.vtrf");

        const TRun Result = Site.Run(Demo, Steps, "read");

        EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
        EXPECT_EQ("", Site.ReportedError());
        EXPECT_EQ(Expected, Result.Steps);
        EXPECT_TRUE(ReadIfPresent(Before) == ReadIfPresent(Snapshot)) << "the failed save changed the file";
        if (!EditSaved)
        {
          EXPECT_EQ(Bytes, ReadIfPresent(Snapshot));
        }
        EXPECT_EQ("Haupt", SavedCaption(Demo));
        EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Site.Files));
        EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
        const std::vector<TBox> Boxes = BoxesOf(Result.Log);
        EXPECT_EQ(1u, Boxes.size()) << Result.Log;
        for (const TBox& Box : Boxes)
        {
          EXPECT_EQ("Save Translator's File", Box.Caption);
          EXPECT_TRUE(Contains(Box.Text, "Input/output error")) << Box.Text;
          EXPECT_FALSE(Contains(Box.Text, "damaged")) << Box.Text;
          EXPECT_FALSE(Contains(Box.Text, "past end of file")) << Box.Text;
        }
      }
  }

  // The disk fails every write of the working copy from the k-th write of a save on: one box
  // with the system's reason, the user's file as it was and no word of damage; once the disk is
  // well, the next save finishes the broken one, and the user's file is, byte for byte, the one
  // a save without the fault writes. A small project for every k up to the first that the save
  // does not reach, and, at every third k, one whose save moves a block larger than the tool's
  // write buffer.
  TEST(IOFaultProcessTest, ASaveBrokenOffAtAnyWriteIsFinishedByTheNextSave)
  {
    for (const std::size_t Filler : {std::size_t(0), std::size_t(64 * 1024)})
    {
      SCOPED_TRACE("filler of " + std::to_string(Filler) + " bytes");
      const int Step = Filler == 0 ? 1 : 3;
      const std::string Bytes = ProjectBytes(Filler);
      TProbeSite Reference;
      const std::string ReferenceDemo = Reference.WriteDemo(Bytes);
      ASSERT_EQ(0, Reference.Run(ReferenceDemo, {"edit", "save"}, "write").ExitCode);
      const std::string Saved = Testing::ReadWholeFile(ReferenceDemo);
      ASSERT_NE(Bytes, Saved);

      int Broken = 0;
      for (int From = 1;; From += Step)
      {
        SCOPED_TRACE("failing from write " + std::to_string(From));
        TProbeSite Site;
        const std::string Demo = Site.WriteDemo(Bytes);
        const std::string Snapshot = Site.Scratch.PathOf("snapshot");
        const TRun Result = Site.Run(
          Demo, {"edit", "fail-disk", "save", "copy\t" + Demo + "\t" + Snapshot, "heal-disk", "save"}, "write", From);

        EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
        EXPECT_EQ("", Site.ReportedError());
        EXPECT_TRUE(Saved == ReadIfPresent(Demo)) << SavedCaption(Demo);
        EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Site.Files));
        EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
        const std::vector<TBox> Boxes = BoxesOf(Result.Log);
        for (const TBox& Box : Boxes)
        {
          EXPECT_TRUE(Contains(Box.Text, "Input/output error")) << Box.Text;
          EXPECT_FALSE(Contains(Box.Text, "damaged")) << Box.Text;
        }
        const bool BrokenOff = ReadIfPresent(Snapshot) == Bytes;
        if (BrokenOff)
        {
          ++Broken;
          ASSERT_EQ(1u, Boxes.size()) << Result.Log;
          EXPECT_EQ("Save Translator's File", Boxes[0].Caption);
        }
        else
        {
          // The save reached the user's file; only its working copy's last header write failed,
          // or no write of the save failed at all.
          EXPECT_TRUE(ReadIfPresent(Snapshot) == Saved);
          EXPECT_GE(1u, Boxes.size()) << Result.Log;
          if (Boxes.empty())
            break;
          EXPECT_EQ("Save Translator's File", Boxes[0].Caption);
          EXPECT_NE(Boxes[0].Text.find("' is saved, but its working copy could not take the saved state"),
                    std::string::npos)
            << Boxes[0].Text;
        }
      }
      EXPECT_GT(Broken, 4);
    }
  }

  // The line of the Index-th step (from 0) that the probe wrote.
  std::string NthStep(const std::string& Steps, std::size_t Index)
  {
    std::istringstream Lines(Steps);
    std::string Line;
    for (std::size_t i = 0; i <= Index; ++i)
      if (!std::getline(Lines, Line))
        return "(no step " + std::to_string(Index) + ")";
    return Line;
  }

  // The status reads of the save's own files beside the user's file failing, two in a row from
  // each one in turn, as a network folder that loses its server for a moment does; and the
  // same with a copy that a killed save left beside the file. A save that says it saved holds
  // the edit in the user's file; one that cannot tell says so in a box and keeps the edit,
  // which the next save writes. Nothing ends the program, the killed save's copy stays, and
  // every file of the save's own that the first save could not tell is gone after the next.
  TEST(IOFaultProcessTest, AStatusOfTheSavesOwnFilesThatCannotBeReadNeverPassesForAnAnswer)
  {
    const std::string Bytes = ProjectBytes();
    for (const bool Leftover : {false, true})
      for (int k = 1; k <= 8; ++k)
      {
        SCOPED_TRACE(std::string(Leftover ? "a killed save's copy beside the file, " : "") + "failing from status read " +
                     std::to_string(k));
        TProbeSite Site;
        const std::string Demo = Site.WriteDemo(Bytes);
        const std::string Killed = Site.Files + "/Temp#1.~TRPRJ";
        if (Leftover)
          Testing::WriteWholeFile(Killed, "left by a killed save");
        const std::string Snapshot = Site.Scratch.PathOf("snapshot");
        Site.Disk = {{"VORLAIN_FAILING_DISK_MATCH", Site.Files + "/Temp#"},
                     {"VORLAIN_FAILING_DISK_ERRNO", "5"},
                     {"VORLAIN_FAILING_DISK_COUNT", "2"}};

        const TRun Result =
          Site.Run(Demo, {"edit", "fail-disk", "save", "heal-disk", "copy\t" + Demo + "\t" + Snapshot, "save"}, "status", k);

        EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
        EXPECT_EQ("", Site.ReportedError());
        const std::string FirstSave = NthStep(Result.Steps, 2);
        const std::vector<TBox> Boxes = BoxesOf(Result.Log);
        if (Contains(FirstSave, "modified no"))
        {
          EXPECT_TRUE(Boxes.empty()) << Result.Log;
          EXPECT_EQ("Haupt", SavedCaption(Snapshot)) << "the save said it saved";
        }
        else
        {
          ASSERT_EQ(1u, Boxes.size()) << Result.Log;
          EXPECT_TRUE(Contains(Boxes[0].Text, "Input/output error")) << Boxes[0].Text;
          EXPECT_EQ(Bytes, ReadIfPresent(Snapshot));
          EXPECT_TRUE(Contains(NthStep(Result.Steps, 5), "modified no")) << Result.Steps;
        }
        EXPECT_EQ("Haupt", SavedCaption(Demo));
        if (Leftover)
        {
          EXPECT_EQ("left by a killed save", ReadIfPresent(Killed));
        }
        const std::set<std::string> Left =
          Leftover ? std::set<std::string>{"Demo.vtrf", "Temp#1.~TRPRJ"} : std::set<std::string>{"Demo.vtrf"};
        EXPECT_EQ(Left, Testing::FilesIn(Site.Files));
      }
  }

  // One status read of the working copy failing right after the tool's own write, at each
  // position of a save in turn: a status that could not be read is never taken for another
  // program's change, so the project is never damaged and the edit is saved.
  TEST(IOFaultProcessTest, OneFailedStatusReadOfTheWorkingCopyNeverDamagesTheProject)
  {
    const std::string Bytes = ProjectBytes();
    for (int k = 1; k <= 48; k += 3)
    {
      SCOPED_TRACE("status read " + std::to_string(k) + " failing");
      TProbeSite Site;
      const std::string Demo = Site.WriteDemo(Bytes);
      Site.Disk = {{"VORLAIN_FAILING_DISK_COUNT", "1"}};

      const TRun Result = Site.Run(Demo, {"edit", "fail-disk", "save", "heal-disk", "edit", "save"}, "status", k);

      EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
      EXPECT_EQ("", Site.ReportedError());
      for (const TBox& Box : BoxesOf(Result.Log))
      {
        EXPECT_FALSE(Contains(Box.Text, "damaged")) << Box.Text;
        EXPECT_FALSE(Contains(Box.Text, "Another program has changed")) << Box.Text;
      }
      EXPECT_TRUE(Contains(NthStep(Result.Steps, 5), "modified no")) << Result.Steps;
      EXPECT_EQ("Haupt", SavedCaption(Demo));
      EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
    }
  }

  // The user's folder renamed away by another program, and a link to a private folder put at
  // its name, at the save's first write into the working copy, once with the user's file
  // deleted before the save, once with it there and a file of the same name in the private
  // folder. The save goes on in the folder it began in: the private folder is left as it was,
  // and the file in the user's folder keeps its owner and mode.
  TEST(IOFaultProcessTest, AFolderSwappedDuringTheSaveNeverTakesTheSaveElsewhere)
  {
    const bool Root = geteuid() == 0;
    for (const bool Deleted : {true, false})
    {
      SCOPED_TRACE(Deleted ? "the user's file deleted before the save" : "the user's file there");
      TProbeSite Site;
      const std::string Moved = Site.Scratch.PathOf("moved");
      const std::string Private = Site.Scratch.PathOf("private");
      ASSERT_EQ(0, mkdir(Private.c_str(), 0700));
      const std::string Demo = Site.WriteDemo(ProjectBytes());
      ASSERT_EQ(0, chmod(Demo.c_str(), 0666));
      if (Root)
      {
        ASSERT_EQ(0, chown(Site.Files.c_str(), 65534, 65534));
        ASSERT_EQ(0, chown(Demo.c_str(), 65534, 65534));
      }
      if (!Deleted)
      {
        Testing::WriteWholeFile(Private + "/Demo.vtrf", "private");
        ASSERT_EQ(0, chmod((Private + "/Demo.vtrf").c_str(), 0600));
      }
      const Testing::TScopedUmask Umask(022);
      Site.Disk = {{"VORLAIN_FAILING_DISK_ACTION",
                    "mv '" + Site.Files + "' '" + Moved + "' && ln -s '" + Private + "' '" + Site.Files + "'"}};
      std::vector<std::string> Steps{"edit"};
      if (Deleted)
        Steps.push_back("delete\t" + Demo);
      Steps.insert(Steps.end(), {"fail-disk", "save"});

      const TRun Result = Site.Run(Demo, Steps, "write");

      EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
      EXPECT_EQ("", Site.ReportedError());
      EXPECT_EQ(Private, LinkContent(Site.Files)) << "the other program acted";
      EXPECT_TRUE(Contains(NthStep(Result.Steps, Steps.size() - 1), "save: boxes 0, modified no")) << Result.Steps;
      const std::set<std::string> InPrivate = Deleted ? std::set<std::string>{} : std::set<std::string>{"Demo.vtrf"};
      EXPECT_EQ(InPrivate, Testing::FilesIn(Private));
      if (!Deleted)
      {
        EXPECT_EQ("private", ReadIfPresent(Private + "/Demo.vtrf"));
        EXPECT_EQ(0600u, Testing::ModeOf(Private + "/Demo.vtrf"));
      }
      EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Moved));
      EXPECT_EQ("Haupt", SavedCaption(Moved + "/Demo.vtrf"));
      struct stat Status;
      ASSERT_EQ(0, stat((Moved + "/Demo.vtrf").c_str(), &Status));
      EXPECT_EQ(0666u, Status.st_mode & 07777);
      if (Root)
      {
        EXPECT_EQ(65534u, Status.st_uid);
        EXPECT_EQ(65534u, Status.st_gid);
      }
    }
  }

  // The steps of a probe's run in a site.
  typedef std::function<std::vector<std::string>(const TProbeSite& Site)> TSiteSteps;

  // The number of calls of the kinds Calls (TProbeSite::Run) on the files whose path holds the
  // path Match of the site that the failing disk counts while the probe runs Steps on the file
  // that Prepare writes into a fresh site, with nothing failing.
  int CountedCalls(const std::function<std::string(TProbeSite& Site)>& Prepare, const TSiteSteps& Steps,
                   const char* Calls, const std::string& Match)
  {
    TProbeSite Site;
    const std::string File = Prepare(Site);
    const std::string Log = Site.Scratch.PathOf("calls");
    Site.Disk = {{"VORLAIN_FAILING_DISK_MATCH", Site.Scratch.PathOf(Match)},
                 {"VORLAIN_FAILING_DISK_LOG", Log},
                 {"VORLAIN_FAILING_DISK_FROM", "1000000"}};
    const TRun Result = Site.Run(File, Steps(Site), Calls);
    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    std::istringstream Lines(ReadIfPresent(Log));
    int Count = 0;
    for (std::string Line; std::getline(Lines, Line);)
      ++Count;
    return Count;
  }

  // The user's folder "files" renamed away and a link to a private folder put at its name by
  // another program, at each call of a save on the files in that folder in turn; the private
  // folder holds a file of the same name (root's own, when the test runs as root, and the
  // user's folder and file those of the user 65534). The save either writes the user's file in
  // the folder it opened, or asks before it overwrites the file its path leads to by then; the
  // tool holds the file it wrote, so the next edit and Save ask too, and the default answer
  // leaves the private file as it was: its bytes, owner and mode.
  TEST(IOFaultProcessTest, AFolderSwappedAtAnyCallOfASaveNeverMakesAnotherFileTheUsers)
  {
    const bool Root = geteuid() == 0;
    const std::string Bytes = ProjectBytes();
    const auto Prepare = [&](TProbeSite& Site) {
      const std::string Private = Site.Scratch.PathOf("private");
      EXPECT_EQ(0, mkdir(Private.c_str(), 0700));
      Testing::WriteWholeFile(Private + "/Demo.vtrf", "private");
      EXPECT_EQ(0, chmod((Private + "/Demo.vtrf").c_str(), 0600));
      const std::string Demo = Site.WriteDemo(Bytes);
      EXPECT_EQ(0, chmod(Demo.c_str(), 0666));
      EXPECT_EQ(0, chmod(Site.Files.c_str(), 0777));
      if (Root)
      {
        EXPECT_EQ(0, chown(Site.Files.c_str(), 65534, 65534));
        EXPECT_EQ(0, chown(Demo.c_str(), 65534, 65534));
      }
      return Demo;
    };
    const std::vector<std::string> Steps = {"edit", "fail-disk", "save", "heal-disk", "edit\tZweite", "save"};
    const char* const Calls = "read,write,status,access";
    const int Count = CountedCalls(Prepare, [&](const TProbeSite&) { return Steps; }, Calls, "files/");
    ASSERT_GT(Count, 5);
    for (int k = 1; k <= Count; ++k)
    {
      SCOPED_TRACE("the folder swapped at call " + std::to_string(k) + " of " + std::to_string(Count));
      TProbeSite Site;
      const std::string Demo = Prepare(Site);
      const std::string Moved = Site.Scratch.PathOf("moved");
      const std::string Private = Site.Scratch.PathOf("private");
      Site.Disk = {{"VORLAIN_FAILING_DISK_MATCH", Site.Files + "/"},
                   {"VORLAIN_FAILING_DISK_ACTION",
                    "mv '" + Site.Files + "' '" + Moved + "' && ln -s '" + Private + "' '" + Site.Files + "'"}};

      const TRun Result = Site.Run(Demo, Steps, Calls, k);

      EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
      EXPECT_EQ("", Site.ReportedError());
      EXPECT_EQ(Private, LinkContent(Site.Files)) << "the other program acted";
      EXPECT_EQ("private", ReadIfPresent(Private + "/Demo.vtrf"));
      struct stat Status;
      ASSERT_EQ(0, stat((Private + "/Demo.vtrf").c_str(), &Status));
      EXPECT_EQ(0600u, Status.st_mode & 07777);
      EXPECT_EQ(geteuid(), Status.st_uid);
      EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Private));
      EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Moved));
      const bool Saved = Contains(NthStep(Result.Steps, 2), "save: boxes 0, modified no");
      if (Saved)
      {
        EXPECT_EQ("Haupt", SavedCaption(Moved + "/Demo.vtrf"));
        ASSERT_EQ(0, stat((Moved + "/Demo.vtrf").c_str(), &Status));
        EXPECT_EQ(0666u, Status.st_mode & 07777);
        EXPECT_EQ(Root ? 65534u : geteuid(), Status.st_uid);
      }
      else
      {
        EXPECT_TRUE(Contains(NthStep(Result.Steps, 2), "save: boxes 1, modified yes")) << Result.Steps;
        EXPECT_TRUE(Bytes == ReadIfPresent(Moved + "/Demo.vtrf"));
      }
      EXPECT_EQ(StepLine("save", 1, true, "Zweite", "Demo.vtrf"), NthStep(Result.Steps, 5) + "\n");
      for (const TBox& Box : BoxesOf(Result.Log))
        EXPECT_TRUE(Contains(Box.Text, "has been changed or replaced by another program")) << Box.Text;
      EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
    }
  }

  // One test of the access to the file that a Save or a Save As to a new name writes, or one read
  // of its status, failing at each such call of that save in turn, with a disk error or a
  // refusal: nothing ends the tool, and once the disk is well, the next edit and Save save
  // without a question, into the file that the first save wrote when it said it saved.
  TEST(IOFaultProcessTest, OneFailedAccessOrStatusOfTheSavedFileNeverEndsTheToolAndTheNextSaveAsksNothing)
  {
    struct TCase
    {
      const char* Name;
      // The save's step, "FILE" standing for the path of the file it writes, that file's name in
      // the user's folder, and the name that the project has when that save fails.
      const char* Step;
      const char* File;
    };
    const TCase Cases[] = {{"Save", "save", "Demo.vtrf"}, {"Save As to a new name", "save-as\tFILE", "New.vtrf"}};
    const std::string Bytes = ProjectBytes();
    const auto Prepare = [&](TProbeSite& Site) { return Site.WriteDemo(Bytes); };
    const char* const Calls = "status,access";
    for (const TCase& Case : Cases)
    {
      const TSiteSteps StepsOf = [&](const TProbeSite& Site) {
        std::string Save = Case.Step;
        const std::string::size_type At = Save.find("FILE");
        if (At != std::string::npos)
          Save.replace(At, 4, Site.Files + "/" + Case.File);
        return std::vector<std::string>{"edit", "fail-disk", Save, "heal-disk", "edit\tZweite", "save"};
      };
      const int Count = CountedCalls(Prepare, StepsOf, Calls, std::string("files/") + Case.File);
      ASSERT_GT(Count, 3) << Case.Name;
      for (const int Error : {EIO, EACCES})
        for (int k = 1; k <= Count; ++k)
        {
          SCOPED_TRACE(std::string(Case.Name) + ", " + std::strerror(Error) + " at call " + std::to_string(k) +
                       " of " + std::to_string(Count));
          TProbeSite Site;
          const std::string Demo = Prepare(Site);
          Site.Disk = {{"VORLAIN_FAILING_DISK_MATCH", Site.Files + "/" + Case.File},
                       {"VORLAIN_FAILING_DISK_ERRNO", std::to_string(Error)},
                       {"VORLAIN_FAILING_DISK_COUNT", "1"}};

          const TRun Result = Site.Run(Demo, StepsOf(Site), Calls, k);

          EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
          EXPECT_EQ("", Site.ReportedError());
          const bool Saved = Contains(NthStep(Result.Steps, 2), "modified no");
          const std::string Written = Saved ? Case.File : "Demo.vtrf";
          EXPECT_EQ(StepLine("save", 0, false, "Zweite", Written), NthStep(Result.Steps, 5) + "\n") << Result.Log;
          EXPECT_EQ("Zweite", SavedCaption(Site.Files + "/" + Written));
          for (const std::string& Name : Testing::FilesIn(Site.Files))
            EXPECT_TRUE(Name == "Demo.vtrf" || Name == Case.File) << Name;
          EXPECT_EQ(std::set<std::string>{}, Site.WorkingCopies());
          const std::vector<TBox> Boxes = BoxesOf(Result.Log);
          EXPECT_GE(1u, Boxes.size()) << Result.Log;
          for (const TBox& Box : Boxes)
            EXPECT_TRUE(Contains(Box.Text, std::strerror(Error))) << Box.Text;
        }
    }
  }

  // A Save As to a new file whose status cannot be read any more from some call on, at each such
  // call in turn: a Save As that fails says so, and says that a file is left at the chosen name
  // whenever one is there. Once the disk is well, Save As to that name saves.
  TEST(IOFaultProcessTest, AFailedSaveAsSaysWhenItLeftAFileAtTheChosenName)
  {
    const std::string Bytes = ProjectBytes();
    const auto Prepare = [&](TProbeSite& Site) { return Site.WriteDemo(Bytes); };
    const TSiteSteps StepsOf = [](const TProbeSite& Site) {
      const std::string New = Site.Files + "/New.vtrf";
      return std::vector<std::string>{"edit",      "fail-disk",   "save-as\t" + New,
                                      "copy\t" + New + "\t" + Site.Scratch.PathOf("snapshot"),
                                      "heal-disk", "save-as\t" + New};
    };
    const int Count = CountedCalls(Prepare, StepsOf, "status", "files/New.vtrf");
    ASSERT_GT(Count, 3);
    int Left = 0;
    for (int k = 1; k <= Count; ++k)
    {
      SCOPED_TRACE("failing from status call " + std::to_string(k) + " of " + std::to_string(Count));
      TProbeSite Site;
      const std::string Demo = Prepare(Site);
      Site.Disk = {{"VORLAIN_FAILING_DISK_MATCH", Site.Files + "/New.vtrf"}};

      const TRun Result = Site.Run(Demo, StepsOf(Site), "status", k);

      EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
      EXPECT_EQ("", Site.ReportedError());
      const std::vector<TBox> Boxes = BoxesOf(Result.Log);
      if (Contains(NthStep(Result.Steps, 2), "modified yes"))
      {
        ASSERT_EQ(1u, Boxes.size()) << Result.Log;
        const bool IsLeft = !ReadIfPresent(Site.Scratch.PathOf("snapshot")).empty();
        Left += IsLeft;
        EXPECT_EQ(IsLeft, Contains(Boxes[0].Text, "that this save began could not be removed again"))
          << Boxes[0].Text;
      }
      EXPECT_EQ(StepLine("save-as", 0, false, "Haupt", "New.vtrf"), NthStep(Result.Steps, 5) + "\n") << Result.Log;
      EXPECT_EQ("Haupt", SavedCaption(Site.Files + "/New.vtrf"));
      EXPECT_TRUE(Bytes == Testing::ReadWholeFile(Demo));
      EXPECT_EQ((std::set<std::string>{"Demo.vtrf", "New.vtrf"}), Testing::FilesIn(Site.Files));
    }
    EXPECT_GT(Left, 0) << "no failed Save As left a file";
  }
}
