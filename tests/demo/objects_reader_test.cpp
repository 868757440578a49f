// The object file reader: sections, comments, fields, the end of the file, the limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/state.h"
#include "objects/objfile.h"
#include "platform/dos/runtime.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;

// Writes small object files into a fixture directory, runs READDATA3D on them and compares the
// global tables it fills with the expected objects, points and edges. SetUp powers on the host and
// resets the demo state before each test, and TearDown deletes the directory. The read() helper
// turns an ended program into a number, so one call covers both good files and refused ones. Tests
// that loop over cases call state_reset themselves, because SetUp runs once per test and not once
// per case.
struct ObjectReader : ::testing::Test {
  pc::HeadlessHost host;
  std::string dir = testing_support::fixture_dir();
  std::string path = dir + "/objects.3dd";

  void SetUp() override {
    testing_support::power_on(host);
    state_reset();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write_raw(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  void write(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
    std::string all;
    for (const auto& l : lines) all += l + eol;
    write_raw(all);
  }
  // Reads the file; the exit code when the reader ended the program, else -1.
  int read() {
    // The reader reports a refused file by throwing ProgramEnd. A normal return gives -1, which
    // cannot be mistaken for the exit codes 2 and 65 expected below.
    try {
      READDATA3D(path);
    } catch (const pc::ProgramEnd& e) {
      return e.code;
    }
    return -1;
  }
  // Objects, points and coordinates all count from 1, so x, y and z sit at indexes 1 to 3.
  void expect_point(int o, int p, int32_t x, int32_t y, int32_t z) {
    EXPECT_EQ(XYZ[o][p][1], x) << o << "/" << p;
    EXPECT_EQ(XYZ[o][p][2], y) << o << "/" << p;
    EXPECT_EQ(XYZ[o][p][3], z) << o << "/" << p;
  }
};

// A comment, the header, five points closed by #, eight edges closed by #, and a last # where the
// next header would stand, which ends the objects.
const std::vector<std::string> PYRAMID = {
    "% pyramid", "0",   "-40,-40,-30", "40,-40,-30", "40,40,-30", "-40,40,-30",
    "0,0,50",    "#",   "1,2",         "2,3",        "3,4",       "4,1",
    "1,5",       "2,5", "3,5",         "4,5",        "#",         "#"};

TEST_F(ObjectReader, ExampleFileCrLfAndLf) {
  for (const char* eol : {"\r\n", "\n"}) {
    state_reset();
    write(PYRAMID, eol);
    ASSERT_EQ(read(), -1);
    EXPECT_EQ(OBJECTS, 1);
    EXPECT_EQ(OBJECTSCHAR, '1');
    EXPECT_EQ(POINTS[1], 5);
    EXPECT_EQ(LINES[1], 8);
    EXPECT_FALSE(ANIM[1]);
    expect_point(1, 1, -40, -40, -30);
    expect_point(1, 5, 0, 0, 50);
    EXPECT_EQ(LCON[1][8][1], 4);
    EXPECT_EQ(LCON[1][8][2], 5);
    EXPECT_EQ(CUROBJECT, 2) << "one above the objects read";
  }
}

TEST_F(ObjectReader, NoObjectAndEmptyObject) {
  // A # in place of a header ends the objects, so the object after it is not read and the count
  // stays 0.
  write({"% nothing here", "# the end", "0", "1,1,1", "#", "#"});
  ASSERT_EQ(read(), -1);
  EXPECT_EQ(OBJECTS, 0);
  EXPECT_EQ(OBJECTSCHAR, '0');

  // Object 1 closes both its sections at once and still counts. Its header 1 sets ANIM, while
  // object 2 has one point and one edge.
  write({"1", "#", "#", "0", "5,5,5", "#", "1,1", "#", "#"});
  ASSERT_EQ(read(), -1);
  EXPECT_EQ(OBJECTS, 2);
  EXPECT_EQ(POINTS[1], 0);
  EXPECT_EQ(LINES[1], 0);
  EXPECT_TRUE(ANIM[1]);
  EXPECT_EQ(POINTS[2], 1);
}

TEST_F(ObjectReader, FieldsCommentsAndEmptyLines) {
  // Empty lines and lines starting with % are skipped, but a blank before the % makes the line a
  // point of zeros, here point 5. Missing fields read as 0 and extra ones are dropped. In " 9, 8
  // ,1" the leading blank of the 9 is accepted, but the blank after the 8 makes that field 0. Text
  // after a closing # is ignored.
  write({"", "%header next", "0", "5,6", "% among points", "1,2,3,4", "", ",,7", " 9, 8 ,1",
         " %not a comment", "#ignored text", "2,1,99", "%", "3, 4", "#"});
  ASSERT_EQ(read(), -1);
  ASSERT_EQ(POINTS[1], 5);
  expect_point(1, 1, 5, 6, 0);
  expect_point(1, 2, 1, 2, 3);
  expect_point(1, 3, 0, 0, 7);
  expect_point(1, 4, 9, 0, 1);
  expect_point(1, 5, 0, 0, 0);
  ASSERT_EQ(LINES[1], 2);
  EXPECT_EQ(LCON[1][1][1], 2);
  EXPECT_EQ(LCON[1][1][2], 1);
  EXPECT_EQ(LCON[1][2][1], 3);
  EXPECT_EQ(LCON[1][2][2], 4);
  EXPECT_EQ(OBJECTS, 1) << "the file ended right after the edges";
}

TEST_F(ObjectReader, HeaderFlag) {
  // The header counts as a number, not as text: 01, +1 and $1 all equal 1 and set the flag. "1 "
  // does not, since a trailing blank makes the number 0.
  const struct {
    const char* header;
    bool anim;
  } cases[] = {{"1", true},  {"01", true}, {"+1", true},  {"$1", true},
               {"0", false}, {"2", false}, {"1 ", false}, {"one", false}};
  for (const auto& c : cases) {
    state_reset();
    write({c.header, "#", "#", "#"});
    ASSERT_EQ(read(), -1);
    EXPECT_EQ(ANIM[1], c.anim) << '"' << c.header << '"';
  }
}

TEST_F(ObjectReader, TenObjectsAndCtrlZ) {
  std::vector<std::string> lines;
  for (int o = 1; o <= 10; ++o)
    lines.insert(lines.end(), {"0", std::to_string(o) + ",0,0", "#", "1,1", "#"});
  write(lines);
  ASSERT_EQ(read(), -1);
  EXPECT_EQ(OBJECTS, 10);
  // The character is '0' plus the number of objects, and ten steps after '0' comes ':'.
  EXPECT_EQ(OBJECTSCHAR, ':');
  expect_point(10, 1, 10, 0, 0);

  // The literal is split after \x1A because a hex escape takes in every hex digit that follows, so
  // the next 0 would become part of it. The read also replaces the ten objects from before instead
  // of adding to them.
  write_raw(
      "0\r\n1,2,3\r\n#\r\n1,1\r\n#\r\n\x1A"
      "0\r\n7,7,7\r\n#\r\n#\r\n");
  ASSERT_EQ(read(), -1);
  EXPECT_EQ(OBJECTS, 1) << "Ctrl-Z ends the file";
}

// The end of the file closes the open section and ends the objects.
TEST_F(ObjectReader, UnterminatedFile) {
  // A header alone already makes an object, and a last line without a line end still counts, as
  // 4,5,6 does for the second point.
  const struct {
    std::string bytes;
    int objects, points, lines;
  } cases[] = {
      {"", 0, 0, 0},
      {"% only a comment\r\n", 0, 0, 0},
      {"0\r\n", 1, 0, 0},
      {"0\r\n1,2,3\r\n4,5,6", 1, 2, 0},
      {"0\r\n1,2,3\r\n#\r\n1,1\r\n% last", 1, 1, 1},
      {"0\r\n1,2,3\r\n#\r\n1,1\r\n#\r\n% trailing comment\r\n", 1, 1, 1},
  };
  for (const auto& c : cases) {
    state_reset();
    write_raw(c.bytes);
    ASSERT_EQ(read(), -1) << c.bytes;
    EXPECT_EQ(OBJECTS, c.objects) << c.bytes;
    EXPECT_EQ(POINTS[1], c.points) << c.bytes;
    EXPECT_EQ(LINES[1], c.lines) << c.bytes;
  }
}

// The result has points + edges + 3 lines. Each edge joins point 1 to itself, so it is valid as
// soon as the object has one point.
std::vector<std::string> object_with(int points, int edges) {
  std::vector<std::string> l = {"0"};
  for (int p = 0; p < points; ++p) l.push_back("1,1,1");
  l.push_back("#");
  for (int e = 0; e < edges; ++e) l.push_back("1,1");
  l.push_back("#");
  return l;
}

TEST_F(ObjectReader, LimitsEndTheProgramWithALine) {
  std::vector<std::string> eleven;
  for (int o = 0; o < 11; ++o) {
    auto obj = object_with(1, 1);
    eleven.insert(eleven.end(), obj.begin(), obj.end());
  }
  auto bad_edge = object_with(3, 1);
  bad_edge.insert(bad_edge.end() - 1, "3,4");
  const struct {
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {object_with(100, 100), ""},
      {object_with(101, 0), "line 102: more than 100 points in object 1"},
      {object_with(1, 101), "line 104: more than 100 edges in object 1"},
      {bad_edge, "line 7: edge names point 4, object 1 has points 1 to 3"},
      {eleven, "line 51: more than 10 objects"},
  };
  for (const auto& c : cases) {
    state_reset();
    host.console.clear();
    write(c.lines);
    if (c.message.empty()) {
      EXPECT_EQ(read(), -1);
      continue;
    }
    EXPECT_EQ(read(), 65) << c.message;
    EXPECT_EQ(host.console, path + ", " + c.message + "\r\n");
  }
}

TEST_F(ObjectReader, EdgeToPointZeroIsRejected) {
  write({"0", "1,1,1", "#", "1", "#", "#"});
  EXPECT_EQ(read(), 65) << "the missing second field reads as point 0";
}

TEST_F(ObjectReader, MissingFileIsRunTimeError2) {
  // Nothing is written under this name, so opening it fails with DOS error 2, file not found,
  // which is also the exit code.
  path = dir + "/missing.3dd";
  EXPECT_EQ(read(), 2);
  EXPECT_EQ(host.console, "Runtime error 002 at 0000:0A3C.\r\n");
}

TEST(ObjectFileLimits, ProgramEndsBeforeTheTitlePage) {
  testing_support::DemoRun run;
  run.dir = testing_support::fixture_dir({"triluxor.fnt"});
  std::ofstream(run.dir + "/triluxor.3dd", std::ios::binary) << "0\r\n1,1,1\r\n#\r\n1,2\r\n#\r\n";
  EXPECT_EQ(run.run(), 65);
  // Comparing the whole console also proves that no title page text came out before the message.
  EXPECT_EQ(run.host.console,
            "triluxor.3dd, line 4: edge names point 2, object 1 has points 1 to 1\r\n");
  std::filesystem::remove_all(run.dir);
}

}  // namespace
