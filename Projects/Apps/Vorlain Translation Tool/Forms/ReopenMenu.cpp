/*
 * Fills the main window's reopen submenu, handles clicks in it and keeps running instances in
 * step. A change to the list fires OnChange, which broadcasts REOPEN_LIST_CHANGED with this
 * process's id, and an instance that receives it hands the number to its form. The list keeps a
 * plain pointer to the bus and the bus one to the form, so the bus must outlive the list and the
 * form the bus.
 */
#include "ReopenMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

#include "BugwispParams/MessageBoxes.h"
#include "Components/RegistryKey.h"
#include "FileUtils/FileName.h"
#include "FileUtils/FileUtils.h"
#include "GlobalsGUI.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "Utils/Tracker.h"

const char* const REOPEN_LIST_CHANGED = "VORLAIN_TRANSLATION_TOOL_REOPEN_LIST_CHANGED";

namespace
{
  // The folder of the instances' sockets in the user's runtime folder.
  const char* const INSTANCE_FOLDER = "VorlainTranslationTool";

  class TReopenMenu : public AReopenMenu
  {
  public:
    explicit TReopenMenu(TMainForm& Form) : MForm(Form)
    {
    }

    void ClearItems() override
    {
      // actions() returns its list by value, so taking actions out of the menu does not disturb
      // the walk.
      const QList<QAction*> Items = MForm.Ui().ReopenMItem->actions();
      for (auto Item = Items.rbegin(); Item != Items.rend(); ++Item)
      {
        MForm.Ui().ReopenMItem->removeAction(*Item);
        // The item may be the one whose click changed the list.
        (*Item)->deleteLater();
      }
    }

    void AddItem(const std::string& Caption, int Tag, const std::string& ShortCut) override
    {
      QAction* Item = new QAction(QString::fromUtf8(Caption.c_str()), MForm.Ui().ReopenMItem);
      Item->setData(Tag);
      if (!ShortCut.empty())
        Item->setShortcut(QKeySequence(QString::fromUtf8(ShortCut.c_str())));
      // Item is also the context of the connection, so the handler goes when the item is deleted;
      // Tag is copied into it.
      TMainForm* Form = &MForm;
      QObject::connect(Item, &QAction::triggered, Item, [Form, Tag]() { HistoryItemClick(*Form, Tag); });
      MForm.Ui().ReopenMItem->addAction(Item);
    }

    void SetEnabled(bool Enabled) override
    {
      MForm.Ui().ReopenMItem->menuAction()->setEnabled(Enabled);
    }

  private:
    TMainForm& MForm;
  };
}

std::unique_ptr<TReopenList> MakeReopenList(Desktop::TInstanceBus& Bus)
{
  // Without a globals module the key of a default TRegistryKey serves. Nothing is put between Root
  // and the name, so a separator has to come from the key itself.
  const std::string Root = GlobalsModule != nullptr ? GlobalsModule->RegistryKey->GetKey() : TRegistryKey().GetKey();
  auto List = std::make_unique<TReopenList>(Root + "File History", "H");
  Desktop::TInstanceBus* Announcer = &Bus;
  List->OnChange = [Announcer](TReopenList&) {
    Tracker::TTracker Tracker("TMainForm::ReopenListChanged", __FILE__, __LINE__);
    Announcer->Broadcast(REOPEN_LIST_CHANGED, QCoreApplication::applicationPid());
  };
  return List;
}

std::unique_ptr<Desktop::TInstanceBus> MakeInstanceBus(TMainForm& Form)
{
  TMainForm* Receiver = &Form;
  return std::make_unique<Desktop::TInstanceBus>(
    Desktop::TInstanceBus::GetDefaultFolder(INSTANCE_FOLDER), std::to_string(QCoreApplication::applicationPid()),
    [Receiver](const std::string& Message, long long Number) {
      if (Message == REOPEN_LIST_CHANGED)
        Receiver->ReopenListChanged(Number);
    });
}

void BuildReopenMenu(TMainForm& Form)
{
  TReopenMenu Menu(Form);
  Form.GetReopenList().BuildMenu(Menu, "Ctrl+L");
}

void HistoryItemClick(TMainForm& Form, int Tag)
{
  Tracker::TTracker Tracker("TMainForm::HistoryItemClick", __FILE__, __LINE__);
  // A copy, so the warning below can still quote the entry.
  const std::string Entry = Form.GetReopenList().Get(Tag);
  // An entry of the settings file that no file name can hold names no file either.
  try
  {
    const FileUtils::TFileName File(Entry);
    // An existing file returns from here without the entry being removed, whatever comes of
    // opening it.
    if (FileUtils::FileExists(File))
    {
      Form.OpenProject(File);
      return;
    }
  }
  catch (const FileUtils::EInvalidFileName&)
  {
  }
  ShowWarningMessage("'" + Entry + "'\nCan't find the specified file. The file may have been moved or deleted.",
                     "Open Translator's File");
  Form.GetReopenList().Remove(Tag);
}
