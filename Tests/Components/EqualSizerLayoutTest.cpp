/*
 * Checks the arithmetic behind the equal sizers without creating widgets. Children are described
 * by visibility, resizability, units, position and size; MakeLayout takes the fixed sizes off the
 * length, shares the rest by units in position order and gives what the division leaves over to
 * the last resizable child. Places are compared as text, so that a failure shows both in readable
 * form.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Components/EqualSizerLayout.h"

using namespace EqualSizerLayout;

namespace
{
  TChild Plain(int Position = 0, int Size = 10)
  {
    return TChild{true, true, 1, Position, Size};
  }

  TChild Fixed(int Size, int Position = 0)
  {
    return TChild{true, false, 1, Position, Size};
  }

  TChild Relative(int Units, int Position = 0)
  {
    return TChild{true, true, Units, Position, 10};
  }

  TChild Hidden(int Position, int Size)
  {
    // It is resizable and has one unit, so only its visibility keeps it out of the layout.
    return TChild{false, true, 1, Position, Size};
  }

  std::vector<std::optional<TPlace>> Places(std::initializer_list<std::optional<TPlace>> List)
  {
    return List;
  }

  std::string Describe(const std::optional<TPlace>& Place)
  {
    return Place ? std::to_string(Place->Position) + "+" + std::to_string(Place->Size) : "none";
  }
}

TEST(EqualSizerLayout, SharesTheFreeLengthByUnitsAndTheLastResizableChildTakesTheRest)
{
  struct TCase
  {
    const char* Name;
    int Start;
    int End;
    std::vector<TChild> Children;
    std::vector<std::optional<TPlace>> Expected;
  };
  // In the first row 500 - 100 = 400 pixels go to three units: 400 / 3 = 133 each, and the last
  // takes 134. Where fixed children need 140 of 100 pixels, the resizable one gets -40, so the
  // next starts at 80 - 40 = 40 and still ends at 100. A hidden child gets no place but keeps its
  // slot in the result.
  const TCase Cases[] = {
    {"fixed 100 and three plain over 500",
     0,
     500,
     {Fixed(100), Plain(), Plain(), Plain()},
     Places({TPlace{0, 100}, TPlace{100, 133}, TPlace{233, 133}, TPlace{366, 134}})},
    {"relative 1, 2, 1 over 400", 10, 410, {Relative(1), Relative(2), Relative(1)},
     Places({TPlace{10, 100}, TPlace{110, 200}, TPlace{310, 100}})},
    {"all fixed are stacked at their own sizes", 0, 500, {Fixed(30), Fixed(70)}, Places({TPlace{0, 30}, TPlace{30, 70}})},
    {"the message page: fixed 79 and 40, four relative 1 over 600",
     0,
     600,
     {Fixed(79), Relative(1), Relative(1), Fixed(40), Relative(1), Relative(1)},
     Places({TPlace{0, 79}, TPlace{79, 120}, TPlace{199, 120}, TPlace{319, 40}, TPlace{359, 120}, TPlace{479, 121}})},
    {"hidden children keep their place and take nothing",
     0,
     100,
     {Plain(), Hidden(5, 50), Plain()},
     Places({TPlace{0, 50}, std::nullopt, TPlace{50, 50}})},
    {"fixed children that do not fit leave negative sizes", 0, 100, {Fixed(80), Plain(), Fixed(60)},
     Places({TPlace{0, 80}, TPlace{80, -40}, TPlace{40, 60}})},
    {"the last resizable child in position order takes the rest", 0, 100, {Plain(50), Plain(0), Plain(20)},
     Places({TPlace{66, 34}, TPlace{0, 33}, TPlace{33, 33}})},
    {"equal positions keep the child order", 0, 10, {Plain(5), Plain(5), Plain(5)},
     Places({TPlace{0, 3}, TPlace{3, 3}, TPlace{6, 4}})},
    {"no children", 0, 100, {}, Places({})},
    {"only hidden children", 0, 100, {Hidden(0, 5)}, Places({std::nullopt})},
  };
  for (const TCase& Case : Cases)
  {
    const std::vector<std::optional<TPlace>> Laid = MakeLayout(Case.Start, Case.End, Case.Children);
    // The loop indexes both lists, so a wrong length has to stop the test here.
    ASSERT_EQ(Case.Expected.size(), Laid.size()) << Case.Name;
    for (std::size_t i = 0; i < Laid.size(); ++i)
      EXPECT_EQ(Describe(Case.Expected[i]), Describe(Laid[i])) << Case.Name << ", child " << i;
  }
}

TEST(EqualSizerLayout, CountsUnitsOfVisibleResizableChildrenOnly)
{
  EXPECT_EQ(0, GetUnitCount({}));
  // 5 + 1 = 6: the fixed child and the two hidden ones, one of them with 7 units, add nothing.
  EXPECT_EQ(6, GetUnitCount({Relative(5), Plain(), Fixed(30), Hidden(0, 0), TChild{false, true, 7, 0, 0}}));
}

TEST(EqualSizerLayout, LaysOutOnlyWhenThereAreMorePixelsAcrossAndAlongThanChildren)
{
  // Both lengths must exceed the child count: 4 is enough for three children and 3 is not.
  EXPECT_TRUE(CanMakeLayout(3, 4, 4));
  EXPECT_FALSE(CanMakeLayout(3, 3, 100));
  EXPECT_FALSE(CanMakeLayout(3, 100, 3));
  EXPECT_TRUE(CanMakeLayout(0, 1, 1));
  EXPECT_FALSE(CanMakeLayout(0, 0, 10));
}

TEST(EqualSizerLayout, ARelativeSizeIsKeptBetweenOneAndAThousand)
{
  const int Cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {1000, 1000}, {5000, 1000}};
  for (const auto& Case : Cases)
    EXPECT_EQ(Case[1], ClampRelativeSize(Case[0])) << Case[0];
}
