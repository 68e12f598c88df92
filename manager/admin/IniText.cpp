/*
 * Reads and writes profile values, swapping keywords between their stored English form and the
 * display language. Readers and writers take a snapshot of one shared keyword list that is
 * replaced whole, never edited, so a language change does not disturb a call in progress. Until a
 * list is set, values pass unchanged.
 */
#include "manager/admin/IniText.h"

#include <memory>
#include <mutex>

#include "platform/profile/Profile.h"

namespace {

std::mutex g_keywordsLock;
std::shared_ptr<const std::vector<IniKeyword>> g_keywords;

// The lock covers only the copy of the pointer; the copy then keeps the list alive while the
// caller walks it.
std::shared_ptr<const std::vector<IniKeyword>> Keywords() {
  std::lock_guard lock(g_keywordsLock);
  return g_keywords;
}

}  // namespace

void SetIniKeywords(std::vector<IniKeyword> keywords) {
  auto shared = std::make_shared<const std::vector<IniKeyword>>(std::move(keywords));
  std::lock_guard lock(g_keywordsLock);
  g_keywords = std::move(shared);
}

CString CutToChars(const CString& text, int maxChars) {
  if (maxChars <= 0) return text;
  const std::string& s = text.Str();
  int characters = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    // Cuts at the start of the first character too many. "aéb" cut to 2 stops at "b", byte 3, and
    // keeps both bytes of "é".
    if (characters++ == maxChars) return CString(std::string_view(s).substr(0, i));
  }
  return text;
}

CString GetIniString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPCSTR file, int maxChars) {
  // The cut comes before the translation, so the display text may be longer than maxChars, and a
  // keyword that was cut no longer matches.
  CString value = CutToChars(GetProfileText(file, section, key, defaultValue), maxChars);
  if (const auto keywords = Keywords()) {
    for (const IniKeyword& k : *keywords) {
      if (k.english == value) return k.display;
    }
  }
  return value;
}

bool WriteIniString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  CString stored(value ? value : "");
  if (const auto keywords = Keywords(); keywords && value) {
    for (const IniKeyword& k : *keywords) {
      if (k.display == stored) {
        stored = k.english;
        break;
      }
    }
  }
  return WritePrivateProfileString(section, key, value ? stored.GetString() : nullptr, file);
}

bool WritePrivateProfileInt(LPCSTR section, LPCSTR key, int value, LPCSTR file) {
  CString text;
  text.Format("%d", value);
  return WritePrivateProfileString(section, key, text, file);
}

bool HasIniKey(LPCSTR section, LPCSTR key, LPCSTR file) {
  for (const CString& name : GetProfileKeyNames(file, section)) {
    if (name.CompareNoCase(key) == 0) return true;
  }
  return false;
}
