/*
 * Shows the error window and carries out its Report and Close buttons. The constructor builds the
 * controls with fixed English texts, reads the error parameters and loads the language file they
 * name; the first show then fills in the real texts, fits the height and centres the window.
 * Report writes the report page, has the desktop service open it and closes the window. Exceptions
 * from showing and reporting go to ApplicationEventsException, which shows a box and ends the
 * process.
 */
#include "Main.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QGridLayout>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include "Application.h"
#include "BugwispParams/ParamsReader.h"
#include "Components/Desktop/Ui.h"
#include "InternalErrors.h"
#include "LanguageTexts.h"
#include "ReportPage.h"

namespace Bugwisp
{
  namespace
  {
    // The window's design size; larger fonts make it grow.
    const QSize DESIGN_SIZE(447, 284);
    const int INFO_HEIGHT = 73;
    // The explanation grows to show its text without scrolling, up to this many lines.
    const int MAX_INFO_LINES = 12;

    QString Utf8(const TUnicode& Text)
    {
      const std::string& Bytes = Text;
      return QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    }

    // Replaces one occurrence only, so that repeated calls can fill one "%s" after another. Text
    // without Find comes back unchanged.
    QString ReplaceFirst(QString Text, const QString& Find, const QString& Replacement)
    {
      const qsizetype At = Text.indexOf(Find);
      if (At >= 0)
        Text.replace(At, Find.size(), Replacement);
      return Text;
    }
  }

  TMainForm::TMainForm(const FileUtils::TFileName& ProgramFolder, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Image1(new QLabel(this)), InfoEdit(new QPlainTextEdit(this)), ErrorMessageLabel(new QLabel(this)),
      ErrorMessageEdit(new QPlainTextEdit(this)), ReportButton(new QPushButton(this)),
      CloseButton(new QPushButton(this)), MShown(false)
  {
    CreateControls();
    // The language code is part of the parameters, so they must be read before the language file
    // is loaded. What is thrown here leaves the constructor and reaches the handlers in
    // RunReporter, as no event loop is running yet.
    MParams = ReadParams();
    MParams.SetMemStatusAfter(TUnicode(GetMemoryStatus()));
    LoadLanguageFile(ProgramFolder, MParams.GetLanguage());
  }

  TMainForm::~TMainForm() = default;

  void TMainForm::CreateControls()
  {
    setObjectName(QStringLiteral("MainForm"));
    Image1->setObjectName(QStringLiteral("Image1"));
    InfoEdit->setObjectName(QStringLiteral("InfoEdit"));
    ErrorMessageLabel->setObjectName(QStringLiteral("ErrorMessageLabel"));
    ErrorMessageEdit->setObjectName(QStringLiteral("ErrorMessageEdit"));
    ReportButton->setObjectName(QStringLiteral("ReportButton"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    setWindowTitle(QStringLiteral("Internal program error!"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    Image1->setFixedSize(32, 32);

    InfoEdit->setReadOnly(true);
    InfoEdit->setFrameShape(QFrame::NoFrame);
    InfoEdit->setFixedHeight(INFO_HEIGHT);
    // Together with the window-coloured background below, this makes the edit look and act like a
    // label that can still wrap and scroll.
    InfoEdit->setFocusPolicy(Qt::NoFocus);
    QPalette InfoPalette = InfoEdit->palette();
    InfoPalette.setColor(QPalette::Base, palette().color(QPalette::Window));
    InfoEdit->setPalette(InfoPalette);

    ErrorMessageLabel->setText(QStringLiteral("Error information:"));
    ErrorMessageEdit->setReadOnly(true);
    ErrorMessageEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    ErrorMessageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ErrorMessageLabel->setBuddy(ErrorMessageEdit);

    ReportButton->setText(QStringLiteral("&Report"));
    ReportButton->setDefault(true);
    CloseButton->setText(QStringLiteral("&Close"));
    connect(ReportButton, &QPushButton::clicked, this, &TMainForm::ReportButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);

    QHBoxLayout* Buttons = new QHBoxLayout();
    Buttons->addStretch();
    Buttons->addWidget(ReportButton);
    Buttons->addWidget(CloseButton);
    QGridLayout* Layout = new QGridLayout(this);
    Layout->setContentsMargins(4, 4, 5, 3);
    Layout->setHorizontalSpacing(8);
    Layout->addWidget(Image1, 0, 0, Qt::AlignTop);
    Layout->addWidget(InfoEdit, 0, 1);
    Layout->addWidget(ErrorMessageLabel, 1, 1);
    Layout->addWidget(ErrorMessageEdit, 2, 1);
    Layout->addLayout(Buttons, 3, 1);
    Layout->setRowStretch(2, 1);
    // InfoEdit takes no focus, so Tab goes from Report to Close to the error message.
    setTabOrder(ReportButton, CloseButton);
    setTabOrder(CloseButton, ErrorMessageEdit);
    // expandedTo takes the larger value for width and height separately: a minimum of 460 x 250
    // gives 460 x 284. The size is fixed, so the user cannot change it; FitInfoEdit may still
    // raise the height.
    setFixedSize(DESIGN_SIZE.expandedTo(minimumSizeHint()));
  }

  const TParams& TMainForm::GetParams() const
  {
    return MParams;
  }

  void TMainForm::showEvent(QShowEvent* Event)
  {
    QDialog::showEvent(Event);
    // Show events also come when a hidden or minimised window returns; filling and centring it
    // again would undo a move by the user.
    if (MShown)
      return;
    MShown = true;
    try
    {
      FormShow();
    }
    catch (...)
    {
      ApplicationEventsException(std::current_exception());
    }
    // Needs the text that FormShow has set, and must precede the centring, which uses the final
    // height.
    FitInfoEdit();
    if (QScreen* Screen = QGuiApplication::primaryScreen())
      move(Screen->availableGeometry().center() - rect().center());
  }

  void TMainForm::FitInfoEdit()
  {
    // The text is wrapped as the control wraps it, on its full width (no scroll bar is needed
    // once the text fits), and counted in the control's lines.
    const int Margin = static_cast<int>(std::ceil(InfoEdit->document()->documentMargin()));
    QTextDocument Layout;
    Layout.setDefaultFont(InfoEdit->font());
    Layout.setDocumentMargin(Margin);
    Layout.setPlainText(InfoEdit->toPlainText());
    Layout.setTextWidth(InfoEdit->width());
    // Called for its effect: it completes the layout, on which the line counts below depend.
    Layout.size();
    int Lines = 0;
    for (QTextBlock Block = Layout.begin(); Block.isValid(); Block = Block.next())
      Lines += std::max(1, Block.layout()->lineCount());
    const int LineHeight = static_cast<int>(std::ceil(QFontMetricsF(InfoEdit->font()).lineSpacing()));
    // The control wants one pixel beyond its margins below the last line.
    const int Needed = std::min(Lines, MAX_INFO_LINES) * LineHeight + 2 * Margin + 1;
    // The control only grows; a short text keeps the starting height.
    if (Needed <= InfoEdit->height())
      return;
    // With more lines than the limit the height is capped and the rest has to be scrolled to, so
    // the scroll bar keeps its policy.
    if (Lines <= MAX_INFO_LINES)
      InfoEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window grows by as much as the control, which leaves the error message its height. Six
    // lines of 16 pixels with a margin of 4 need 6 * 16 + 8 + 1 = 105; from 73 that is 32 more for
    // both. The control comes second because its old height is used here.
    setFixedHeight(height() + Needed - InfoEdit->height());
    InfoEdit->setFixedHeight(Needed);
  }

  void TMainForm::FormShow()
  {
    ApplyLanguageTexts();
    ErrorMessageEdit->setPlainText(Utf8(MParams.GetMessage()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ReportButton->setFocus();
  }

  void TMainForm::ApplyLanguageTexts()
  {
    // The calls below fix the order of the strings in the language table: 0 title, 1 Report
    // button, 2 Close button, 3 explanation, 4 label of the error message. The parameters are read
    // as UTF-8 only, without the Windows-1252 fallback that language texts get.
    const QString ProgramName = Utf8(MParams.GetProgramName());
    setWindowTitle(ReplaceFirst(DisplayText(GetLanguageText(0)), QStringLiteral("%s"), ProgramName));
    ReportButton->setText(DisplayText(GetLanguageText(1)));
    CloseButton->setText(DisplayText(GetLanguageText(2)));
    const QString Info = ReplaceFirst(DisplayLines(GetLanguageText(3)), QStringLiteral("%s"), ProgramName);
    // The program name has already taken the first "%s", so the company name goes into the next
    // one.
    InfoEdit->setPlainText(ReplaceFirst(Info, QStringLiteral("%s"), Utf8(MParams.GetCompanyName())));
    ErrorMessageLabel->setText(DisplayText(GetLanguageText(4)));
  }

  FileUtils::TFileName TMainForm::WriteReportPage() const
  {
    // The qualifier is needed: inside the class the plain name finds this member, not the function
    // of the namespace. GetLanguageText is passed as the source of the page's texts.
    return Bugwisp::WriteReportPage(MParams, GetLanguageText);
  }

  void TMainForm::ReportButtonClick()
  {
    // Caught here rather than in the application's notify: Qt's own frames, which are built
    // without exception support, would be left without running their destructors.
    try
    {
      const FileUtils::TFileName Page = WriteReportPage();
      // Built as a file URL and fully encoded, so that a path with spaces or non-ASCII letters
      // stays one valid URL; a space becomes "%20".
      const QUrl Url = QUrl::fromLocalFile(QString::fromUtf8(Page.c_str()));
      Desktop::Ui().OpenUrl(Url.toString(QUrl::FullyEncoded).toStdString());
    }
    catch (...)
    {
      ApplicationEventsException(std::current_exception());
    }
    accept();
  }

  void TMainForm::CloseButtonClick()
  {
    // Like accept, this emits finished, which RunReporter connects to quit, so both buttons end
    // the event loop and give exit code 0.
    reject();
  }

  void TMainForm::ApplicationEventsException(std::exception_ptr Error)
  {
    try
    {
      // Throwing the stored exception again gives the handlers below its real type to choose by.
      // Error must not be null; the callers pass std::current_exception from inside a catch block.
      std::rethrow_exception(Error);
    }
    catch (const Exceptions::EException& E)
    {
      ShowExceptionInfoError(E.GetExceptionInfo());
    }
    catch (const std::exception& E)
    {
      ShowClassLibraryExceptionError(E);
    }
    catch (...)
    {
      ShowInternalError("Unknown error.");
    }
    // Leaves from within the event loop without unwinding, so the window and the application
    // object are not destroyed.
    std::exit(INTERNAL_ERROR_EXIT_CODE);
  }
}
