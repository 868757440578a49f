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
#include "platform/hosts/host_headless.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

class Dos : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::set_host(&host);
    pc::machine_reset();
    dir = fs::temp_directory_path() / ("dos-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  pc::HeadlessHost host;
  fs::path dir;
};

TEST_F(Dos, OpenErrorsHaveTheirNumbers) {
  pc::File f;
  EXPECT_EQ(pc::file_open(f, (dir / "none").string(), pc::OpenMode::Read), pc::ioerr::FILE_NOT_FOUND);
  EXPECT_EQ(pc::file_open(f, (dir / "no/such").string(), pc::OpenMode::Read), pc::ioerr::PATH_NOT_FOUND);
  EXPECT_EQ(pc::file_open(f, dir.string(), pc::OpenMode::Read), pc::ioerr::ACCESS_DENIED);
  EXPECT_EQ(pc::file_open(f, "", pc::OpenMode::Read), pc::ioerr::FILE_NOT_FOUND);
  EXPECT_EQ(pc::file_close(f), pc::ioerr::NOT_OPEN);
  const std::string ro = write("ro", "x");
  chmod(ro.c_str(), 0444);
  if (geteuid() != 0) {
    EXPECT_EQ(pc::file_open(f, ro, pc::OpenMode::ReadWrite), pc::ioerr::ACCESS_DENIED);
  }
  EXPECT_EQ(pc::file_open(f, ro, pc::OpenMode::Read), pc::ioerr::OK);
  EXPECT_EQ(pc::file_close(f), pc::ioerr::OK);
}

TEST_F(Dos, TextLinesEndAtCrCrLfOrLfAndStopAtCtrlZ) {
  const std::string path = write("t", "one\r\ntwo\rthree\nfour\r\n\r\n" + std::string(300, 'x') + "\r\nlast\x1Ahidden\r\n");
  pc::File f;
  ASSERT_EQ(pc::file_open(f, path, pc::OpenMode::Read), 0);
  std::vector<std::string> lines;
  std::string line;
  while (!pc::file_text_eof(f)) {
    ASSERT_EQ(pc::file_read_line(f, line), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", std::string(255, 'x'), "last"}));
  pc::file_close(f);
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
  EXPECT_EQ(pc::file_block_read(f, buf, 2000, got), 0);
  EXPECT_EQ(got, 1000u);
  pc::file_close(f);
}

int g_exit_calls = 0;
pc::ExitProcFn g_saved = nullptr;
void first_exit() { g_exit_calls = g_exit_calls * 10 + 1; }
void second_exit() {
  g_exit_calls = g_exit_calls * 10 + 2;
  pc::ExitProc = g_saved;   // hands on to the procedure it replaced
}

TEST_F(Dos, RunErrorRunsTheExitChainLeavesGraphicsAndReports) {
  pc::Registers r{};
  r.AX = 0x0013;
  pc::int10(r);
  ASSERT_TRUE(pc::vga().graphics);
  g_exit_calls = 0;
  pc::ExitProc = first_exit;
  g_saved = pc::ExitProc;
  pc::ExitProc = second_exit;
  try {
    pc::io_check(pc::ioerr::FILE_NOT_FOUND, {0x1A2B, 0x00C4});
    FAIL() << "io_check returned";
  } catch (const pc::ProgramEnd& e) {
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_EQ(g_exit_calls, 21) << "newest exit procedure first";
  EXPECT_FALSE(pc::vga().graphics);
  EXPECT_EQ(host.console, "Runtime error 002 at 1A2B:00C4.\r\n");
  EXPECT_NO_THROW(pc::io_check(0, {0, 0}));
}

}  // namespace
