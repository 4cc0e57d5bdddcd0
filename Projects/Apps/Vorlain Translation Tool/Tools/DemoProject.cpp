// Writes the demo translator's file that the run command opens when no file is named: a
// small editor's windows with their screenshots, texts and messages in English, with German
// (the language being translated) and French, where some items need translation and some
// need review. Usage: WriteDemoProject <file.vtrf>; an existing file is left as it is, so the
// translator's own edits of the demo survive the next run.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Support/Images/JPEGSamples.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"

namespace
{
  // Pixel coordinates inside a picture. Right and Bottom lie just outside the area, so the width
  // is Right - Left: a left of 8 and a right of 88 cover the 80 columns 8 to 87.
  struct TRect
  {
    int Left;
    int Top;
    int Right;
    int Bottom;
  };

  // A picture of a window drawn with plain rectangles: a grey face, a blue title bar and the
  // controls in white with a dark border.
  class TPicture
  {
  public:
    // Later fills cover earlier ones, so the face comes first, then the title bar, then the small
    // box at its right end. For a width of 480 that box takes columns 460 to 475.
    TPicture(int Width, int Height) : MWidth(Width), MHeight(Height), MPixels(std::size_t(Width) * Height)
    {
      Fill({0, 0, Width, Height}, 212, 208, 200);
      Fill({0, 0, Width, 24}, 10, 36, 106);
      Fill({Width - 20, 4, Width - 4, 20}, 212, 208, 200);
    }

    // Paints one solid rectangle. What reaches past the right or bottom edge is cut off, but Left
    // and Top are not checked and must be 0 or more. The colour parts must lie in 0 to 255.
    void Fill(const TRect& Rect, int Red, int Green, int Blue)
    {
      // Braces refuse a narrowing conversion from int, hence the casts.
      const Testing::TRgb Colour{static_cast<std::uint8_t>(Red), static_cast<std::uint8_t>(Green),
                                 static_cast<std::uint8_t>(Blue)};
      for (int y = Rect.Top; y < Rect.Bottom && y < MHeight; ++y)
        for (int x = Rect.Left; x < Rect.Right && x < MWidth; ++x)
          MPixels[std::size_t(y) * MWidth + x] = Colour;
    }

    // A control: white inside a dark border.
    void Control(const TRect& Rect)
    {
      // The border is what the second fill leaves of the first: a dark area of 80 by 24 keeps a
      // white inside of 78 by 22 and a rim one pixel wide.
      Fill(Rect, 64, 64, 64);
      Fill({Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1}, 255, 255, 255);
    }

    // The encoder fetches each pixel through the callback, which must use the same index formula
    // as Fill.
    std::string Jpeg() const
    {
      return Testing::EncodeJPEG(
        MWidth, MHeight, [this](int x, int y) { return MPixels[std::size_t(y) * MWidth + x]; }, 85);
    }

  private:
    int MWidth;
    int MHeight;
    // The pixels row by row, with (x, y) at y * MWidth + x: in a picture 480 wide, (10, 2) is
    // element 970.
    std::vector<Testing::TRgb> MPixels;
  };

  // The leading blank lets calls be chained straight after an element's name. The value goes in
  // unescaped, so callers must pass text that is already valid inside XML quotes.
  std::string Attr(const std::string& Name, const std::string& Value)
  {
    return " " + Name + "=\"" + Value + "\"";
  }

  std::string Ref(int IDRef)
  {
    return Attr("IDRef", std::to_string(IDRef));
  }

  std::string RectElement(const TRect& Rect)
  {
    return "<ImageRect" + Attr("Left", std::to_string(Rect.Left)) + Attr("Top", std::to_string(Rect.Top)) +
           Attr("Right", std::to_string(Rect.Right)) + Attr("Bottom", std::to_string(Rect.Bottom)) + "/>";
  }

  // Values of one element name in the source language ("" when absent) and in German and
  // French ("" for none).
  std::string Values(const std::string& Element, const std::string& Source, const std::string& German,
                     const std::string& French = "")
  {
    // An empty text leaves its element out altogether, which is how the demo gets items without a
    // translation: the edit menu's caption has a source and a French element but no German one.
    // Texts are not escaped here, so the callers write an ampersand as its entity.
    std::string Text;
    if (!Source.empty())
      Text += "<" + Element + ">" + Source + "</" + Element + ">";
    if (!German.empty())
      Text += "<" + Element + " Lang=\"de\">" + German + "</" + Element + ">";
    if (!French.empty())
      Text += "<" + Element + " Lang=\"fr\">" + French + "</" + Element + ">";
    return Text;
  }

  // Source version and the German one; equal versions need no review.
  std::string Versions(int Source, int German)
  {
    // The pair 2 and 1 describes a source text that has moved on since its German translation, so
    // the item needs review.
    return "<Version Value=\"" + std::to_string(Source) + "\"/><Version Value=\"" + std::to_string(German) +
           "\" Lang=\"de\"/>";
  }

  // Builds one component with its contents first and its rectangle last. An empty Label, an Image
  // of 0 and a null Rect each leave their part out. Attributes is pasted in as it stands, so it
  // must come from Attr or start with a blank. Rect is read during the call and not kept.
  std::string Component(int IDRef, const std::string& ID, const std::string& Label, const std::string& Inside,
                        const std::string& Attributes = "", int Image = 0, const TRect* Rect = nullptr)
  {
    return "<Component" + Ref(IDRef) + Attr("ID", ID) + Attr("Type", "TControl") +
           (Label.empty() ? "" : Attr("Label", Label)) + (Image > 0 ? Attr("Image", std::to_string(Image)) : "") +
           Attributes + ">" + Inside + (Rect != nullptr ? RectElement(*Rect) : "") + "</Component>";
  }
}

int main(int argc, char** argv)
{
  // Exit code 2 tells wrong usage apart from the 0 given both for a file just written and for one
  // already there.
  if (argc != 2)
  {
    std::fprintf(stderr, "Usage: %s <file.vtrf>\n", argv[0]);
    return 2;
  }
  const std::string Path = argv[1];
  struct stat Status;
  // Tested before anything is drawn. Whatever bears the name counts, a folder too; if stat fails
  // for any reason, the program goes on to write.
  if (stat(Path.c_str(), &Status) == 0)
    return 0;

  // The main window, the options dialog and the status bar, as their screenshots show them.
  const TRect FileMenu = {8, 30, 48, 46}, EditMenu = {52, 30, 92, 46}, OpenButton = {8, 52, 88, 76},
              SaveButton = {96, 52, 176, 76}, WordWrap = {184, 56, 300, 72};
  // The rectangles above serve twice: they are drawn here and handed to the components below, so
  // the area marked for an item matches its control in the screenshot. Move a control by changing
  // its rectangle, not the drawing.
  TPicture Main(480, 320);
  // The menu strip has to be painted before the two menus, which lie on it from row 30 to row 45;
  // painted later, it would hide them.
  Main.Fill({0, 28, 480, 48}, 236, 233, 216);
  for (const TRect& Rect : {FileMenu, EditMenu, OpenButton, SaveButton, WordWrap})
    Main.Control(Rect);
  // The large text area appears in the picture alone; no component describes it.
  Main.Control({8, 84, 472, 292});
  // This strip likewise comes before the three status fields that stand on it.
  Main.Fill({0, 298, 480, 320}, 236, 233, 216);
  // The fields are 4 pixels apart and end 4 before the right edge: 120 to 124, 300 to 304, and 476
  // of 480.
  const TRect Ready = {4, 300, 120, 318}, LineColumn = {124, 300, 300, 318}, Saved = {304, 300, 476, 318};
  for (const TRect& Rect : {Ready, LineColumn, Saved})
    Main.Control(Rect);
  const TRect FontLabel = {16, 44, 96, 62}, SizeLabel = {16, 76, 96, 94}, OkButton = {180, 200, 260, 224},
              CancelButton = {268, 200, 348, 224};
  TPicture Options(360, 240);
  for (const TRect& Rect : {FontLabel, SizeLabel, OkButton, CancelButton})
    Options.Control(Rect);
  // The two entry fields share the rows of their labels, 44 to 62 and 76 to 94, and start 8 pixels
  // to the right of them. They too are drawn without a component.
  Options.Control({104, 44, 340, 62});
  Options.Control({104, 76, 180, 94});

  Testing::TProjectFileBuilder Builder;
  Builder.SetIdentifier("VORLAIN-NOTEPAD-DEMO").SetVersion(3).SetBackVersion(2);
  // The language codes listed here are the ones that Values and Versions write as Lang; elements
  // without Lang belong to the default language. A further language would need both this list and
  // those helpers changed.
  Builder.SetProjectInfo(
    "<ProjectInfo Label=\"Vorlain Notepad\" TestFile=\"Vorlain\\Notepad\\Notepad.vldb\">"
    "<Comment>A small text editor, to be translated into German.\nFrench is kept for reference.</Comment>"
    "<Languages Default=\"en\"><Lang Code=\"de\"/><Lang Code=\"fr\"/></Languages></ProjectInfo>");
  // The builder's return value is the picture's data number, needed for the image list below, so
  // the pictures are added first.
  const int MainShot = Builder.AddPicture(Main.Jpeg());
  const int OptionsShot = Builder.AddPicture(Options.Jpeg());
  // Two kinds of number meet here: DataID points to the picture data, while the fixed IDs 1 and 2
  // are what forms, components and texts name in their Image attributes.
  Builder.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(MainShot) +
                    "\" Label=\"Main window\"/><Image ID=\"2\" DataID=\"" + std::to_string(OptionsShot) +
                    "\" Label=\"Options\"/></Images>");

  // The form's own rectangle spans its whole picture and must follow the size given to Main.
  const TRect MainRect = {0, 0, 480, 320};
  // IDRef numbers run from 1 to 34 through the whole project without repeats, across forms and
  // lists. Links use them: the menu item's Link "4" points to the open button. Renumbering an item
  // means changing the links to it as well. The form mixes finished items, items without German
  // such as the edit menu, and items with an older German version such as the save button.
  Builder.AddForm(
    "<Form" + Ref(1) + " ID=\"MainWindow\" Label=\"Main window\" Image=\"1\">" +
    Values("Caption", "Vorlain Notepad", "Vorlain Notizblock", "Bloc-notes Vorlain") + Versions(1, 1) +
    "<Comment>The window that opens first.</Comment>" + RectElement(MainRect) +
    Component(2, "FileMenu", "File menu", Values("Caption", "&amp;File", "&amp;Datei", "&amp;Fichier"), "", 1, &FileMenu) +
    Component(3, "EditMenu", "Edit menu", Values("Caption", "&amp;Edit", "", "&amp;Edition"), "", 1, &EditMenu) +
    Component(4, "OpenButton", "Open button",
              Values("Caption", "Open", "Öffnen", "Ouvrir") + Values("Hint", "Open a document", "") +
                "<Comment>Keep it short: the button is narrow.</Comment>",
              "", 1, &OpenButton) +
    Component(5, "SaveButton", "Save button",
              Values("Caption", "Save", "Speichern", "Enregistrer") +
                Values("Hint", "Save the document", "Das Dokument speichern") + Versions(2, 1),
              "", 1, &SaveButton) +
    Component(6, "WordWrap", "Word wrap", Values("Caption", "Word wrap", "Zeilenumbruch", "Retour à la ligne"), "", 1,
              &WordWrap) +
    Component(7, "Splitter", "", "", Attr("ShowCaption", "FALSE") + Attr("ShowHint", "FALSE")) +
    Component(8, "OpenMenuItem", "", Values("Caption", "Open", ""), Attr("Link", "4")) +
    "<TextList" + Ref(9) + " Label=\"Status bar\"><Comment>The texts of the status bar.</Comment>"
    "<Text" + Ref(10) + " ID=\"Ready\" Image=\"1\">" + Values("Txt", "Ready", "Bereit", "Prêt") + RectElement(Ready) +
    "</Text><Text" + Ref(11) + " ID=\"LineColumn\" Label=\"Line and column\" Image=\"1\">" +
    Values("Txt", "Line %d, column %d", "") + "<Comment>%d stands for a number.</Comment>" + RectElement(LineColumn) +
    "</Text><Text" + Ref(12) + " ID=\"Saved\" Image=\"1\">" + Values("Txt", "Saved", "Gespeichert", "Enregistré") +
    Versions(3, 2) + RectElement(Saved) + "</Text><ImageList" + Ref(13) + "><Image ID=\"1\"/></ImageList></TextList>"
    "<MessageList" + Ref(14) + " Label=\"Main window messages\">"
    "<Message" + Ref(15) + " ID=\"SaveChanges\" Label=\"Save changes\">" +
    Values("Title", "Save changes?", "Änderungen speichern?") +
    Values("Msg", "The document has changed.\nSave it now?", "Das Dokument wurde geändert.\nJetzt speichern?") +
    "</Message><Message" + Ref(16) + " ID=\"CannotOpen\">" + Values("Title", "Cannot open", "Öffnen fehlgeschlagen") +
    Values("Msg", "The file could not be opened.", "") + "</Message></MessageList>"
    "<ImageList" + Ref(17) + "><Image ID=\"1\"/></ImageList></Form>");

  // Same size as the Options picture, whose image number 2 the components below pass along with
  // their rectangles.
  const TRect OptionsRect = {0, 0, 360, 240};
  // The dialog's caption and its cancel button lack German, while the size label has German one
  // version behind and no French.
  Builder.AddForm(
    "<Form" + Ref(18) + " ID=\"OptionsDialog\" Label=\"Options\" Image=\"2\">" + Values("Caption", "Options", "", "Options") +
    RectElement(OptionsRect) +
    Component(19, "FontLabel", "", Values("Caption", "Font:", "Schrift:", "Police :"), "", 2, &FontLabel) +
    Component(20, "SizeLabel", "", Values("Caption", "Size:", "Größe:") + Versions(2, 1), "", 2, &SizeLabel) +
    Component(21, "OkButton", "OK button", Values("Caption", "OK", "OK", "OK"), "", 2, &OkButton) +
    Component(22, "CancelButton", "Cancel button", Values("Caption", "Cancel", "", "Annuler"), "", 2, &CancelButton) +
    "<ImageList" + Ref(23) + "><Image ID=\"2\"/></ImageList></Form>");

  Builder.AddForm("<Form" + Ref(24) + " ID=\"AboutBox\" Label=\"About\">" +
                  Values("Caption", "About Vorlain Notepad", "Über Vorlain Notizblock") +
                  Component(25, "VersionLabel", "", Values("Caption", "Version 1.0", "Version 1.0")) +
                  Component(26, "CopyrightLabel", "", Values("Caption", "(c) Vorlain", ""), Attr("Enabled", "FALSE")) +
                  "<ImageList" + Ref(27) + "/></Form>");

  // A text list that stands outside the forms, unlike the status bar's list, which is nested in
  // the main window. One hint is translated and one is not.
  Builder.AddTextList("<TextList" + Ref(28) + " Label=\"Menu hints\"><Text" + Ref(29) + " ID=\"OpenHint\">" +
                      Values("Txt", "Opens a document", "Öffnet ein Dokument") + "</Text><Text" + Ref(30) +
                      " ID=\"PrintHint\">" + Values("Txt", "Prints the document", "") + "</Text><ImageList" + Ref(31) +
                      "/></TextList>");
  // The second message has no texts of its own: both links name 15, the message about saving
  // changes in the main window, so that number must stay in step with these links.
  Builder.AddMessageList("<MessageList" + Ref(32) + " Label=\"Error messages\"><Message" + Ref(33) +
                         " ID=\"DiskFull\">" + Values("Title", "Disk full", "Datenträger voll") +
                         Values("Msg", "There is not enough room on the disk.", "Auf dem Datenträger ist kein Platz mehr.") +
                         Versions(2, 1) + "</Message><Message" + Ref(34) +
                         " ID=\"SaveChangesAgain\" TitleLink=\"15\" MsgLink=\"15\"/></MessageList>");
  // Comes last, after the builder has been given the project information, pictures, forms and
  // lists.
  Builder.WithCheckSum().Write(Path);
  return 0;
}
