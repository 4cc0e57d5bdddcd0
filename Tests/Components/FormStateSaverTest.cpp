/*
 * Checks how TFormStateSaver picks a saver for a component, where in the settings it loads and
 * saves, and when it stays idle. Probe objects are placed under a form, and recording savers write
 * each request, with the object's name and the registry path, into one static log that the tests
 * compare in order. Saving runs in the form's destructor, so a form whose saving is checked lives
 * in an inner block and the results are read after it closes.
 */
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QObject>

#include <gtest/gtest.h>

#include "Components/ComponentSavers.h"
#include "Components/FormStateSaver.h"
#include "Components/RegistryKey.h"
#include "FormFixture.h"

namespace
{
  // A component class that only the savers of these tests handle.
  class TProbe : public QObject
  {
    Q_OBJECT

  public:
    using QObject::QObject;
  };

  // Records what it is asked to do, under its own tag.
  class TRecordingSaver : public TComponentSaver
  {
  public:
    // Savers are registered by type, so a test holds no instance to ask; a static log is what both
    // saver classes and the tests can reach.
    static std::vector<std::string>& Calls()
    {
      static std::vector<std::string> Log;
      return Log;
    }

    const char* GetClassName() const override
    {
      return "TProbe";
    }
    void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) override
    {
      Calls().push_back(Tag() + " load " + Component->objectName().toStdString() + " at " + Registry.GetCurrentPath());
    }
    void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) override
    {
      Calls().push_back(Tag() + " save " + Component->objectName().toStdString() + " at " + Registry.GetCurrentPath());
    }
    // Virtual, so that the inherited load and save methods log the tag of the derived saver.
    virtual std::string Tag() const
    {
      return "first";
    }
  };

  // Inherits the class name "TProbe" and so competes with its base for the same components.
  class TLaterSaver : public TRecordingSaver
  {
  public:
    std::string Tag() const override
    {
      return "later";
    }
  };

  // Google Test builds a new fixture for each test, which gives each one its own TScopedSettings
  // and key holder.
  class FormStateSaver : public ::testing::Test, public Testing::TSettingsFixture
  {
  protected:
    // Registration belongs to the class, not to a saver object, so once per suite is enough. The
    // order matters: with TLaterSaver in front, the first test would find "later".
    static void SetUpTestSuite()
    {
      TFormStateSaver::RegisterComponentSavers<TRecordingSaver, TLaterSaver>();
    }

    // The log is static and outlives a test, so entries of the previous test must go first.
    void SetUp() override
    {
      TRecordingSaver::Calls().clear();
    }
  };
}

TEST_F(FormStateSaver, EachComponentGoesToTheFirstRegisteredSaverThatHandlesIt)
{
  QWidget Form;
  QCheckBox Box(&Form);
  QObject Plain;
  TProbe Probe;
  EXPECT_NE(nullptr, dynamic_cast<TFormSaver*>(TFormStateSaver::FindSaver(&Form)));
  EXPECT_NE(nullptr, dynamic_cast<TButtonControlSaver*>(TFormStateSaver::FindSaver(&Box)));
  // A bare QObject matches no registered saver, and the answer is null; callers must test for
  // that.
  EXPECT_EQ(nullptr, TFormStateSaver::FindSaver(&Plain));
  EXPECT_EQ("first", dynamic_cast<TRecordingSaver&>(*TFormStateSaver::FindSaver(&Probe)).Tag());
}

TEST_F(FormStateSaver, LoadsAndSavesNamedComponentsAtTheFormsKeyAndSkipsUnnamedAndQtsOwnOnes)
{
  // Declared outside the block because the handler still writes to it while the form is being
  // destroyed.
  std::vector<std::string> Asked;
  {
    Testing::TSavedForm Form("MainForm", Key);
    // Left without a name, so it must show up neither in the log nor in Asked.
    new TProbe(&Form);
    // The panel has no name either, yet its child "Inner" must be found: an unnamed widget is
    // skipped itself, but the search goes on below it.
    QWidget* Panel = new QWidget(&Form);
    (new TProbe(Panel))->setObjectName("Inner");
    (new TProbe(&Form))->setObjectName("qt_inner_object");
    // Another window and what lies in it are no components of this form.
    QWidget* Dialog = new QWidget(&Form, Qt::Dialog);
    (new TProbe(Dialog))->setObjectName("InDialog");
    // The handler leaves its bool argument alone, and "Inner" is still saved, so the argument
    // comes in as true.
    Form.Saver->OnCanSave = [&](TFormStateSaver*, QObject* Component, bool&) {
      Asked.push_back(Component->objectName().toStdString());
    };
    Form.Saver->Loaded();
  }
  const std::string At = " at " + Testing::SETTINGS_ROOT + "\\MainForm";
  EXPECT_EQ((std::vector<std::string>{"first load Inner" + At, "first save Inner" + At}), TRecordingSaver::Calls());
  // Only named components are offered to OnCanSave, the form itself among them.
  EXPECT_EQ((std::vector<std::string>{"MainForm", "Inner"}), Asked);
}

TEST_F(FormStateSaver, OnCanSaveMayKeepAComponentFromBeingSaved)
{
  {
    // Loaded is not called here, so the log holds no load entry; saving does not depend on it.
    Testing::TSavedForm Form("MainForm", Key);
    (new TProbe(&Form))->setObjectName("Kept");
    (new TProbe(&Form))->setObjectName("Vetoed");
    Form.Saver->OnCanSave = [](TFormStateSaver*, QObject* Component, bool& CanSave) {
      CanSave = Component->objectName() != "Vetoed";
    };
  }
  EXPECT_EQ(std::vector<std::string>{"first save Kept at " + Testing::SETTINGS_ROOT + "\\MainForm"},
            TRecordingSaver::Calls());
}

TEST_F(FormStateSaver, LoadingCreatesTheFormsKeyAndTheEventsGetASessionOpenThere)
{
  std::vector<std::string> Events;
  {
    Testing::TSavedForm Form("MainForm", Key);
    // The form's key is the holder's key plus the object name, ended by a backslash again.
    EXPECT_EQ("Software\\Vorlain\\Translation Tool\\MainForm\\", Form.Saver->GetKey());
    Form.Saver->OnLoad = [&](TFormStateSaver* Sender, Desktop::TRegistry& Registry) {
      EXPECT_EQ(Form.Saver, Sender);
      Events.push_back("load at " + Registry.GetCurrentPath());
    };
    Form.Saver->OnSave = [&](TFormStateSaver*, Desktop::TRegistry& Registry) {
      Events.push_back("save at " + Registry.GetCurrentPath());
      // Written through the open session without naming a key, so the value must land directly
      // under MainForm.
      Registry.WriteString("Extra", "1");
    };
    // Making the saver and giving it a key holder writes nothing yet; the key appears with Loaded.
    EXPECT_FALSE(Settings.GetStore().KeyExists(Testing::SETTINGS_ROOT + "\\MainForm"));
    Form.Saver->Loaded();
    EXPECT_TRUE(Settings.GetStore().KeyExists(Testing::SETTINGS_ROOT + "\\MainForm"));
    // Saving happens once, at the first request.
    Form.Saver->SaveOnce();
  }
  const std::string At = " at " + Testing::SETTINGS_ROOT + "\\MainForm";
  // The destructor asks for a save a second time, but the list holds a single save entry.
  EXPECT_EQ((std::vector<std::string>{"load" + At, "save" + At}), Events);
  EXPECT_EQ("1", Stored("MainForm", "Extra"));
}

TEST_F(FormStateSaver, ADisabledSaverNeitherReadsNorWritesNorCreatesAKey)
{
  Store("Other", "Check", "1");
  bool EventFired = false;
  // "Other" has a stored check state that must not be read, "Fresh" has no key at all and must not
  // get one.
  for (const char* Name : {"Other", "Fresh"})
  {
    Testing::TSavedForm Form(Name, Key);
    QCheckBox* Check = new QCheckBox(&Form);
    Check->setObjectName("Check");
    Form.Saver->SetEnabled(false);
    Form.Saver->OnLoad = [&](TFormStateSaver*, Desktop::TRegistry&) { EventFired = true; };
    Form.Saver->OnSave = Form.Saver->OnLoad;
    Form.Saver->Loaded();
    EXPECT_FALSE(Check->isChecked()) << Name;
  }
  EXPECT_FALSE(EventFired);
  // The value stored above is still the sole one, so nothing was added beside it.
  EXPECT_EQ(std::vector<std::string>{"Check"}, Settings.GetStore().GetValueNames(Testing::SETTINGS_ROOT + "\\Other"));
  EXPECT_FALSE(Settings.GetStore().KeyExists(Testing::SETTINGS_ROOT + "\\Other\\Other at 800x800"));
  EXPECT_FALSE(Settings.GetStore().KeyExists(Testing::SETTINGS_ROOT + "\\Fresh"));
}

TEST_F(FormStateSaver, ASaverWhoseKeyHolderIsGoneLoadsAndSavesNothing)
{
  auto Holder = std::make_unique<TRegistryKey>();
  Holder->SetKey("Software\\Vorlain\\Translation Tool\\");
  bool EventFired = false;
  {
    Testing::TSavedForm Form("MainForm", *Holder);
    (new TProbe(&Form))->setObjectName("Probe");
    Form.Saver->OnSave = [&](TFormStateSaver*, Desktop::TRegistry&) { EventFired = true; };
    // The holder dies while the saver still refers to it. The saver must notice and report null
    // instead of keeping a dangling pointer.
    Holder.reset();
    EXPECT_EQ(nullptr, Form.Saver->GetRegistryKey());
    Form.Saver->Loaded();
  }
  EXPECT_TRUE(TRecordingSaver::Calls().empty());
  EXPECT_FALSE(EventFired);
  // Not even the root key is created, although the form asked to load and to save.
  EXPECT_FALSE(Settings.GetStore().KeyExists(Testing::SETTINGS_ROOT));
}

TEST_F(FormStateSaver, MaximisingAnOwnerThatIsNoWindowIsAnInvalidCast)
{
  QObject Module;
  Module.setObjectName("GlobalsModule");
  TFormStateSaver* Saver = new TFormStateSaver(&Module);
  Saver->SetKey(&Key);
  Saver->SetMaximized(true);
  // LoadState needs a widget to maximise; with a plain QObject as owner the failed cast leaves the
  // method as an exception.
  EXPECT_THROW(Saver->LoadState(), std::bad_cast);

  // The same setting on a real widget ends up in its window state.
  Testing::TSavedForm Form("MainForm", Key);
  Form.Saver->SetMaximized(true);
  Form.Saver->Loaded();
  EXPECT_TRUE(Form.windowState().testFlag(Qt::WindowMaximized));
}

#include "FormStateSaverTest.moc"
