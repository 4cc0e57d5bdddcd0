#ifndef VORLAIN_TOOL_PROJECTDOCUMENT_H
#define VORLAIN_TOOL_PROJECTDOCUMENT_H

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FileUtils/FileName.h"
#include "NodeKind.h"
#include "NodeStatus.h"
#include "ProjectFiles.h"
#include "ProjectTree.h"
#include "Statistics.h"
#include "Translation/TranslationProject.h"
#include "Utils/NodeMap.h"
#include "Utils/SafePointer.h"

// The open project and everything that describes it, free of any window: the project, the
// lock on the user's file, the node map of the tree, the status sets and the search result
// (both keyed by node ID) and the statistics. The main window is a view of it: its tree asks
// the style of each node here and repaints a node when the document announces its change.
// Boxes and dialogs stay with the window's units; the document's own failures are told by
// the ProjectFiles functions it calls, as they are there.
//
// The way of an edit, from the editor to the file and the tree's colour: the editor's change
// signal reaches an edit handler (EditHandlers.cpp, e.g. TransLangTextTextEditChange), which
// calls SetTranslation with the selected node's ID. SetTranslation calls the item's setter
// (Translation::TText::SetText, whose change notice marks the project modified), tests the
// item again by the status rule (TextNeedsTranslation) and updates the status sets; when the
// node's status changed, the listener set by SetNodeChanged is called once with its ID, and
// the window (ConnectProjectView, ProjectShell.cpp) repaints that tree node, whose font and
// colour come from GetNodeStyle. The edit handler then sets the page's status box. Save
// (SaveProject in ProjectShell.cpp, then Save here) writes the working copy and copies it over
// the user's file (SaveTranslationProject, ProjectFiles.h).
class TProjectDocument
{
public:
  // One search hit: its node and the node's place in the tree's full order.
  struct TSearchResListItem
  {
    int AbsoluteIndex;
    int NodeID;
  };

  // The translated fields that the editors of the pages change.
  enum TTranslatedField
  {
    CAPTION_FIELD,
    HINT_FIELD,
    TEXT_FIELD,
    TITLE_FIELD,
    MESSAGE_FIELD
  };

  TProjectDocument();
  ~TProjectDocument();
  TProjectDocument(const TProjectDocument&) = delete;
  TProjectDocument& operator=(const TProjectDocument&) = delete;

  // Called once for every node whose status or search membership, and so its style, changed.
  void SetNodeChanged(std::function<void(int NodeID)> Listener);

  bool IsOpen() const;
  // The open project; a program fault when none is open.
  Translation::TTranslationProject& GetProject();
  const Translation::TTranslationProject& GetProject() const;
  // The open project's user file, held or let go (TUserFileLock::IsHeld); null when the project
  // was never saved under a name of its own, or none is open.
  const TUserFileLock* GetFileLock() const;

  // Opens the user's file Name on a new working copy with the file locked
  // (OpenLockedTranslationProject); only then the project open before is closed. False after
  // the box of the failed check.
  bool Open(const FileUtils::TFileName& Name);
  // Makes Project the open project, with Lock on its user's file; the project open before is
  // closed.
  void Adopt(std::unique_ptr<Translation::TTranslationProject> Project, std::unique_ptr<TUserFileLock> Lock = nullptr);
  // Saves the open project into its working copy and replaces Target with a copy of it
  // (SaveTranslationProject); false after a box. When Target is the user's file, a file there
  // that is not the one opened or last saved here is overwritten only after the user said so;
  // the user's file is let go for the moment of the save and held again afterwards. After a
  // save the lock is on the file the save wrote. A file that was locked here last and that
  // another program deleted comes back with who might use it then, where it lay. BeginWriting
  // is called once the save begins to write (SaveTranslationProject).
  bool Save(const FileUtils::TFileName& Target, const std::function<void()>& BeginWriting = nullptr);
  // Lets the user's file go; what is known of it stays, and the next save holds it again.
  void Unlock();
  // Closes the open project: its pending changes go to the working copy when they can, the
  // working copy is deleted (while its name still leads to the file the project held open:
  // never a file that took the name after another program deleted the copy) and the user's
  // file unlocked. Nothing when none is open.
  void Close();

  // Clears the node map, the status sets and the search result and builds the open project's
  // tree into View (BuildProjectTree), marking each node's status; returns the root, null when
  // no project is open. No node is announced: the view is new.
  AProjectTreeSink::TNode BuildTree(AProjectTreeSink& View);
  Utils::TNodeMap& GetNodeMap();
  const Utils::TNodeMap& GetNodeMap() const;

  const std::set<int>& GetNeedsTranslationNodes() const;
  const std::set<int>& GetNeedsReviewNodes() const;
  // The status that the node NodeID shows by the two status sets, and its style in the tree.
  TNodeStatus GetNodeStatus(int NodeID) const;
  TNodeStyle GetNodeStyle(int NodeID) const;
  // Puts the node into a status set or takes it out, announcing it when that changed.
  void SetNeedsTranslation(int NodeID, bool Needs);
  void SetNeedsReview(int NodeID, bool Needs);

  // An edit of the node NodeID's item (a form, component, text or message): stores Text as the
  // translation of Field, or as the note, and tests again whether the item needs translation.
  // An edit (and a status choice) that the working copy's header could not take is kept, and
  // told in a box (TellWriteFault).
  void SetTranslation(int NodeID, TTranslatedField Field, const std::string& Text);
  void SetNote(int NodeID, const std::string& Text);
  // The user chose Status for the node's item. Nothing changes when the item needs
  // translation or Status is NEEDS_TRANSLATION: that status follows from the values alone.
  // Otherwise the translation's version is set back (needs review) or brought up to the
  // source's (translation OK). False when the choice was refused.
  bool ChooseStatus(int NodeID, TNodeStatus Status);

  // The search hits in the tree's full order and the set of their nodes, set and cleared
  // together; every node that enters or leaves the result is announced.
  const std::vector<TSearchResListItem>& GetSearchResultList() const;
  const std::set<int>& GetSearchResultNodes() const;
  void SetSearchResult(std::vector<TSearchResListItem> Hits);
  void ClearSearchResult();

  // Counts the statistics of the nodes NodeIDs (the tree's nodes; those that are no form,
  // component, text or message add nothing).
  void CalculateStatistics(const std::vector<int>& NodeIDs);
  // The counters as they were last calculated.
  const TStatistics& GetStatistics() const;

private:
  class TMarkingSink;

  void Announce(int NodeID) const;
  int IDRefOf(int NodeID) const;

  Memory::TSafePointer<Translation::TTranslationProject> MTranslationProject;
  std::unique_ptr<TUserFileLock> MFileLock;
  Utils::TNodeMap MNodeMap;
  std::set<int> MNeedsTranslationNodes;
  std::set<int> MNeedsReviewNodes;
  std::set<int> MSearchResultNodes;
  std::vector<TSearchResListItem> MSearchResultList;
  TStatistics MStatistics;
  std::function<void(int NodeID)> MNodeChanged;
};

#endif
