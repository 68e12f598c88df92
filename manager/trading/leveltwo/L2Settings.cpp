#include "manager/trading/leveltwo/L2Settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/profile/Profile.h"

namespace {

constexpr char kDefaultsFile[] = ".\\$OrvDef.ini";

struct SBoolKey {
  const char* key;
  bool SL2Settings::*member;
};
constexpr SBoolKey kBoolKeys[] = {
    {"ShowLevel2", &SL2Settings::showLevel2},   {"ShowSeconds", &SL2Settings::showSeconds},
    {"SecondSort", &SL2Settings::secondSort},   {"FilterOddLot", &SL2Settings::filterOddLot},
    {"EntireBook", &SL2Settings::entireBook},   {"TotalView", &SL2Settings::totalView},
    {"BookFilters", &SL2Settings::bookFilters},
};

struct STextKey {
  const char* key;
  CString SL2Settings::*member;
};
constexpr STextKey kTextKeys[] = {
    {"LocalPrec", &SL2Settings::localPrec},
    {"DefAcct", &SL2Settings::defAcct},
    {"DefDest", &SL2Settings::defDest},
    {"Symbol", &SL2Settings::symbol},
};

// The integers of a comma list, read in the C locale; an entry that is no number is -1.
std::vector<int> IntList(const CString& text) {
  std::vector<int> values;
  std::string_view rest = text.Str();
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    int value = -1;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    values.push_back(error == std::errc() && end != part.data() ? value : -1);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return values;
}

bool Flag(const std::vector<int>& values, std::size_t index, bool fallback) {
  return index < values.size() && values[index] >= 0 ? values[index] != 0 : fallback;
}

}  // namespace

CString SL2Settings::FileOf(const CString& section, const CString& layoutFile) {
  return section.Find("-0") >= 0 ? CString(kDefaultsFile) : layoutFile;
}

int SL2Settings::LocalPrecision() const {
  const std::string_view text = localPrec.Str();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return 2;
  return std::clamp(value, 2, 6);
}

void SL2Settings::Read(const CString& file, const CString& section) {
  for (const SBoolKey& k : kBoolKeys) {
    this->*k.member = GetPrivateProfileInt(section, k.key, this->*k.member ? 1 : 0, file) != 0;
  }
  for (const STextKey& k : kTextKeys) {
    this->*k.member = GetProfileText(file, section, k.key, (this->*k.member).GetString());
  }
  qtyToOpen = GetPrivateProfileInt(section, "QtyToOpen", qtyToOpen, file);
  // "Books" holds seven values, of which the 2nd, 3rd, 5th and 7th are used; "BooksTwo" the 1st
  // and 4th of its values.
  const std::vector<int> books = IntList(GetProfileText(file, section, "Books", "1,1,1,1,1,1,1"));
  bookArca = Flag(books, 1, bookArca);
  bookNyse = Flag(books, 2, bookNyse);
  bookAttn = Flag(books, 4, bookAttn);
  bookAmex = Flag(books, 6, bookAmex);
  const std::vector<int> two = IntList(GetProfileText(file, section, "BooksTwo", "1,1,1,1,0"));
  bookNoci = Flag(two, 0, bookNoci);
  bookBats = Flag(two, 3, bookBats);
  // Without book filters every book shows.
  if (!bookFilters) bookArca = bookNyse = bookAttn = bookAmex = bookNoci = bookBats = true;
}

void SL2Settings::Write(const CString& file, const CString& section) const {
  for (const SBoolKey& k : kBoolKeys) {
    WritePrivateProfileString(section, k.key, this->*k.member ? "1" : "0", file);
  }
  for (const STextKey& k : kTextKeys) {
    WritePrivateProfileString(section, k.key, (this->*k.member).GetString(), file);
  }
  CString text;
  text.Format("%d", qtyToOpen);
  WritePrivateProfileString(section, "QtyToOpen", text, file);
  text.Format("0,%d,%d,0,%d,0,%d", bookArca ? 1 : 0, bookNyse ? 1 : 0, bookAttn ? 1 : 0,
              bookAmex ? 1 : 0);
  WritePrivateProfileString(section, "Books", text, file);
  text.Format("%d,0,0,%d,0", bookNoci ? 1 : 0, bookBats ? 1 : 0);
  WritePrivateProfileString(section, "BooksTwo", text, file);
}
