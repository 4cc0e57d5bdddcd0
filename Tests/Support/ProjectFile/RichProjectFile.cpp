/*
 * Fills a TProjectFileBuilder with one fixed sample project and returns it before Build, so a
 * caller can still change or add to it. Two local helpers write the parts that depend on the
 * format: IDRef attributes and image lists. Pictures are added before the Images record, which
 * needs their block IDs. Items refer to each other by number, so a changed IDRef or image ID must
 * be changed wherever it is used.
 */
#include "Support/ProjectFile/RichProjectFile.h"

#include <set>
#include <string>

namespace Testing
{
  TProjectFileBuilder RichProjectFile(int Format)
  {
    // Returns the whole attribute with its leading space, ready to follow a tag name. Ref(5) gives
    // IDRef 5 in format 200603 and nothing in 200602, while Ref(3) is written in both.
    const auto Ref = [Format](int IDRef) -> std::string
    {
      // The targets of the links below: 3 from Memo, 20 from Welcome, 7 from Close, 31 and 10 from
      // Warning. A new link target has to be added here, or the older formats would lack the IDRef
      // it points to.
      static const std::set<int> Linked = {3, 7, 10, 20, 31};
      if (Format != 200603 && Linked.count(IDRef) == 0)
        return "";
      return " IDRef=\"" + std::to_string(IDRef) + "\"";
    };
    // Optional ones only where it holds no image.
    const auto ImageList = [Format, &Ref](int IDRef, const std::string& Images, bool Optional = false) -> std::string
    {
      // ImageList(12, "", true) vanishes in the older formats. ImageList(8, ...) holds an image
      // and stays, but without its IDRef.
      if (Format != 200603 && Optional && Images.empty())
        return "";
      return "<ImageList" + Ref(IDRef) + ">" + Images + "</ImageList>";
    };
    TProjectFileBuilder Builder(Format);
    Builder.SetIdentifier("RICH").SetVersion(12).SetBackVersion(11);
    // Italian is deselected, yet the text Open has an Italian value, so values of a deselected
    // language are covered too.
    Builder.SetProjectInfo("<ProjectInfo Label=\"Rich project\" TestFile=\"Rich\\Rich.vldb\">"
                           "<Comment>All kinds</Comment>"
                           "<Languages Default=\"en\"><Lang Code=\"de\"/><Lang Code=\"fr\"/>"
                           "<Lang Code=\"it\" Selected=\"FALSE\"/></Languages></ProjectInfo>");
    std::string Images = "<Images>";
    // The contents are filler of different lengths and letters: 713 bytes with b, 1413 with c and
    // 2113 with d, so mixed-up pictures are noticed. DataID takes the block ID that AddPicture
    // returns.
    for (int i = 1; i <= 3; ++i)
      Images += "<Image ID=\"" + std::to_string(i) + "\" DataID=\"" +
                std::to_string(Builder.AddPicture("JPEG picture " + std::string(std::size_t(i * 700), char('a' + i)))) +
                "\" Label=\"Screen " + std::to_string(i) + "\"/>";
    Builder.SetImages(Images + "</Images>");

    // Some oddities are test cases to keep: Lang "DE" beside "de", the spaces around TMemo, and
    // line breaks inside CDATA. Plain has no values, to cover a component with nothing but
    // defaults.
    Builder.AddForm(
      "<Form" + Ref(1) + " ID=\"Main\" Label=\"Main window\" Image=\"1\">\n"
      "<Component" + Ref(3) + " ID=\"OkButton\" Type=\"TButton\" Label=\"OK button\" ShowHint=\"FALSE\" Image=\"1\">"
      "<Caption>&amp;OK</Caption><Caption Lang=\"de\">&amp;OK</Caption><Caption Lang=\"fr\">D'&amp;accord</Caption>"
      "<Hint>Accept</Hint><Hint Lang=\"DE\">Annehmen</Hint><Note Lang=\"de\">kurz</Note>"
      "<Version Value=\"2\"/><Version Value=\"2\" Lang=\"de\"/><Comment>The default button</Comment>"
      "<ImageRect Left=\"10\" Top=\"200\" Right=\"85\" Bottom=\"225\"/></Component>\n"
      "<Component" + Ref(4) + " ID=\"Memo\" Type=\" TMemo \" Link=\"3\" Enabled=\"FALSE\" MultiLineCaption=\"TRUE\" "
      "ShowCaption=\"FALSE\" HintUsesCaption=\"TRUE\"><Caption><![CDATA[first line\nsecond line]]></Caption>"
      "</Component>\n"
      "<Component" + Ref(5) + " ID=\"Plain\" Type=\"TLabel\"/>\n"
      "<TextList" + Ref(6) + " Label=\"Form texts\"><Text" + Ref(7) + " ID=\"Welcome\" MultiLine=\"FALSE\" Link=\"20\" "
      "Image=\"2\"><Txt>Welcome</Txt><Txt Lang=\"de\">Willkommen</Txt><ImageRect Left=\"0\" Top=\"1\" Right=\"2\" "
      "Bottom=\"3\"/></Text><Comment>Texts of the main window</Comment>" + ImageList(8, "<Image ID=\"2\"/>") +
      "</TextList>\n"
      "<MessageList" + Ref(9) + " Label=\"Form messages\"><Message" + Ref(10) + " ID=\"Saved\"><Title>Saved</Title>"
      "<Msg>The file was saved.</Msg><Msg Lang=\"fr\">Enregistré.</Msg><Version Value=\"1\" Lang=\"fr\"/></Message>"
      "<Comment>Messages of the main window</Comment></MessageList>\n"
      "<Caption>Main window</Caption><Caption Lang=\"de\">Hauptfenster</Caption>"
      "<Note Lang=\"fr\"><![CDATA[line one\nline two]]></Note><Version Value=\"3\"/><Version Value=\"1\" Lang=\"fr\"/>"
      "<Comment>The main window</Comment><ImageRect Left=\"0\" Top=\"0\" Right=\"640\" Bottom=\"480\"/>" +
      ImageList(2, "<Image ID=\"1\"/><Image ID=\"2\"/>") + "</Form>");
    // A form without components or lists, the counterpart to Main.
    Builder.AddForm("<Form" + Ref(11) + " ID=\"Second\"><Caption>Second</Caption>" + ImageList(12, "", true) +
                    "</Form>");
    // Close links to Welcome in the form's list, and Welcome links to Open here, so links cross
    // between lists in both directions.
    Builder.AddTextList(
      "<TextList" + Ref(19) + " Label=\"Project texts\">"
      "<Text" + Ref(20) + " ID=\"Open\" Label=\"Open command\" Enabled=\"FALSE\" Image=\"3\"><Txt>Open</Txt>"
      "<Txt Lang=\"de\">Öffnen</Txt><Txt Lang=\"it\">Apri</Txt><Note Lang=\"de\">Menü</Note><Version Value=\"5\"/>"
      "<Version Value=\"5\" Lang=\"de\"/><Comment>File menu</Comment>"
      "<ImageRect Left=\"5\" Top=\"6\" Right=\"7\" Bottom=\"8\"/></Text>"
      "<Text" + Ref(21) + " ID=\"Close\" Link=\"7\"><Txt><![CDATA[Close\n  all]]></Txt></Text>" +
      ImageList(22, "<Image ID=\"3\"/>") + "</TextList>");
    // Warning has no text of its own: its title link leads to Error in this list, its message link
    // to Saved in the form's list.
    if (Format != 200601)
      Builder.AddMessageList(
        "<MessageList" + Ref(30) + " Label=\"Project messages\">"
        "<Message" + Ref(31) + " ID=\"Error\" Label=\"Error box\">"
        "<Title>Error</Title><Title Lang=\"de\">Fehler</Title><Msg>Something went wrong.</Msg>"
        "<Msg Lang=\"fr\">Erreur.</Msg><Note Lang=\"fr\">note</Note>"
        "<Version Value=\"4\"/><Version Value=\"4\" Lang=\"fr\"/>"
        "<Comment>Shown on any error</Comment></Message>"
        "<Message" + Ref(32) + " ID=\"Warning\" TitleLink=\"31\" MsgLink=\"10\"/><Comment>All messages</Comment>"
        "</MessageList>");
    return Builder;
  }
}
