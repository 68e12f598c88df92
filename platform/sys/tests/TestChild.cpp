// Started by the process tests. Writes what it received to the file named by its first
// argument, NUL-separated: "cwd=...", "secret=..." (the ORV_TEST_SECRET variable), "input=..."
// (its standard input), "fds=N" (descriptors above 2 it inherited), then every further argument.
// With "--wait" as the first argument it waits until it is ended.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int CountInheritedDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int count = 0;
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(dir)) ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::strcmp(argv[1], "--wait") == 0) {
    for (;;) pause();
  }
  std::string out;
  char cwd[4096] = {};
  out += "cwd=" + std::string(getcwd(cwd, sizeof(cwd)) ? cwd : "?") + '\0';
  const char* secret = std::getenv("ORV_TEST_SECRET");
  out += "secret=" + std::string(secret ? secret : "(none)") + '\0';
  std::string input;
  char buffer[512];
  ssize_t n;
  while ((n = read(0, buffer, sizeof(buffer))) > 0) input.append(buffer, static_cast<size_t>(n));
  out += "input=" + input + '\0';
  out += "fds=" + std::to_string(CountInheritedDescriptors()) + '\0';
  for (int i = 2; i < argc; ++i) out += std::string(argv[i]) + '\0';

  const std::string temp = std::string(argv[1]) + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return 3;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !written) return 4;
  return std::rename(temp.c_str(), argv[1]) == 0 ? 0 : 5;
}
