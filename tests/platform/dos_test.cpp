// DOS files with their error numbers, and the run-time error report after the exit chain.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/bios.h"
#include "platform/dos/dos.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/vga.h"
#include "tests/support/powered_pc.h"

namespace {

namespace fs = std::filesystem;

// Runs the DOS file calls on real files in a scratch directory and compares their error numbers,
// lines and sizes with the expected ones. A test writes its bytes with write, opens the returned
// path into a pc::File, and reads lines until file_text_eof is true or takes one block. The last
// test follows a failed I/O check through the exit procedures to the console text that the powered
// PC's host collects.
class Dos : public testing_support::PoweredPc {
 protected:
  void SetUp() override {
    // This override replaces the base class's SetUp, so the PC is powered up only by this explicit
    // call.
    PoweredPc::SetUp();
    dir = fs::temp_directory_path() / ("dos-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR, LF and Ctrl+Z as given. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before its path is returned.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  fs::path dir;
};

TEST_F(Dos, OpenErrorsHaveTheirNumbers) {
  pc::File f;
  // A missing file in an existing directory and a missing directory have different numbers; the
  // next check covers the second.
  EXPECT_EQ(pc::file_open(f, (dir / "none").string(), pc::OpenMode::Read),
            pc::ioerr::FILE_NOT_FOUND);
  EXPECT_EQ(pc::file_open(f, (dir / "no/such").string(), pc::OpenMode::Read),
            pc::ioerr::PATH_NOT_FOUND);
  EXPECT_EQ(pc::file_open(f, dir.string(), pc::OpenMode::Read), pc::ioerr::ACCESS_DENIED);
  EXPECT_EQ(pc::file_open(f, "", pc::OpenMode::Read), pc::ioerr::FILE_NOT_FOUND);
  // Failed opens leave f closed, so closing it is an error of its own.
  EXPECT_EQ(pc::file_close(f), pc::ioerr::NOT_OPEN);
  const std::string ro = write("ro", "x");
  chmod(ro.c_str(), 0444);
  // Root may write to a file despite its mode bits, so the refusal can be expected only for other
  // users.
  if (geteuid() != 0) {
    EXPECT_EQ(pc::file_open(f, ro, pc::OpenMode::ReadWrite), pc::ioerr::ACCESS_DENIED);
  }
  EXPECT_EQ(pc::file_open(f, ro, pc::OpenMode::Read), pc::ioerr::OK);
  EXPECT_EQ(pc::file_close(f), pc::ioerr::OK);
}

TEST_F(Dos, TextLinesEndAtCrCrLfOrLfAndStopAtCtrlZ) {
  // The bytes mix all three line ends. The empty line comes from two CR LF pairs in a row, the 300
  // x's are cut to 255 with the rest dropped, and Ctrl+Z hides what follows "last".
  const std::string path = write(
      "t", "one\r\ntwo\rthree\nfour\r\n\r\n" + std::string(300, 'x') + "\r\nlast\x1Ahidden\r\n");
  pc::File f;
  ASSERT_EQ(pc::file_open(f, path, pc::OpenMode::Read), 0);
  std::vector<std::string> lines;
  std::string line;
  while (!pc::file_text_eof(f)) {
    // ASSERT leaves the test when a read fails, so a file that never reaches its end cannot keep
    // the loop running.
    ASSERT_EQ(pc::file_read_line(f, line), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "",
                                             std::string(255, 'x'), "last"}));
  pc::file_close(f);
}

// Anything but a regular file is denied at once: a FIFO without a writer would block the
// open, a device would never end.
TEST_F(Dos, OnlyRegularFilesOpen) {
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = (dir / "link").string();
  // The link points to a regular file: what counts is the target, not the link itself.
  ASSERT_EQ(symlink(write("real", "x").c_str(), link.c_str()), 0);
  const struct {
    std::string path;
    pc::OpenMode mode;
    int want;
  } cases[] = {
      {fifo, pc::OpenMode::Read, pc::ioerr::ACCESS_DENIED},
      {fifo, pc::OpenMode::ReadWrite, pc::ioerr::ACCESS_DENIED},
      {"/dev/zero", pc::OpenMode::Read, pc::ioerr::ACCESS_DENIED},
      {"/dev/null", pc::OpenMode::ReadWrite, pc::ioerr::ACCESS_DENIED},
      {link, pc::OpenMode::Read, pc::ioerr::OK},
  };
  for (const auto& c : cases) {
    pc::File f;
    EXPECT_EQ(pc::file_open(f, c.path, c.mode), c.want) << c.path;
  }
}

// Reads with EXPECT because ASSERT returns without a value, which a function with a result cannot
// do.
std::vector<std::string> all_lines(pc::File& f) {
  std::vector<std::string> lines;
  std::string line;
  while (!pc::file_text_eof(f)) {
    EXPECT_EQ(pc::file_read_line(f, line), 0);
    lines.push_back(line);
  }
  return lines;
}

TEST_F(Dos, AByteOrderMarkStartingTheFileIsNoText) {
  const std::string bom = "\xEF\xBB\xBF";
  // The mark is dropped only as three whole bytes at the start of the file. A file of just the
  // mark still gives one empty line, and the two-byte piece stays as text.
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {bom + "1\r\n2\r\n", {"1", "2"}},
      {bom, {""}},
      {"a\r\n" + bom + "b", {"a", bom + "b"}},  // only at the start
      {"\xEF\xBBx\r\n", {"\xEF\xBBx"}},         // not a whole mark
      {"\xEF\xBB", {"\xEF\xBB"}},
  };
  for (const auto& c : cases) {
    pc::File f;
    ASSERT_EQ(pc::file_open(f, write("t", c.bytes), pc::OpenMode::Read), 0);
    EXPECT_EQ(all_lines(f), c.lines) << c.bytes;
  }
}

TEST_F(Dos, ALineOfMoreThanAMebiCharacterFailsToRead) {
  // The limit is 2^20 and is itself allowed. It counts the characters of the line in the file, not
  // the 255 that are kept.
  constexpr size_t LIMIT = 1'048'576;
  const struct {
    size_t length;
    int want;
  } cases[] = {{LIMIT, pc::ioerr::OK}, {LIMIT + 1, pc::ioerr::DISK_READ}};
  for (const auto& c : cases) {
    pc::File f;
    ASSERT_EQ(pc::file_open(f, write("long", std::string(c.length, 'x') + "\r\nnext"),
                            pc::OpenMode::Read),
              0);
    std::string line;
    EXPECT_EQ(pc::file_read_line(f, line), c.want) << c.length;
    if (c.want == pc::ioerr::OK) {
      EXPECT_EQ(line, std::string(255, 'x'));
    }
  }
}

TEST_F(Dos, BlockReadsAndSize) {
  const std::string path = write("b", std::string(1000, 'q'));
  pc::File f;
  ASSERT_EQ(pc::file_open(f, path, pc::OpenMode::Read), 0);
  int32_t size = 0;
  EXPECT_EQ(pc::file_size(f, size), 0);
  EXPECT_EQ(size, 1000);
  char buf[2000];
  uint32_t got = 0;
  // Asking for 2000 bytes of a 1000-byte file is no error; got tells how many arrived.
  EXPECT_EQ(pc::file_block_read(f, buf, 2000, got), 0);
  EXPECT_EQ(got, 1000u);
  pc::file_close(f);
}

// Each exit procedure appends its digit, so the value records the order as well as the calls: 2
// and then 1 gives 21.
int g_exit_calls = 0;
pc::ExitProcFn g_saved = nullptr;
void first_exit() { g_exit_calls = g_exit_calls * 10 + 1; }
// Putting the saved procedure back into ExitProc makes it the next to run. first_exit sets
// nothing, and the chain ends there.
void second_exit() {
  g_exit_calls = g_exit_calls * 10 + 2;
  pc::ExitProc = g_saved;  // hands on to the procedure it replaced
}

TEST_F(Dos, RunErrorRunsTheExitChainLeavesGraphicsAndReports) {
  pc::Registers r{};
  // Function 00h with mode 13h switches to graphics, so that leaving graphics can be seen later.
  r.AX = 0x0013;
  pc::int10(r);
  ASSERT_TRUE(pc::vga().graphics);
  g_exit_calls = 0;
  pc::ExitProc = first_exit;
  // The old procedure must be saved before the new one is installed, or second_exit would have
  // nothing to hand on to.
  g_saved = pc::ExitProc;
  pc::ExitProc = second_exit;
  try {
    // A nonzero result ends the program by an exception, so the line after it is reached only if
    // the check wrongly returns.
    pc::io_check(pc::ioerr::FILE_NOT_FOUND, {0x1A2B, 0x00C4});
    FAIL() << "io_check returned";
  } catch (const pc::ProgramEnd& e) {
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_EQ(g_exit_calls, 21) << "newest exit procedure first";
  EXPECT_FALSE(pc::vga().graphics);
  // The report gives the error as three decimal digits and the address as hexadecimal segment and
  // offset.
  EXPECT_EQ(host.console, "Runtime error 002 at 1A2B:00C4.\r\n");
  EXPECT_NO_THROW(pc::io_check(0, {0, 0}));
}

}  // namespace
