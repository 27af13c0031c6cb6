/*
 * Prepares resume directories for the tests, runs programs in them and examines the screens that
 * come back. CopySampleResume and WriteFile fill a directory, which CareerReaderIn or
 * RunToCompletion then takes as the working directory, so the files go in before the program
 * starts. Rows and columns count from 1 in Colourless and CoverRegion alike. The functions share
 * no state.
 */
#include "e2e/career_fixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace e2e {

bool ScreenShows(const Screen& screen, std::string_view text) {
  return screen.Text().find(text) != std::string::npos;
}

bool Colourless(const Screen& screen) {
  for (int row = 1; row <= screen.Rows(); ++row)
    for (int column = 1; column <= screen.Columns(); ++column)
      if (screen.At(row, column).foreground != kDefaultColour ||
          screen.At(row, column).background != kDefaultColour)
        return false;
  return true;
}
namespace {

// Judges by the lead byte alone, so the text has to be valid UTF-8: 0xE2 & 0xF0 is 0xE0, which
// gives 3.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 4;
}

}  // namespace

void CopySampleResume(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(CAREER_SAMPLE_DIR)) {
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), directory / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

void WriteFile(const std::filesystem::path& directory, std::string_view name,
               std::string_view bytes) {
  std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (directory / name).string());
}

SessionOptions CareerReaderIn(const std::filesystem::path& directory) {
  SessionOptions options;
  options.command = {CAREER_BINARY};
  options.working_directory = directory;
  return options;
}

std::string CoverRegion(std::string_view picture, int top, int left, int bottom, int right,
                        char fill) {
  std::string covered;
  int row = 1;
  int column = 1;
  for (size_t i = 0; i < picture.size();) {
    if (picture[i] == '\n') {
      covered.push_back('\n');
      ++row;
      column = 1;
      ++i;
      continue;
    }
    // Cut to the bytes left, so that a sequence broken off at the end cannot carry i past the
    // picture.
    const size_t length =
        std::min(Utf8SequenceLength(static_cast<unsigned char>(picture[i])), picture.size() - i);
    // A covered glyph of three bytes becomes the single byte of fill; columns count glyphs, so the
    // region stays in place whatever their byte lengths.
    if (row >= top && row <= bottom && column >= left && column <= right)
      covered.push_back(fill);
    else
      covered.append(picture.substr(i, length));
    i += length;
    ++column;
  }
  return covered;
}

Completed RunToCompletion(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory, const std::string& locale) {
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("LC_ALL", locale.c_str(), 1);
    std::vector<char*> argv;
    std::string path = program;
    argv.push_back(path.data());
    // execv wants writable strings, hence the copies, which must not change once argv points into
    // them.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held these write ends open, read would never report the end of the output.
  close(out_pipe[1]);
  close(err_pipe[1]);
  Completed completed;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* into[2] = {&completed.out, &completed.err};
  for (int open_pipes = 2; open_pipes > 0;) {
    // Both pipes are watched together: reading one to its end first could leave the child blocked
    // on the other once that is full.
    if (poll(fds, 2, 10'000) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        // poll skips a negative descriptor, so a finished pipe is neither read nor closed again.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  completed.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return completed;
}

}  // namespace e2e
