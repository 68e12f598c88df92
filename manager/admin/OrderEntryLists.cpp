// The order-entry collections of the settings store: swipe lists and the destination maps built
// from them, multi-destination lists, price, order-type and time-in-force choices, the quick
// order-entry keys, the routes and the tab orders.

#include <algorithm>
#include <array>

#include "guilib/TextLists.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr const char* kSwipeSection = "VUR-SwipeLists";
constexpr const char* kMultiSection = "VUR-MultiLists";
constexpr const char* kOptMultiSection = "VUR-OptMultiLists";
constexpr const char* kRoutesSection = "VUR-Routes";
constexpr const char* kOptionRoutesSection = "VUR-OoeRoutes";
constexpr const char* kPriceTypesSection = "VUR-PriceTypes";
constexpr UINT kConvertedSwipeListName = 3397;
// Swipe lists whose name holds this are options lists.
constexpr const char* kOptionsListMark = "_^";

// A list or route section in file order, up to the first entry with an empty key or value, as
// the order windows have always read it. Sections are read whole, however long.
std::vector<SettingsEntry> ReadListSection(const char* file, const char* section) {
  // Everything from the first incomplete entry on is dropped, even complete entries after it.
  // WriteListSection leaves such entries out for this reason.
  std::vector<SettingsEntry> entries = CSettingsSection(file, section).Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key.IsEmpty() || entries[i].value.IsEmpty()) {
      entries.resize(i);
      break;
    }
  }
  return entries;
}

// Whether a name survives as a profile key: the profile trims it and splits at "=".
bool UsableAsKey(const CString& name) {
  // "=" would split the name, a line break would end it, and a leading "[" or ";" would make the
  // line a section header or a comment. Blanks at either end would be trimmed, and the list would
  // come back under another name.
  if (name.IsEmpty() || name.FindOneOf("=\r\n") >= 0) return false;
  if (name[0] == '[' || name[0] == ';') return false;
  CString trimmed = name;
  return trimmed.Trim().GetLength() == name.GetLength();
}

// Writes the section whole in one step. An entry that could not come back (an empty value
// would even hide every entry after it) is left out rather than corrupting the section.
bool WriteListSection(const char* file, const char* section,
                      const std::vector<SettingsEntry>& entries) {
  std::vector<SettingsEntry> usable;
  for (const SettingsEntry& e : entries) {
    if (UsableAsKey(e.key) && !e.value.IsEmpty() && e.value.FindOneOf("\r\n") < 0) {
      usable.push_back(e);
    }
  }
  // The result tells only whether the write succeeded; entries left out above do not make it
  // false.
  return CSettingsSection(file, section).Replace(usable);
}

// Multi-list names carry brackets in memory, but a key must not start with "[". LoadMultiLists
// puts the outer pair back: "[MULTI]" is stored as MULTI. Brackets inside a name are lost.
CString WithoutBrackets(CString name) {
  name.Remove('[');
  name.Remove(']');
  return name;
}

// A rule matches on either a resource text or a fixed name, and lists its venues in the same two
// ways. Unused array places are 0 and are skipped.
struct VenueRule {
  std::array<UINT, 2> realDestTexts;  // resource texts of the real destination (0: none)
  const char* realDest;               // or the real destination itself
  std::array<UINT, 7> venueTexts;     // resource texts of the venues it serves
  const char* venue;                  // or the venue itself
};

// Real destinations that reach more venues than their own name says.
const VenueRule kVenueRules[] = {
    {{2949, 2950}, nullptr, {2949, 3237}, nullptr},
    {{0, 0}, "BYXX", {}, "BYX"},
    {{2947, 0}, nullptr, {2947, 3234, 3236, 2609, 3392, 3240, 2958}, nullptr},
    {{3393, 0}, nullptr, {2956, 3233}, nullptr},
};

std::vector<CString> VenuesOf(const CString& realDest) {
  for (const VenueRule& rule : kVenueRules) {
    bool matches = rule.realDest && realDest == rule.realDest;
    for (UINT id : rule.realDestTexts) {
      if (id == 0) continue;
      const CString text = LoadResText(id);
      // An empty resource text must not match, or a destination with no real destination would
      // fall under this rule.
      matches = matches || (!text.IsEmpty() && text == realDest);
    }
    if (!matches) continue;
    std::vector<CString> venues;
    if (rule.venue) venues.emplace_back(rule.venue);
    for (UINT id : rule.venueTexts) {
      if (id != 0) venues.push_back(LoadResText(id));
    }
    // The first matching rule decides; later ones are not added to it. "BYXX" gives just "BYX",
    // while a real destination without a rule is its own only venue.
    return venues;
  }
  return {realDest};
}

void SplitAppend(const CString& text, CStringList& list) {
  int start = 0;
  const std::string& s = text.Str();
  // Empty pieces are skipped, so "A,,B" adds A and B. Unlike the parsers further down, the last
  // piece needs no comma after it.
  while (start <= text.GetLength()) {
    std::size_t comma = s.find(',', static_cast<std::size_t>(start));
    if (comma == std::string::npos) comma = s.size();
    CString piece = text.Mid(start, static_cast<int>(comma) - start);
    if (!piece.IsEmpty()) list.AddTail(piece);
    start = static_cast<int>(comma) + 1;
  }
}

void FillDefaults(CStringList& list, std::initializer_list<UINT> texts,
                  std::initializer_list<const char*> words = {}, UINT lastText = 0) {
  list.RemoveAll();
  for (UINT id : texts) list.AddTail(LoadResText(id));
  for (const char* word : words) list.AddTail(word);
  if (lastText) list.AddTail(LoadResText(lastText));
}

}  // namespace

void CAppSettings::LoadSwipeLists() {
  ClearSwipeLists();
  const CSettingsSection misc(m_host.GetLayoutFileName(), "VUR-Misc");
  // The unfiltered entries decide whether the old setting is converted. A section whose first
  // entry is incomplete loads no lists but is not empty, so it must not be taken for one that was
  // never written.
  const std::vector<SettingsEntry> entries = CSettingsSection(kGlobalFile, kSwipeSection).Entries();
  for (const SettingsEntry& e : ReadListSection(kGlobalFile, kSwipeSection)) {
    StringToList(e.value, SwipeLists[e.key]);
  }
  // Stays true when there is nothing to convert. It turns false if the new list has no name or
  // could not be saved, so that the old key remains for another try.
  bool oldKeyDone = true;
  if (entries.empty()) {
    const CString old = misc.Words("SwipeDests");
    const CString name = LoadResText(kConvertedSwipeListName);
    if (!old.IsEmpty()) {
      oldKeyDone = false;
      if (!name.IsEmpty()) {
        StringToList(old, SwipeLists[name]);
        oldKeyDone = SaveSwipeLists();
        Misc.DefSwipe = name;
      }
    }
  }
  // The old single list goes once the lists section holds what it said.
  if (oldKeyDone && misc.Has("SwipeDests")) misc.Remove("SwipeDests");
  // Comes last because the maps are derived from the lists, including one just converted.
  BuildDestinationMaps();
}

bool CAppSettings::SaveSwipeLists() {
  std::vector<SettingsEntry> entries;
  for (const auto& [name, dests] : SwipeLists) entries.push_back({name, ListToString(dests)});
  return WriteListSection(kGlobalFile, kSwipeSection, entries);
}

// Rebuilds every map from nothing. Needed again after SwipeLists or the destination information
// list changes, since the maps hold results and not links to either.
void CAppSettings::BuildDestinationMaps() {
  ClearDestinationMaps();
  for (const auto& [name, dests] : SwipeLists) BuildListDestinationMap(name, dests);
}

void CAppSettings::BuildListDestinationMap(const CString& listName, const CStringList& dests) {
  std::map<CString, CString>& venues = DestinationMaps[listName];
  // The list name chooses the instrument of the lookup, as the same destination may have another
  // real destination for options.
  const char instrument = listName.Find(kOptionsListMark) >= 0 ? 'O' : 'E';
  for (const CString& dest : dests) {
    const CString realDest = GetDestRealDest(m_host.GetDestInfoList(), dest, instrument);
    // Maps each venue to the destination that reaches it. When two destinations of a list serve
    // one venue, the later one wins.
    for (const CString& venue : VenuesOf(realDest)) venues[venue] = dest;
  }
}

void CAppSettings::LoadMultiLists() {
  ClearMultiLists();
  const CString layout = m_host.GetLayoutFileName();
  struct Kind {
    const char* section;
    std::map<CString, CStringList>& lists;
    const char* oldSection;
    const char* oldKey;
  };
  Kind kinds[] = {{kMultiSection, MultiLists, "VUR-General", "MultiDests"},
                  {kOptMultiSection, OptMultiLists, "VUR-Ooe", "OptMultiDests"}};
  // Remembers which kinds came from old keys. Saving has to wait until both kinds are loaded,
  // because SaveMultiLists writes both sections and would overwrite the second with an empty list.
  std::vector<const Kind*> converted;
  for (const Kind& kind : kinds) {
    if (CSettingsSection(kGlobalFile, kind.section).Entries().empty()) {
      const CString old = CSettingsSection(layout, kind.oldSection).Words(kind.oldKey);
      if (!old.IsEmpty()) {
        StringToList(old, kind.lists["[MULTI]"]);
        converted.push_back(&kind);
      }
      continue;
    }
    for (const SettingsEntry& e : ReadListSection(kGlobalFile, kind.section)) {
      StringToList(e.value, kind.lists["[" + e.key + "]"]);
    }
  }
  // The old keys go only once the new sections hold their lists.
  if (!converted.empty() && SaveMultiLists()) {
    for (const Kind* kind : converted)
      CSettingsSection(layout, kind->oldSection).Remove(kind->oldKey);
  }
}

bool CAppSettings::SaveMultiLists() {
  bool ok = true;
  for (auto [section, lists] :
       {std::pair{kMultiSection, &MultiLists}, std::pair{kOptMultiSection, &OptMultiLists}}) {
    std::vector<SettingsEntry> entries;
    for (const auto& [name, dests] : *lists) {
      entries.push_back({WithoutBrackets(name), ListToString(dests)});
    }
    // The write stands before "&& ok" so that the second section is still written when the first
    // one fails.
    ok = WriteListSection(kGlobalFile, section, entries) && ok;
  }
  return ok;
}

void CAppSettings::LoadPriceTypes() {
  // The defaults are filled in first, and a stored list then replaces its default whole; the two
  // are not merged. A missing or empty setting keeps the default.
  FillDefaults(PriceList, {2702, 2703, 2704, 2879, 3063, 2880, 2705, 2706, 2707, 3065, 3064});
  FillDefaults(TypeList, {2823, 2712, 3064, 2824, 2713, 2714});
  // Eight fixed words, then resource text 5720 as the last choice.
  FillDefaults(TifList, {}, {"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}, 5720);
  const CSettingsSection section(m_host.GetLayoutFileName(), kPriceTypesSection);
  for (auto [key, list] : {std::pair{"Prices", &PriceList}, std::pair{"Types", &TypeList},
                           std::pair{"Tifs", &TifList}}) {
    const CString value = section.Words(key);
    if (value.IsEmpty()) continue;
    list->RemoveAll();
    SplitAppend(value, *list);
  }
}

bool CAppSettings::SavePriceTypes() {
  const CSettingsSection section(m_host.GetLayoutFileName(), kPriceTypesSection);
  bool ok = true;
  for (auto [key, list] : {std::pair{"Prices", &PriceList}, std::pair{"Types", &TypeList},
                           std::pair{"Tifs", &TifList}}) {
    // As in SaveMultiLists, a failure does not keep the remaining lists from being written.
    ok = section.SetWords(key, ListToString(*list)) && ok;
  }
  return ok;
}

void CAppSettings::LoadQuickOeDestMap() {
  QuickOeDestMap.clear();
  QuickOeDests.RemoveAll();
  CString text = CSettingsSection(m_host.GetLayoutFileName(), "VUR-QuickOE").Words("DestMap");
  // Each entry must end in a comma; text after the last one is ignored, and an empty entry ends
  // the reading.
  for (int comma = text.Find(','); comma > 0; comma = text.Find(',')) {
    const CString entry = text.Left(comma);
    text = text.Mid(comma + 1);
    // Only the first underscore splits: "1_AB_C," maps key "1" to "AB_C". A repeated key keeps its
    // last destination in the map, while QuickOeDests receives both.
    const int underscore = entry.Find('_');
    if (underscore < 0) continue;  // not a key and a destination
    const CString dest = entry.Mid(underscore + 1);
    QuickOeDestMap[entry.Left(underscore)] = dest;
    QuickOeDests.AddTail(dest);
  }
}

void CAppSettings::LoadRoutes() {
  const CString layout = m_host.GetLayoutFileName();
  for (auto [section, routes] : {std::pair{kRoutesSection, &LevelTwoRoutes},
                                 std::pair{kOptionRoutesSection, &OptionRoutes}}) {
    routes->clear();
    for (const SettingsEntry& e : ReadListSection(layout, section)) (*routes)[e.key] = e.value;
  }
}

// Replaces the stored routes and the section together. The argument must not be the member being
// replaced, because that is emptied before the argument is read. The routes in memory change even
// when the write fails.
bool CAppSettings::SaveRoutes(bool options, const std::map<CString, CString>& routes) {
  std::map<CString, CString>& target = options ? OptionRoutes : LevelTwoRoutes;
  target.clear();
  std::vector<SettingsEntry> entries;
  for (const auto& [name, route] : routes) {
    if (name.IsEmpty() || route.IsEmpty()) continue;
    target[name] = route;
    entries.push_back({name, route});
  }
  return WriteListSection(m_host.GetLayoutFileName(),
                          options ? kOptionRoutesSection : kRoutesSection, entries);
}

// Reads a tab order, then adds the fields in `fills`, given as position and field. Each position
// must lie inside the table.
void CAppSettings::LoadTabOrder(const char* section, TabOrderTable& table, const char* defaultText,
                                std::initializer_list<std::pair<int, int>> fills) {
  const CString text =
      CSettingsSection(m_host.GetLayoutFileName(), section).Words("TabOrder", defaultText, 511);
  table = ParseTabOrder(text);
  if (text.IsEmpty()) return;
  for (const auto& [position, field] : fills) {
    // A field the table already holds is not added twice: a short order saved and read again
    // would otherwise grow by the same fields at every load.
    const int wanted = field;
    const bool held = std::any_of(table.begin(), table.end(),
                                  [wanted](const TabOrderEntry& e) { return e.field == wanted; });
    // Only a free place is filled, so an order the user has set is not overwritten. The added
    // field gets tab stop 0.
    if (!held && table[static_cast<std::size_t>(position)].field < 0) {
      table[static_cast<std::size_t>(position)] = {field, 0};
    }
  }
}

// The default text fills places 0 to 14 and already holds fields 19 and 20, so only field 24 is
// added, at place 15.
void CAppSettings::LoadLevelOneTabOrder() {
  LoadTabOrder("VUR-LevelOne", LevelOneTabOrder,
               "0_1,1_1,2_1,3_1,4_1,5_1,19_1,20_1,7_1,8_1,9_1,10_1,6_1,11_1,12_1,",
               {{13, 19}, {14, 20}, {15, 24}});
}

// The default text fills places 0 to 16 and holds 19, 20 and 21; the fills then add 23, 24 and 22
// at places 17, 18 and 19.
void CAppSettings::LoadLevelTwoTabOrder() {
  LoadTabOrder("VUR-LevelTwo", LevelTwoTabOrder,
               "2_1,4_1,12_1,3_1,1_1,5_1,9_1,13_1,10_1,14_1,18_1,17_1,16_1,15_1,21_1,19_1,20_1,",
               {{14, 19}, {15, 20}, {16, 21}, {17, 23}, {18, 24}, {19, 22}});
}

TabOrderTable CAppSettings::ParseTabOrder(CString text) {
  TabOrderTable table;
  // A negative field marks a free place, which LoadTabOrder and FormatTabOrder test for.
  table.fill(TabOrderEntry{});
  std::size_t next = 0;
  for (int comma = text.Find(','); comma > 0 && next < table.size(); comma = text.Find(',')) {
    const CString entry = text.Left(comma);
    text = text.Mid(comma + 1);
    const int underscore = entry.Find('_');
    if (underscore < 0) continue;
    // The index moves only for accepted entries, so skipped ones leave no gap. "0_1,x,6_0," gives
    // {0, 1} and {6, 0} in the first two places. Entries beyond the table's size are ignored.
    table[next++] = {OrvAtoi(entry.Left(underscore).Str()),
                     OrvAtoi(entry.Mid(underscore + 1).Str())};
  }
  return table;
}

CString CAppSettings::FormatTabOrder(const TabOrderTable& table) {
  CString text;
  for (const TabOrderEntry& e : table) {
    // Free places are left out, and every entry ends in a comma, which ParseTabOrder needs to read
    // the last one back. Gaps therefore close up after a save and load.
    if (e.field >= 0 && e.tabStop >= 0) text.AppendFormat("%d_%d,", e.field, e.tabStop);
  }
  return text;
}
