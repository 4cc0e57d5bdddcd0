/*
 * Checks how forms save and restore their state through the component savers, using real widgets
 * on the offscreen platform and the fixture's settings store. The forms build their children with
 * designed values, then call Saver->Loaded(), which replaces those values by stored ones. Leaving
 * a form's scope writes the state, so tests close an inner block before reading the store, and
 * build a second form on the same Key to see the state return. Bounds and splitter sizes live in
 * subkeys that carry the screen size; check boxes and page names are values directly under the
 * form's key.
 */
#include <memory>
#include <string>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "Components/ComponentSavers.h"
#include "Components/Splitter.h"
#include "FormFixture.h"

namespace
{
  // The offscreen platform's screen, as the subkeys name it.
  const std::string AT_SCREEN = " at 800x800";

  // The parts of the main window that keep a state: its bounds, the splitter between the tree
  // and the editor, and the editor pages.
  class TMainForm : public Testing::TSavedForm
  {
  public:
    // Loaded() must come last. The savers go by object name and leave the designed value where
    // nothing is stored, so bounds, panes and pages have to exist and be set before it runs.
    explicit TMainForm(TRegistryKey& Key) : TSavedForm("MainForm", Key)
    {
      setGeometry(100, 50, 600, 400);
      setMinimumSize(300, 200);
      Splitter = new TSplitter(Qt::Horizontal, this);
      Splitter->setObjectName("Splitter");
      Splitter->SetMinSize(100);
      ProjectViewPanel = new QWidget();
      ProjectViewPanel->setObjectName("ProjectViewPanel");
      EditPanel = new QWidget();
      EditPanel->setObjectName("EditPanel");
      Splitter->addWidget(ProjectViewPanel);
      Splitter->addWidget(EditPanel);
      // Only the editor pane stretches, so spare width goes to it and the tree pane keeps its own
      // width when the window is resized.
      Splitter->setStretchFactor(1, 1);
      Splitter->setSizes({280, 317});
      EditPages = new QTabWidget(EditPanel);
      EditPages->setObjectName("EditPages");
      for (const char* Name : {"FormTab", "ComponentTab", "TextTab", "MessageTab", "HTMLViewTab"})
      {
        QWidget* Page = new QWidget();
        Page->setObjectName(Name);
        EditPages->addTab(Page, Name);
      }
      QHBoxLayout* Layout = new QHBoxLayout(this);
      Layout->setContentsMargins(0, 0, 0, 0);
      Layout->addWidget(Splitter);
      Saver->Loaded();
    }

    TSplitter* Splitter;
    QWidget* ProjectViewPanel;
    QWidget* EditPanel;
    QTabWidget* EditPages;
  };

  // The search dialog: a fixed border, six check boxes and two push buttons.
  class TSearchForm : public Testing::TSavedForm
  {
  public:
    explicit TSearchForm(TRegistryKey& Key) : TSavedForm("SearchForm", Key)
    {
      setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
      setGeometry(30, 40, 300, 200);
      for (const char* Name : {"SearchTranslationLangChk", "SearchSourceLangChk", "SearchDescriptionsChk",
                               "NeedsTranslationChk", "NeedsReviewChk", "TranslationOKChk"})
      {
        QCheckBox* Box = new QCheckBox(Name, this);
        Box->setObjectName(Name);
        Box->setChecked(true);
      }
      (new QPushButton("OK", this))->setObjectName("OKBtn");
      (new QPushButton("Cancel", this))->setObjectName("CancelBtn");
      Saver->Loaded();
    }

    QCheckBox* Box(const char* Name)
    {
      return findChild<QCheckBox*>(Name);
    }
  };

  // Brings Key, Settings, Store and Stored into the tests. Both helpers take a subkey below
  // SETTINGS_ROOT, and Stored answers "absent" for a value that does not exist.
  class ComponentSavers : public ::testing::Test, public Testing::TSettingsFixture
  {
  };
}

TEST(ScreenSizeKey, NamesTheComponentAndThePrimaryScreensSize)
{
  EXPECT_EQ("MainForm at 800x800", ScreenSizeKey("MainForm"));
}

TEST_F(ComponentSavers, TheMainWindowsBoundsComeBackFromItsScreenSizeKey)
{
  {
    TMainForm Form(Key);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // Left and Top are the position of the window's frame, Width and Height its inner size.
    Form.move(120, 60);
    Form.resize(640, 480);
  }
  const std::string Geometry = "MainForm\\MainForm" + AT_SCREEN;
  EXPECT_EQ("120", Stored(Geometry, "Left"));
  EXPECT_EQ("60", Stored(Geometry, "Top"));
  EXPECT_EQ("640", Stored(Geometry, "Width"));
  EXPECT_EQ("480", Stored(Geometry, "Height"));
  EXPECT_EQ("0", Stored(Geometry, "Maximized"));

  TMainForm Again(Key);
  Again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Again));
  EXPECT_EQ(QPoint(120, 60), Again.pos());
  EXPECT_EQ(QSize(640, 480), Again.size());
}

TEST_F(ComponentSavers, AnotherScreenSizeStartsFromTheDesignedGeometry)
{
  // Only values for another screen size exist, so Left 500 and Width 1000 must not reach this
  // form, which stays at 100,50 with 600x400.
  Store("MainForm\\MainForm at 1280x1024", "Left", "500");
  Store("MainForm\\MainForm at 1280x1024", "Width", "1000");
  TMainForm Form(Key);
  EXPECT_EQ(QRect(100, 50, 600, 400), Form.geometry());
  // This is checked while the form is alive, since closing it would write the key; loading alone
  // must not create it.
  EXPECT_FALSE(Settings.GetStore().KeyExists(Testing::SETTINGS_ROOT + "\\MainForm\\MainForm" + AT_SCREEN));
}

TEST_F(ComponentSavers, AbsentOrWronglyTypedValuesKeepTheFormsOwn)
{
  const std::string Geometry = "MainForm\\MainForm" + AT_SCREEN;
  // Each value falls back by itself: the unreadable Left leaves 100, Top becomes 70, the absent
  // Width and Height leave 600x400, and a Maximized that is no number counts as not maximised.
  Store(Geometry, "Left", "left edge");
  Store(Geometry, "Top", "70");
  Store(Geometry, "Maximized", "yes");
  TMainForm Form(Key);
  EXPECT_EQ(QRect(100, 70, 600, 400), Form.geometry());
  EXPECT_FALSE(Form.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(ComponentSavers, AMaximisedWindowKeepsItsLastNormalBoundsAndOpensMaximisedAgain)
{
  const std::string Geometry = "MainForm\\MainForm" + AT_SCREEN;
  Store(Geometry, "Left", "110");
  Store(Geometry, "Top", "55");
  Store(Geometry, "Width", "620");
  Store(Geometry, "Height", "410");
  {
    TMainForm Form(Key);
    Form.show();
    // The form already carries the stored normal bounds, so maximising it must not replace the 620
    // by the maximised width when it is saved.
    Form.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    ASSERT_TRUE(Form.isMaximized());
  }
  EXPECT_EQ("110", Stored(Geometry, "Left"));
  EXPECT_EQ("620", Stored(Geometry, "Width"));
  EXPECT_EQ("1", Stored(Geometry, "Maximized"));

  // Restoring the window returns to the stored bounds.
  TMainForm Again(Key);
  EXPECT_TRUE(Again.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_EQ(QRect(110, 55, 620, 410), Again.normalGeometry());
}

TEST_F(ComponentSavers, AMinimisedWindowWritesNoBounds)
{
  {
    TMainForm Form(Key);
    Form.showMinimized();
  }
  const std::string Geometry = "MainForm\\MainForm" + AT_SCREEN;
  // The position is left unwritten, but Maximized is still written as 0.
  EXPECT_EQ("absent", Stored(Geometry, "Left"));
  EXPECT_EQ("0", Stored(Geometry, "Maximized"));
}

TEST_F(ComponentSavers, ADialogBorderKeepsOnlyThePosition)
{
  const std::string Geometry = "SearchForm\\SearchForm" + AT_SCREEN;
  // A form with a fixed border must neither obey these two values on loading nor overwrite them on
  // saving, so 900 and 1 are still there at the end, and no Height appears.
  Store(Geometry, "Width", "900");
  Store(Geometry, "Maximized", "1");
  {
    TSearchForm Form(Key);
    EXPECT_EQ(QRect(30, 40, 300, 200), Form.geometry());
    EXPECT_FALSE(Form.windowState().testFlag(Qt::WindowMaximized));
    Form.move(35, 45);
  }
  EXPECT_EQ("35", Stored(Geometry, "Left"));
  EXPECT_EQ("45", Stored(Geometry, "Top"));
  EXPECT_EQ("900", Stored(Geometry, "Width"));
  EXPECT_EQ("absent", Stored(Geometry, "Height"));
  EXPECT_EQ("1", Stored(Geometry, "Maximized"));
}

TEST_F(ComponentSavers, AbsurdStoredBoundsRestoreAWindowInsideTheWorkArea)
{
  // The offscreen screen's work area is 800x800 at 0,0.
  struct TCase
  {
    const char* Left;
    const char* Top;
    const char* Width;
    const char* Height;
    QPoint Place;
    QSize Size;
  };
  const std::string Geometry = "MainForm\\MainForm" + AT_SCREEN;
  // The size is kept between the form's minimum of 300x200 and the work area, and the place is
  // kept where that size still fits. For 640x480 the furthest place is 800 - 640 = 160 across and
  // 800 - 480 = 320 down; a width of a billion shrinks to 800, and 1x1 grows to the minimum.
  for (const TCase& Case : {TCase{"0", "0", "1000000000", "1000000000", {0, 0}, {800, 800}},
                            TCase{"-100000", "-100000", "640", "480", {0, 0}, {640, 480}},
                            TCase{"100000", "100000", "640", "480", {160, 320}, {640, 480}},
                            TCase{"10", "20", "1", "1", {10, 20}, {300, 200}}})
  {
    const std::string What = std::string(Case.Left) + "," + Case.Top + " " + Case.Width + "x" + Case.Height;
    // All four values are stored in each round because closing the previous round's form has
    // replaced them.
    Store(Geometry, "Left", Case.Left);
    Store(Geometry, "Top", Case.Top);
    Store(Geometry, "Width", Case.Width);
    Store(Geometry, "Height", Case.Height);
    {
      TMainForm Form(Key);
      Form.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
      EXPECT_EQ(Case.Place, Form.pos()) << What;
      EXPECT_EQ(Case.Size, Form.size()) << What;
    }
    // What was obeyed is what is written back, so the next start is sound as well.
    EXPECT_EQ(std::to_string(Case.Size.width()), Stored(Geometry, "Width")) << What;
    EXPECT_EQ(std::to_string(Case.Place.x()), Stored(Geometry, "Left")) << What;
  }

  // A dialog keeps its size and is only moved.
  const std::string DialogGeometry = "SearchForm\\SearchForm" + AT_SCREEN;
  Store(DialogGeometry, "Left", "-100000");
  Store(DialogGeometry, "Top", "100000");
  // The 300x200 dialog is brought back to the left edge at 0 and to a top of 800 - 200 = 600.
  TSearchForm Dialog(Key);
  EXPECT_EQ(QRect(0, 600, 300, 200), Dialog.geometry());
}

TEST_F(ComponentSavers, CheckBoxesKeepTheirStateAndPushButtonsWriteZero)
{
  // Starting from a stored 1 shows that saving replaces it by 0 rather than leaving the push
  // button's value alone.
  Store("SearchForm", "OKBtn", "1");
  {
    TSearchForm Form(Key);
    Form.Box("SearchSourceLangChk")->setChecked(false);
    Form.Box("NeedsReviewChk")->setChecked(false);
  }
  const struct
  {
    const char* Name;
    const char* Value;
  } Expected[] = {{"SearchTranslationLangChk", "1"}, {"SearchSourceLangChk", "0"}, {"SearchDescriptionsChk", "1"},
                  {"NeedsTranslationChk", "1"},      {"NeedsReviewChk", "0"},      {"TranslationOKChk", "1"},
                  {"OKBtn", "0"},                    {"CancelBtn", "0"}};
  for (const auto& Value : Expected)
    EXPECT_EQ(Value.Value, Stored("SearchForm", Value.Name)) << Value.Name;

  // Text that is no number keeps the designed state, which is checked for this box, while the
  // stored zeros still clear the other two.
  Store("SearchForm", "TranslationOKChk", "not a number");
  TSearchForm Again(Key);
  EXPECT_FALSE(Again.Box("SearchSourceLangChk")->isChecked());
  EXPECT_FALSE(Again.Box("NeedsReviewChk")->isChecked());
  EXPECT_TRUE(Again.Box("SearchTranslationLangChk")->isChecked());
  EXPECT_TRUE(Again.Box("TranslationOKChk")->isChecked());
}

TEST_F(ComponentSavers, TheSplitterKeepsTheWidthOfThePaneItResizes)
{
  const std::string SplitterKey = "MainForm\\Splitter" + AT_SCREEN;
  {
    TMainForm Form(Key);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_EQ(Form.ProjectViewPanel, Form.Splitter->FindControl());
    Form.Splitter->SetControlSize(Form.ProjectViewPanel, 230);
    EXPECT_EQ(230, Form.ProjectViewPanel->width());
  }
  EXPECT_EQ("230", Stored(SplitterKey, "ControlWidth"));

  // This form is built with 280 for the tree pane, so a width of 230 can only come from the store.
  TMainForm Again(Key);
  Again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Again));
  EXPECT_EQ(230, Again.ProjectViewPanel->width());
}

TEST_F(ComponentSavers, ASplitterWithoutAPaneToResizeIsNeitherLoadedNorSaved)
{
  Store("MainForm\\Splitter" + AT_SCREEN, "ControlWidth", "200");
  {
    Testing::TSavedForm Form("MainForm", Key);
    TSplitter* Splitter = new TSplitter(Qt::Horizontal, &Form);
    Splitter->setObjectName("Splitter");
    QWidget* Pane = new QWidget();
    Splitter->addWidget(Pane);
    Splitter->addWidget(new QWidget());
    Pane->hide();
    EXPECT_EQ(nullptr, Splitter->FindControl());
    Form.Saver->Loaded();
    // The stored value is removed after loading, so a value found later could only have been
    // written on closing.
    Settings.GetStore().DeleteValue(Testing::SETTINGS_ROOT + "\\MainForm\\Splitter" + AT_SCREEN, "ControlWidth");
  }
  EXPECT_EQ("absent", Stored("MainForm\\Splitter" + AT_SCREEN, "ControlWidth"));
}

TEST_F(ComponentSavers, TheActivePageIsStoredByNameAndAnUnknownNameKeepsThePage)
{
  {
    TMainForm Form(Key);
    // Index 2 is TextTab, the third name in the constructor's list. The name is stored, so the
    // choice does not depend on the order of the pages.
    Form.EditPages->setCurrentIndex(2);
  }
  EXPECT_EQ("TextTab", Stored("MainForm", "EditPages"));
  {
    TMainForm Again(Key);
    EXPECT_EQ("TextTab", Again.EditPages->currentWidget()->objectName());
  }
  Store("MainForm", "EditPages", "formtab");
  TMainForm Unknown(Key);
  EXPECT_EQ("FormTab", Unknown.EditPages->currentWidget()->objectName());
}

TEST_F(ComponentSavers, StackedPagesAreAPageControlAndNoCurrentPageWritesNothing)
{
  Store("Dialog", "Pages", "Second");
  {
    Testing::TSavedForm Form("Dialog", Key);
    QStackedWidget* Pages = new QStackedWidget(&Form);
    Pages->setObjectName("Pages");
    for (const char* Name : {"First", "Second"})
    {
      QWidget* Page = new QWidget();
      Page->setObjectName(Name);
      Pages->addWidget(Page);
    }
    // A tab widget without pages has no current widget and so no name to store; its value must
    // stay absent.
    QTabWidget* Empty = new QTabWidget(&Form);
    Empty->setObjectName("Empty");
    Form.Saver->Loaded();
    EXPECT_EQ(1, Pages->currentIndex());
  }
  EXPECT_EQ("Second", Stored("Dialog", "Pages"));
  EXPECT_EQ("absent", Stored("Dialog", "Empty"));
}

TEST(CustomEditSaver, KeepsTheTextOfLineAndPlainTextEditsWhenRegistered)
{
  // The saver is called directly here, without a saved form around it, so the value lies at the
  // root of the store, under the empty key and the line edit's object name.
  Desktop::TMemorySettingsStore Store;
  Desktop::TRegistry Registry(Store);
  TCustomEditSaver Saver;
  QWidget Form;
  QLineEdit& Line = *new QLineEdit(&Form);
  Line.setObjectName("SearchCB");
  Line.setText("Grüße");
  ASSERT_TRUE(Saver.Handles(&Line));
  Saver.SaveComponent(Registry, &Line);
  EXPECT_EQ("Grüße", Store.ReadText("", "SearchCB").value_or("absent"));
  // Clearing the line first proves that the text comes from the store.
  Line.clear();
  Saver.LoadComponent(Registry, &Line);
  EXPECT_EQ("Grüße", Line.text().toStdString());
  // The edit saver is registered nowhere.
  EXPECT_EQ(nullptr, TFormStateSaver::FindSaver(&Line));
}
