#include "manager/market/topten/TopTenLook.h"

#include <algorithm>
#include <cstdio>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/quotes/SwRow.h"

namespace {

constexpr int kTopTenMaxDecimals = 6;
constexpr int kTopTenColBid = 4;
constexpr int kTopTenColAsk = 5;

struct STopTenColourKey {
  const char* key;
  COLORREF STopTenSettings::*field;
};
constexpr STopTenColourKey kTopTenColourKeys[] = {
    {"FirstColor", &STopTenSettings::firstColor}, {"SecondColor", &STopTenSettings::secondColor},
    {"GridColor", &STopTenSettings::gridColor},   {"TextColor", &STopTenSettings::textColor},
    {"PosColor", &STopTenSettings::posColor},     {"NegColor", &STopTenSettings::negColor},
    {"HighColor", &STopTenSettings::highColor},   {"LowColor", &STopTenSettings::lowColor}};

struct STopTenIntKey {
  const char* key;
  int STopTenSettings::*field;
};
constexpr STopTenIntKey kTopTenIntKeys[] = {{"HiliteDuration", &STopTenSettings::hiliteDuration},
                                            {"HiliteType", &STopTenSettings::hiliteType},
                                            {"Hilite", &STopTenSettings::hilite},
                                            {"BasedOn", &STopTenSettings::basedOn},
                                            {"LocalPrec", &STopTenSettings::localPrec},
                                            {"MarketSearch", &STopTenSettings::marketSearch},
                                            {"SearchType", &STopTenSettings::searchType},
                                            {"DoubleClkAct", &STopTenSettings::doubleClkAct},
                                            {"Theme", &STopTenSettings::theme}};

struct STopTenSwitchKey {
  const char* key;
  bool STopTenSettings::*field;
};
constexpr STopTenSwitchKey kTopTenSwitchKeys[] = {{"HiliteSymbol", &STopTenSettings::hiliteSymbol},
                                                  {"HiliteLast", &STopTenSettings::hiliteLast},
                                                  {"HiliteBidAsk", &STopTenSettings::hiliteBidAsk},
                                                  {"HiliteHiLow", &STopTenSettings::hiliteHiLow},
                                                  {"FiniteHilite", &STopTenSettings::finiteHilite},
                                                  {"ColDblClk", &STopTenSettings::colDblClk},
                                                  {"GridLines", &STopTenSettings::gridLines}};

// The tick colours: text and background of a 'D' or 'U' tick in the "Hilite" style.
std::pair<COLORREF, COLORREF> TopTenTickColours(const STopTenSettings& s, char tick,
                                                std::pair<COLORREF, COLORREF> start) {
  if (tick == 'D') {
    if (s.hilite == 3) return {s.negColor, start.second};
    return {RGB(255, 255, 255), s.hilite == 1 ? RGB(64, 0, 0) : RGB(255, 0, 0)};
  }
  if (tick == 'U') {
    if (s.hilite == 3) return {s.posColor, start.second};
    if (s.hilite == 1) return {RGB(255, 255, 255), RGB(0, 64, 0)};
    return {RGB(0, 0, 0), RGB(0, 255, 0)};
  }
  return start;
}

// The tick a whole row is coloured by: the "BasedOn" choice.
char TopTenRowTick(const STopTenSettings& s, const CSwRow& row, const CQuoteInfo& record) {
  if (s.basedOn == 2) return s.finiteHilite && row.hiliteLast == 0 ? '?' : record.LastTick;
  if (s.basedOn == 3) return row.netChangeTick;
  return s.basedOn == 22 ? row.altChangeTick : '?';
}

COLORREF TopTenBlueInverted(COLORREF colour) {
  return RGB(GetRValue(colour), GetGValue(colour), 255 - GetBValue(colour));
}

}  // namespace

STopTenSettings::STopTenSettings() {
  for (int i = 0; i < kColumns; ++i) {
    order[static_cast<std::size_t>(i)] = i;
    widths[static_cast<std::size_t>(i)] = i <= 9 || i == 14 ? kTopTenDefaultWidth : -1;
  }
  for (const int price : {1, 2, 4, 5, 8, 9}) {
    widths[static_cast<std::size_t>(price)] = kTopTenPriceWidth;
  }
  widths[7] = kTopTenVolumeWidth;
  // Columns 0-9 and 14 first, the hidden ones after them in id order.
  std::stable_partition(order.begin(), order.end(), [](int id) { return id <= 9 || id == 14; });
}

void STopTenSettings::Read(const CSettingsSection& section) {
  const STopTenSettings defaults;
  for (const auto& [key, field] : kTopTenColourKeys) {
    int r = 0;
    int g = 0;
    int b = 0;
    const CString text = section.Text(key);
    this->*field =
        std::sscanf(text.GetString(), "%d %d %d", &r, &g, &b) == 3 ? RGB(r, g, b) : defaults.*field;
  }
  for (const auto& [key, field] : kTopTenIntKeys) this->*field = section.Int(key, defaults.*field);
  for (const auto& [key, field] : kTopTenSwitchKeys) {
    this->*field = section.Switch(key, defaults.*field);
  }
  widths = defaults.widths;
  section.IntList("ColWidths", "", widths.data(), kColumns);
  std::array<int, kColumns + 1> stored{};
  const int read = std::max(
      0, section.IntList("Columns", "0 1 2 3 4 5 6 7 8 9 14", stored.data(), kColumns + 1));
  int count = 0;
  const auto add = [&](int id) {
    if (id < 0 || id >= kColumns || count >= kColumns) return;
    if (std::find(order.begin(), order.begin() + count, id) != order.begin() + count) return;
    order[static_cast<std::size_t>(count++)] = id;
  };
  for (int i = 0; i < read; ++i) add(stored[static_cast<std::size_t>(i)]);
  for (int id = 0; id < kColumns; ++id) add(id);
  const CString pos = section.Text("OeDlgPos");
  if (!pos.IsEmpty()) std::sscanf(pos.GetString(), "%d %d", &oeDlgPos[0], &oeDlgPos[1]);
}

void STopTenSettings::Write(const CSettingsSection& section) const {
  section.SetInt("ColumnsConverted", 1);
  for (const auto& [key, field] : kTopTenSwitchKeys) section.SetSwitch(key, this->*field);
  for (const auto& [key, field] : kTopTenIntKeys) section.SetInt(key, this->*field);
  for (const auto& [key, field] : kTopTenColourKeys) section.SetColour(key, this->*field);
  section.SetIntListNonNeg("Columns", order.data(), kColumns);
  section.SetIntList("ColWidths", widths.data(), kColumns);
}

int TopTenDecimals(int localPrec, int programDecimals) {
  return std::min(localPrec == 5 ? programDecimals : localPrec + 2, kTopTenMaxDecimals);
}

CString TopTenSizeText(int size, bool hundreds) {
  CString text;
  if (hundreds && size % 100 == 0) {
    text.Format("%d", size / 100);
  } else {
    text.Format(hundreds ? "%d*" : "%d", size);
  }
  return text;
}

CString TopTenHundredsText(int size) {
  CString text;
  if (size % 100 == 0) {
    text.Format("%ds", size / 100);
  } else {
    text.Format("%d", size);
  }
  return text;
}

std::pair<COLORREF, COLORREF> TopTenCellColours(const STopTenSettings& s, const CSwRow& row,
                                                int column, COLORREF rowBack) {
  const std::pair<COLORREF, COLORREF> plain{s.textColor, rowBack};
  const CQuoteInfo* record = row.quoteInfo.get();
  const auto bySign = [&](char tick) -> std::pair<COLORREF, COLORREF> {
    if (tick == 'D') return {s.negColor, rowBack};
    if (tick == 'U') return {s.posColor, rowBack};
    return plain;
  };
  if (s.hiliteType != 2) {
    if (column == 2 || column == 3) return bySign(row.netChangeTick);
    if (column == 20 || column == 21) return bySign(row.altChangeTick);
  }
  if (!record) return plain;
  const bool lastLit = s.hiliteLast && (!s.finiteHilite || row.hiliteLast > 0);
  if (s.hiliteType == 2) {
    if (s.hiliteHiLow && row.hiliteHigh != row.hiliteLow) {
      const COLORREF mark = row.hiliteHigh > row.hiliteLow ? s.highColor : s.lowColor;
      if (s.hilite == 1) return {RGB(255, 255, 255), RGB(0, 0, 0)};
      if (s.hilite == 3) return {mark, rowBack};
      return {s.textColor, mark};
    }
    if (s.basedOn == 2 && record->OpenPrice == 0) {
      return {TopTenBlueInverted(s.textColor), rowBack};
    }
    return TopTenTickColours(s, TopTenRowTick(s, row, *record), plain);
  }
  if (s.hiliteType != 3) return plain;
  switch (column) {
    case 0:
      return s.hiliteSymbol ? bySign(row.netChangeTick) : plain;
    case 1:
    case 17:
      if (lastLit) return TopTenTickColours(s, record->LastTick, plain);
      return record->OpenPrice == 0 ? std::pair{TopTenBlueInverted(s.textColor), rowBack} : plain;
    case 18:
      return lastLit ? TopTenTickColours(s, row.netChangeTick, plain) : plain;
    case 4:
    case 5: {
      const int countdown = column == 4 ? row.hiliteBid : row.hiliteAsk;
      if (!s.hiliteBidAsk || (s.finiteHilite && countdown <= 0)) return plain;
      return TopTenTickColours(s, column == 4 ? record->BidTick : record->AskTick, plain);
    }
    case 8:
    case 9: {
      const int countdown = column == 8 ? row.hiliteHigh : row.hiliteLow;
      if (!s.hiliteHiLow || countdown <= 0) return plain;
      return TopTenTickColours(s, column == 8 ? 'U' : 'D', plain);
    }
    default:
      return plain;
  }
}

std::vector<STopTenFrame> TopTenHighlightFrames(const STopTenSettings& s, const CSwRow& row) {
  std::vector<STopTenFrame> frames;
  const CQuoteInfo* record = row.quoteInfo.get();
  if (s.hilite != 1 || !record) return frames;
  const auto byTick = [&frames](int column, char tick) {
    if (tick == 'D') frames.push_back({column, RGB(255, 0, 0)});
    if (tick == 'U') frames.push_back({column, RGB(0, 255, 0)});
  };
  if (s.hiliteType == 2) {
    if (s.hiliteHiLow && row.hiliteHigh != row.hiliteLow) {
      frames.push_back({-1, row.hiliteHigh > row.hiliteLow ? s.highColor : s.lowColor});
    } else {
      byTick(-1, TopTenRowTick(s, row, *record));
    }
    return frames;
  }
  if (s.hiliteType != 3) return frames;
  if (s.hiliteLast && (!s.finiteHilite || row.hiliteLast > 0)) {
    byTick(1, record->LastTick);
    byTick(17, record->LastTick);
    byTick(18, row.netChangeTick);
  }
  if (s.hiliteBidAsk && (!s.finiteHilite || row.hiliteBid > 0)) byTick(4, record->BidTick);
  if (s.hiliteBidAsk && (!s.finiteHilite || row.hiliteAsk > 0)) byTick(5, record->AskTick);
  if (s.hiliteHiLow && row.hiliteHigh > 0) frames.push_back({8, RGB(0, 255, 0)});
  if (s.hiliteHiLow && row.hiliteLow > 0) frames.push_back({9, RGB(255, 0, 0)});
  return frames;
}

std::vector<SwIcon> TopTenStatusIcons(const CSwRow& row) {
  std::vector<SwIcon> icons = SwRowIcons(row);
  // This list shows no opening imbalance.
  std::erase_if(
      icons, [](SwIcon icon) { return icon >= SwIcon::OpeningBuy && icon <= SwIcon::OpeningSeen; });
  return icons;
}

TopTenStatusClick ClickTopTenStatus(CSwRow& row, int offset) {
  if (!row.quoteInfo || offset < 0) return TopTenStatusClick::kNothing;
  int slot = 0;
  if (row.Is(CSwRow::kNewsMark)) {
    if (offset < kSwIconStep) {
      row.Set(CSwRow::kNewsMark, false);
      return TopTenStatusClick::kNews;
    }
    slot += kSwIconStep;
  }
  if (row.Is(CSwRow::kNotifyMark) && offset < slot + kSwIconStep) {
    row.Set(CSwRow::kNotifyMark, false);
    return TopTenStatusClick::kNotification;
  }
  if (!row.Indication() && !row.Halt() && !row.RegImbalance() && !row.InfoImbalance() &&
      !row.OpeningImbalance()) {
    return TopTenStatusClick::kNothing;
  }
  row.AcknowledgeStatus();
  return TopTenStatusClick::kMarketStatus;
}

UINT TopTenDoubleClickSide(int column, const STopTenSideRules& rules) {
  // Top-ten rows hold no position: the selling side is a short sale.
  if (rules.colDblClk && column == kTopTenColBid) {
    return rules.takeJoin ? kTextShortSide : kTextBuy;
  }
  if (rules.colDblClk && column == kTopTenColAsk) {
    return rules.takeJoin ? kTextBuy : kTextShortSide;
  }
  return rules.flatBuys ? kTextBuy : kTextShortSide;
}
