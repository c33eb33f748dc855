// DOS names to host paths. Users type names the DOS way (drive letters,
// backslashes, any letter case); the files live on a case-sensitive Linux file
// system. Every file operation of the record layer resolves its name here.
#include "common/dos_paths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_order.h"

namespace korvinex {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Entries of a directory (without "." and ".."), sorted so that a choice
// among several case-insensitive matches does not depend on the file system.
std::vector<std::string> directoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string joinPath(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

// A DOS name split into the directory its path starts from and the
// components that follow.
struct SplitName {
  std::string base;  // "" is the current directory
  std::vector<std::string> components;
};

SplitName splitDosName(std::string_view dosName) {
  SplitName split;
  std::string_view rest = dosName;
  bool mapped = false;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    std::string variable = "KORVINEX_DRIVE_";
    variable += toUpper(rest[0]);
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
      split.base = value;
      mapped = true;
    }
    rest.remove_prefix(2);
  }
  bool rooted = !rest.empty() && (rest.front() == '\\' || rest.front() == '/');
  if (rooted && !mapped) split.base = "/";
  std::string component;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!component.empty()) split.components.push_back(std::move(component));
      component.clear();
    } else {
      component += c;
    }
  }
  if (!component.empty()) split.components.push_back(std::move(component));
  return split;
}

// The name of DIRECTORY's entry that matches NAME, else NAME as typed.
std::string matchComponent(const std::string& directory, const std::string& name) {
  if (name == "." || name == "..") return name;
  std::string entry = findEntryIgnoringCase(directory, name);
  return entry.empty() ? name : entry;
}

std::string resolve(const SplitName& split) {
  std::string path = split.base;
  bool matching = true;  // once a component is missing, nothing below it can match
  for (const std::string& component : split.components) {
    std::string name = component;
    if (matching) {
      name = matchComponent(path, component);
      if (!exists(joinPath(path, name))) matching = false;
    }
    path = joinPath(path, name);
  }
  return path;
}

// One part (name or extension) against a DOS wildcard part: "*" takes any
// run, "?" one character or nothing at the end of the part.
bool matchWildcardPart(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  char p = pattern.front();
  if (p == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip) {
      if (matchWildcardPart(pattern.substr(1), text.substr(skip))) return true;
    }
    return false;
  }
  if (p == '?') {
    if (text.empty()) return matchWildcardPart(pattern.substr(1), text);
    return matchWildcardPart(pattern.substr(1), text.substr(1));
  }
  if (text.empty() || toUpper(p) != toUpper(text.front())) return false;
  return matchWildcardPart(pattern.substr(1), text.substr(1));
}

}  // namespace

// With a dot in the pattern, name and extension are matched apart as DOS
// does ("*.*" also takes a name without extension); without one, the whole.
bool matchWildcard(std::string_view pattern, std::string_view name) {
  size_t patternDot = pattern.rfind('.');
  if (patternDot == std::string_view::npos) return matchWildcardPart(pattern, name);
  size_t nameDot = name.rfind('.');
  std::string_view stem = nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
  std::string_view extension =
      nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
  return matchWildcardPart(pattern.substr(0, patternDot), stem) &&
         matchWildcardPart(pattern.substr(patternDot + 1), extension);
}

namespace {

// An absolute form of a host path for comparing names of files that may not
// exist yet: "." and ".." folded, the directory part made real when it exists.
std::string absolutePath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full.front() != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
    full = joinPath(cwd, path);
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    std::string part = full.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  // The directory part through symbolic links, so that two ways to one
  // folder compare equal; the last component stays as given.
  size_t slash = result.rfind('/');
  std::string directory = slash == 0 ? "/" : result.substr(0, slash);
  char real[PATH_MAX];
  if (::realpath(directory.c_str(), real) != nullptr) {
    return joinPath(real, std::string_view(result).substr(slash + 1));
  }
  return result;
}

}  // namespace

std::string findEntryIgnoringCase(const std::string& directory, std::string_view name) {
  if (exists(joinPath(directory, name))) return std::string(name);
  for (const std::string& entry : directoryEntries(directory)) {
    if (equalIgnoringCase(entry, name)) return entry;
  }
  return {};
}

std::string hostPath(std::string_view dosName) { return resolve(splitDosName(dosName)); }

std::vector<std::string> matchingFiles(std::string_view dosPattern) {
  SplitName split = splitDosName(dosPattern);
  std::vector<std::string> found;
  if (split.components.empty()) return found;
  std::string pattern = split.components.back();
  split.components.pop_back();
  std::string directory = resolve(split);
  if (pattern.find_first_of("*?") == std::string::npos) {
    std::string path = joinPath(directory, matchComponent(directory, pattern));
    if (exists(path)) found.push_back(path);
    return found;
  }
  for (const std::string& entry : directoryEntries(directory)) {
    if (matchWildcard(pattern, entry)) found.push_back(joinPath(directory, entry));
  }
  return found;
}

bool sameFile(std::string_view a, std::string_view b) {
  std::string pathA = hostPath(a);
  std::string pathB = hostPath(b);
  struct stat statA, statB;
  if (::stat(pathA.c_str(), &statA) == 0 && ::stat(pathB.c_str(), &statB) == 0) {
    return statA.st_dev == statB.st_dev && statA.st_ino == statB.st_ino;
  }
  return equalIgnoringCase(absolutePath(pathA), absolutePath(pathB));
}

}  // namespace korvinex
