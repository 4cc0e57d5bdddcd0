#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "Support/OperatorNew/AllocationCountdown.h"
#include "Support/OperatorNew/FailingOperatorNew.h"
#include "Xml/XMLDocument.h"
#include "Xml/XMLParser.h"

using Testing::GAllocationsLeft;

void* Testing::AllocateForTest(std::size_t Size)
{
  return AllocateCountingDown(Size);
}

// An allocation that fails anywhere inside a parse, callbacks included, comes out of the
// parse as std::bad_alloc and leaves nothing behind; the sanitizers report any leak or
// damage.
TEST(XmlParserAllocation, FailureAtEveryAllocationPassesOut)
{
  const std::string Xml = "<?xml version='1.0'?><!--c--><Root a=\"1\" b=\"2\">text<![CDATA[x\ny]]>"
                          "<Child>one &amp; two</Child><?pi data?><Empty/></Root><!--after-->";
  bool Completed = false;
  long Failing = 0;
  for (; !Completed; ++Failing)
  {
    SCOPED_TRACE(Failing);
    std::unique_ptr<XML::TParser> Parser(new XML::TParser);
    try
    {
      GAllocationsLeft = Failing;
      std::unique_ptr<XML::TDocument> Document(Parser->ParseString(Xml));
      GAllocationsLeft = -1;
      ASSERT_TRUE(Document);
      EXPECT_EQ("textx\r\nyone & two", std::string(Document->GetRootElement()->GetText()) +
                                         std::string(Document->GetRootElement()->GetElement(0)->GetText()));
      Completed = true;
    }
    catch (const std::bad_alloc&)
    {
      GAllocationsLeft = -1;
    }
    ASSERT_LT(Failing, 10000);
  }
  // The document has twelve nodes, each allocated inside a callback, so failures were met
  // inside the callbacks too.
  EXPECT_GT(Failing, 12);
}
