// Text to number and the substring routines of the object reader.
#include <gtest/gtest.h>

#include <string>

#include "objects/t_string.h"

namespace {

using namespace DEMO_NS;
using pc_types::PStr;

// Pins the text conversion FVAL and the substring routines LEFT and RIGHT with tables of inputs
// and results.
TEST(Fval, Table) {
  // Leading blanks, a sign and $ for hex are accepted; any other stray character, even a trailing
  // blank, gives 0. Values within 32 signed bits keep their low 16 bits, so 40000 becomes 40000 -
  // 65536 = -25536, while larger ones give 0.
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {
      {"12", 12},        {"   12", 12},     {"12 ", 0},         {"+7", 7},
      {"-7", -7},        {"$1F", 31},       {"$ff", 255},       {"-$10", -16},
      {"1e3", 0},        {"", 0},           {"   ", 0},         {"-", 0},
      {"$", 0},          {"+-1", 0},        {"\t5", 0},         {"40000", -25536},
      {"65537", 1},      {"-40000", 25536}, {"2147483647", -1}, {"3000000000", 0},
      {"2147483648", 0}, {"$7FFFFFFF", -1}, {"$80000000", 0},   {"00012", 12},
      {"1,2", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FVAL(PStr::of(c.text)), c.value) << '"' << c.text << '"';
}

TEST(LeftRight, Table) {
  // A count below 1 gives an empty string, and one beyond the length gives the whole string.
  const struct {
    int16_t n;
    const char *left, *right;
  } cases[] = {
      {-1, "", ""}, {0, "", ""}, {2, "ab", "de"}, {5, "abcde", "abcde"}, {300, "abcde", "abcde"}};
  const PStr s = PStr::of("abcde");
  for (const auto& c : cases) {
    EXPECT_EQ(LEFT(s, c.n).view(), c.left) << c.n;
    EXPECT_EQ(RIGHT(s, c.n).view(), c.right) << c.n;
  }
  EXPECT_EQ(LEFT(PStr{}, 3).len(), 0);
}

}  // namespace
