/*
 * Pins down the exact text that CompressElement packs into a record, and that the test builder
 * packs the same text into the same bytes.
 */
#include <string>

#include <gtest/gtest.h>

#include "Compression/Huffman.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Translation/Impl/Records.h"

TEST(Records, CompressedElementIsTheDeclarationAndTheCompactElement)
{
  // The element has one case for each rule of the compact form: markup characters in an attribute
  // are escaped, plain text stands on its own line, text with a line break goes into CDATA, and an
  // empty element closes itself. No line break follows the declaration or the last tag.
  XML::TElement List(XML::TName("TextList"));
  List.AddAttribute(XML::TName("IDRef"), XML::TAttributeValue("1"));
  XML::TElement* Text = List.AddElement(XML::TName("Text"));
  Text->AddAttribute(XML::TName("ID"), XML::TAttributeValue("Hello & <bye>"));
  Text->AddElement(XML::TName("Txt"), TUnicode("Hello"));
  Text->AddElement(XML::TName("Txt"), TUnicode("two\nlines"));
  List.AddElement(XML::TName("ImageList"));

  const std::string Record = TranslationImpl::CompressElement(List);
  EXPECT_EQ("<?xml version='1.0'?><TextList IDRef=\"1\">\n"
            "<Text ID=\"Hello &amp; &lt;bye&gt;\">\n"
            "<Txt>\nHello\n</Txt>\n"
            "<Txt>\n<![CDATA[two\nlines]]>\n</Txt>\n"
            "</Text>\n"
            "<ImageList/>\n"
            "</TextList>",
            Compression::THuffman().Decompress(Record));
  // The test builder's records are the same bytes.
  EXPECT_EQ(Testing::XmlRecordBytes("<TextList IDRef=\"1\">\n<Text ID=\"Hello &amp; &lt;bye&gt;\">\n<Txt>\nHello\n"
                                    "</Txt>\n<Txt>\n<![CDATA[two\nlines]]>\n</Txt>\n</Text>\n<ImageList/>\n</TextList>"),
            Record);
}
